// The minute chart's model: the manual-order notice once per bar, the keys
// and the view, the period, and the layout of its panes.
#include "core/charts/minute_chart_layout.h"
#include "core/charts/minute_chart_model.h"
#include "core/charts/minute_chart_notice.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

// Clears the whole state array first, then copies the code while leaving at least the last byte
// zero, so a code as long as the array is cut one character short.
void setState(K_MIN_BAR& bar, const char* code)
{
    bar.state = {};
    for (size_t i = 0; code[i] != 0 && i + 1 < bar.state.size(); ++i)
        bar.state[i] = code[i];
}

// count bars, all ranging 9-11, the last one the forecast.
void fill(MinuteSeries& series, int count)
{
    series.ResetBars(count);
    for (int i = 0; i < count; ++i) {
        K_MIN_BAR& bar = series[i];
        bar.open = bar.close = 10;
        bar.low = 9;
        bar.high = 11;
        // The minute is 10 + i % 50, so bar 4 reads ":14", the time the first notice test expects,
        // and up to 50 bars the minute stays two digits.
        const QByteArray label = "2026/12/14 10:" + QByteArray::number(10 + i % 50);
        std::copy(label.begin(), label.end(), bar.timeText.begin());
    }
}

// The fixture has six bars: index 5 is the forecast, index 4 is the latest real bar and index 3
// carries the signal that the notice looks at.
class MinuteChartNoticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The arrows switch is needed for any notice; the "arrows off" case below draws with it
        // off and expects none.
        model_.switches.arrows = true;
        // Each raised notice is collected here, so a test checks how many draw() raised by looking
        // at the vector's size.
        model_.onManualOrderNotice = [this](const QString& text) { notices_.push_back(text); };
        fill(model_.series(), 6);
        setState(model_.series()[3], "S");   // a signal on bar count-3
        // This must come after fill, which gives bar 4 the full 9-11 range; the notice is only
        // raised while the latest bar is flat.
        startLatest();
    }
    // The latest real bar has only just begun.
    void startLatest() { model_.series()[4].high = model_.series()[4].low = 10; }

    MinuteChartModel model_{5, Region::Taiwan};
    std::vector<QString> notices_;
};

TEST_F(MinuteChartNoticeTest, RaisedOncePerBarAndReArmedWhenTheBarMoves)
{
    // The notice text is bar 4's time label followed by the fixed wording.
    model_.draw();
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0], QString::fromUtf8("2026/12/14 10:14 注意！手動下單有信息發出。"));
    // A second draw on the same flat bar raises nothing: the bar's noticeSent mark holds it back.
    model_.draw();
    EXPECT_EQ(notices_.size(), 1u);

    // The bar trades: the notice is re-armed, and raised again once the bar
    // (after a shift, say) starts flat again.
    model_.series()[4].high = 10.5;
    // Drawing while the latest bar has a range clears its noticeSent mark without raising a
    // notice.
    model_.draw();
    EXPECT_EQ(model_.series()[4].noticeSent, 0);
    startLatest();
    // With the bar flat again, the cleared mark lets draw raise the second notice.
    model_.draw();
    EXPECT_EQ(notices_.size(), 2u);
}

TEST_F(MinuteChartNoticeTest, NeedsAnOpeningMarkOnTheBarBeforeAndTheEdition)
{
    // Each case sets the code on bar 3, the arrows switch, noticeEnabled and the first visible
    // bar, then gives the number of notices one draw must raise.
    struct Case {
        const char* what;
        const char* code;      // on bar count-3
        bool arrows;
        int firstVisible;
        bool edition;
        size_t notices;
    };
    const Case cases[] = {
        {"opening code", "S", true, 0, true, 1},
        {"reversing code", "PBB", true, 0, true, 1},
        {"a stop does not open", "LS", true, 0, true, 0},
        {"arrows off", "S", false, 0, true, 0},
        {"the signal bar scrolled out of view", "S", true, 4, true, 0},
        {"another edition", "S", true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the notices and the bars are reset, so a noticeSent mark left by the previous case
        // cannot hold back this case's notice.
        notices_.clear();
        fill(model_.series(), 6);
        startLatest();
        setState(model_.series()[3], c.code);
        model_.switches.arrows = c.arrows;
        model_.noticeEnabled = c.edition;
        // A firstVisible of 4 puts bar 3 left of the view, which stops the notice even though the
        // code opens.
        model_.series().header.firstVisible = c.firstVisible;
        model_.draw();
        EXPECT_EQ(notices_.size(), c.notices);
    }
}

// The same time label followed by the wording in simplified characters, chosen only by the region.
TEST(MinuteChartNoticeText, SimplifiedInChina)
{
    EXPECT_EQ(manualOrderNoticeText("2026/12/14 10:05", Region::China),
              QString::fromUtf8("2026/12/14 10:05 注意！手动下单有信息发出。"));
}

TEST(MinuteChartModelTest, KeysMoveTheCursorAndZoomTheView)
{
    MinuteChartModel model(5, Region::China);
    fill(model.series(), 30);
    model.series().header.firstVisible = 10;
    // Up shows 10 bars fewer but keeps 15.
    EXPECT_TRUE(model.key(ChartKey::Up));
    // 30 bars from index 10 shows 20. Taking away 10 would leave 10, under the minimum of 15, so
    // the first visible bar stops at 30 - 15 = 15.
    EXPECT_EQ(model.firstVisible(), 15);
    // Already at the minimum, Up changes nothing and returns false.
    EXPECT_FALSE(model.key(ChartKey::Up));
    EXPECT_EQ(model.cursor(), 15);   // the cursor stays in view

    model.key(ChartKey::End);
    // End goes to 28, the bar before the forecast, not to the last index.
    EXPECT_EQ(model.cursor(), 28);
    model.key(ChartKey::Right);
    model.key(ChartKey::Right);
    // Right can step onto the forecast bar 29 but not past it, so the second Right leaves it
    // there.
    EXPECT_EQ(model.cursor(), 29);
    model.key(ChartKey::Home);
    // Home goes to the first visible bar, 15, not to index 0.
    EXPECT_EQ(model.cursor(), 15);
    // Left on the first visible bar shows more bars, as Down does.
    EXPECT_TRUE(model.key(ChartKey::Left));
    // From 15, ten more bars are shown: 15 - 10 = 5.
    EXPECT_EQ(model.firstVisible(), 5);
    EXPECT_TRUE(model.key(ChartKey::Down));
    // Down also asks for ten more, but the first visible bar clamps at 0.
    EXPECT_EQ(model.firstVisible(), 0);
    EXPECT_FALSE(model.key(ChartKey::Down));
    // Space has no action, so key() returns false.
    EXPECT_FALSE(model.key(ChartKey::Space));
}

TEST(MinuteChartModelTest, PeriodsOfOneToSixtyMinutes)
{
    for (const int minutes : kMinutePeriodButtons)
        EXPECT_TRUE(isMinutePeriod(minutes)) << minutes;
    for (const int minutes : {0, -5, 61, 120})
        EXPECT_FALSE(isMinutePeriod(minutes)) << minutes;

    MinuteChartModel model(10, Region::China);
    fill(model.series(), 40);
    // A period outside 1-60 is refused and leaves both the period and the 40 bars as they were.
    EXPECT_FALSE(model.setPeriod(61));
    EXPECT_EQ(model.period(), 10);
    EXPECT_EQ(model.series().count(), 40);
    // Setting the current period again returns true and does not reset the series.
    EXPECT_TRUE(model.setPeriod(10));
    EXPECT_EQ(model.series().count(), 40);   // the same period keeps the bars
    EXPECT_TRUE(model.setPeriod(7));
    EXPECT_EQ(model.period(), 7);
    // A different valid period cuts the series down to a single bar.
    EXPECT_EQ(model.series().count(), 1);
    // A period of 0 given to the constructor becomes 1.
    EXPECT_EQ(MinuteChartModel(0, Region::China).period(), 1);
}

TEST(MinuteChartModelTest, TheEnergyPaneDrawsFourInventoriesOrThreeForSpot)
{
    using Fields = std::vector<int32_t K_MIN_BAR::*>;
    // The argument is the stock kind. With kind 5 (spot), invLarge drops out and three fields are
    // left, which matches the three energy slots in the spot layout case.
    EXPECT_EQ(minuteEnergyPaneFields(1),
              (Fields{&K_MIN_BAR::invRetail, &K_MIN_BAR::invMid, &K_MIN_BAR::invLarge, &K_MIN_BAR::invMain}));
    EXPECT_EQ(minuteEnergyPaneFields(5), (Fields{&K_MIN_BAR::invRetail, &K_MIN_BAR::invMid, &K_MIN_BAR::invMain}));
}

TEST(MinuteChartLayoutTest, FontAndSlotsFromTheSizeAndThePanes)
{
    // At a height of 333 the font is 10 point and bold; at 300 it is 9 point and not bold.
    EXPECT_EQ(minuteChartFont(333).pointSize, 10);
    EXPECT_TRUE(minuteChartFont(333).bold);
    EXPECT_EQ(minuteChartFont(300).pointSize, 9);
    EXPECT_FALSE(minuteChartFont(300).bold);

    // The 13 is the header height added to the tool panel for plotTop, and the 143 is taken off
    // the width for plotWidth.
    const MinuteChartMetrics metrics{13, 143};
    const QSize size(505, 333);
    const int below = 333 - 20 - 13;   // tool panel 20, header 13
    struct Case {
        const char* what;
        MinutePaneSwitches panes;
        int slots;
        int slotHeight;
    };
    // Below = 300, and 300 - 165 = 135 is shared out. Energy alone: 135/4 = 33. Spot: 3 slots but
    // still /4. Trend and inventory: 2 slots, 135/3 = 45. All panes: 135/6 = 22.
    const Case cases[] = {
        {"no pane: the main pane takes it all", {}, 0, 0},
        {"energy alone: four slots share the rest", {false, true, false, false}, 4, (below - 165) / 4},
        {"spot energy: three slots and one more for the main pane", {false, true, false, true}, 3, (below - 165) / 4},
        {"trend and inventory", {true, false, true, false}, 2, (below - 165) / 3},
        {"all panes", {true, true, true, false}, 6, (below - 165) / 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MinuteChartLayout layout = minuteChartLayout(size, 20, metrics, c.panes);
        // 20 for the tool panel plus 13 for the header.
        EXPECT_EQ(layout.plotTop, 33);
        EXPECT_EQ(layout.plotWidth, 505 - 143);
        ASSERT_EQ(static_cast<int>(layout.slots.size()), c.slots);
        EXPECT_EQ(layout.slotHeight, c.slotHeight);
        // The sub panes are exactly slots × slotHeight, so the main pane takes whatever the
        // integer division leaves over. For all panes that is 300 - 132 = 168.
        EXPECT_EQ(layout.mainPaneHeight + layout.subPaneHeight, below);
        EXPECT_EQ(layout.subPaneHeight, c.slots * c.slotHeight);
        if (c.slots > 0) {
            EXPECT_EQ(layout.slots.front().top, layout.plotTop + layout.mainPaneHeight);
            EXPECT_EQ(layout.slots.back().top + layout.slotHeight, 333);   // may leave a remainder row
        }
    }
    // The panes stack in order: trend, the energies, inventory.
    const MinuteChartLayout all = minuteChartLayout(size, 0, metrics, {true, true, true, true});
    // The fourth switch is spot energy: 1 trend slot, 3 energy slots and 1 inventory slot make 5.
    ASSERT_EQ(all.slots.size(), 5u);
    EXPECT_EQ(all.slots[0].pane, MinutePane::Trend);
    EXPECT_EQ(all.slots[3].pane, MinutePane::Energy);
    EXPECT_EQ(all.slots[4].pane, MinutePane::Inventory);
}

TEST(MinuteChartLayoutTest, ALongSeriesDrawsWhenItsVisibleBarsFit)
{
    // With no panes and a width of 505, plotWidth is 505 - 143 = 362 columns.
    const MinuteChartLayout layout = minuteChartLayout({505, 333}, 0, {13, 143}, {});
    // 400 one-minute bars with the last 61 in view fit 362 columns.
    EXPECT_TRUE(minuteChartCanDraw(layout, 400, 339));
    // All 400 bars in view need more than 362 columns, so the chart cannot draw.
    EXPECT_FALSE(minuteChartCanDraw(layout, 400, 0));
    // An empty series never draws.
    EXPECT_FALSE(minuteChartCanDraw(layout, 0, 0));
    // A width of 100 minus 143 leaves no plot width at all.
    EXPECT_FALSE(minuteChartCanDraw(minuteChartLayout({100, 333}, 0, {13, 143}, {}), 10, 0));
}

} // namespace
} // namespace qdx
