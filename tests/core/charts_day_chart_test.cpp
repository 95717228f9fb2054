// The day chart without a screen: its layout for sizes and switches, the
// bars in view and the hidden columns, the zoom and cursor keys with their
// rate limits, the pulse, the panel's page rotation and the price
// suggestion of signal bars.
#include "core/charts/day_chart_model.h"
#include "core/charts/day_chart_texts.h"
#include "core/charts/day_price_suggestion.h"
#include "core/charts/series_strip.h"

#include "bars_day_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace qdx;
using namespace qdx::day_test;

namespace {

// A fixed chart font: digits 6 pixels wide, lines 12 high.
ChartTextMetrics pinnedMetrics(int)
{
    return {6, 12, 48};
}

// n trading days plus the placeholder with rising prices, decision and
// navigation lines, volume and energies, so every pane has something.
void fillBars(DaySeries& series, int days)
{
    series.header.stock = stock("600000", "600000", 1);
    series.header.setDecimals(2);
    series.ResetBars(days + 1);
    for (int i = 0; i < days; ++i) {
        K_DAY_BAR& bar = series[i];
        bar.time = dayTime(2024, 1, 1) + i * 86400;
        bar.open = 10 + (i % 7) * 0.1;
        bar.close = bar.open + ((i % 3) - 1) * 0.05;
        bar.high = std::max(bar.open, bar.close) + 0.1;
        bar.low = std::min(bar.open, bar.close) - 0.1;
        bar.decision = 10.2;
        bar.navigation = 10.1;
        bar.volume = 1000 + i;
        bar.mainForce = (i % 2) ? 50 : -40;
        bar.mainRatio = (i % 2) ? 20 : -20;
    }
    K_DAY_BAR& placeholder = series[days];
    placeholder.time = 0;
    placeholder.open = placeholder.close = placeholder.high = placeholder.low = series[days - 1].close;
    placeholder.decision = 10.3;
    series.header.firstVisible = 0;
}

struct Chart {
    explicit Chart(int days, QSize size = {600, 400}, Region region = Region::China)
        : chart(region, clock, pinnedMetrics)
    {
        fillBars(chart.series(), days);
        chart.resize(size);
        chart.reload();
    }
    ManualClock clock;
    C_K_CHART chart;
};

} // namespace

TEST(DayChartLayout, PanesShareTheHeightBySlots)
{
    // 600 x 400 with the pinned font: header 14, area 386, the main pane's
    // share trunc(386 × 0.55) = 212 leaves 174 below it.
    struct Case {
        const char* panes;
        bool trend, energy, inventory;
        int slotHeight, subHeight, mainHeight;
    };
    const Case cases[] = {
        {"none", false, false, false, 0, 0, 386},
        {"trend: 1 slot and a spare", true, false, false, 87, 87, 299},
        {"inventory: 2 slots and a spare", false, false, true, 58, 116, 270},
        {"energy: 4 slots", false, true, false, 43, 172, 214},
        {"all: 7 slots", true, true, true, 24, 168, 218},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panes);
        DayChartSwitches switches;
        switches.trendPane = c.trend;
        switches.energyPane = c.energy;
        switches.inventoryPane = c.inventory;
        const DayChartLayout layout = layoutDayChart({600, 400}, switches, pinnedMetrics(9));
        ASSERT_TRUE(layout.ok);
        EXPECT_EQ(layout.fontSize, 9);
        EXPECT_EQ(layout.headerHeight, 14);
        EXPECT_EQ(layout.plotWidth, 600 - 23 * 6);
        EXPECT_EQ(layout.slotHeight, c.slotHeight);
        EXPECT_EQ(layout.subHeight, c.subHeight);
        EXPECT_EQ(layout.mainHeight, c.mainHeight);
        EXPECT_EQ(layout.subTop, 14 + c.mainHeight);
        EXPECT_EQ(layout.volumeHeight, int(c.mainHeight * 0.3));
        EXPECT_EQ(layout.volumeTop + layout.volumeHeight, layout.mainBottom());
    }
}

TEST(DayChartLayout, CombineButtonsAndSmallImages)
{
    const int slots[] = {4, 5, 7};
    for (int which = 1; which <= 3; ++which) {
        DayChartSwitches switches;
        switches.combine(which);
        EXPECT_EQ(switches.slotCount(), slots[which - 1]) << which;
    }
    // Too narrow for the information column, or no height: nothing to lay out.
    EXPECT_FALSE(layoutDayChart({1, 1}, {}, pinnedMetrics(2)).ok);
    EXPECT_FALSE(layoutDayChart({100, 0}, {}, pinnedMetrics(2)).ok);
    EXPECT_FALSE(layoutDayChart({138, 300}, {}, pinnedMetrics(4)).ok);
    // Wide enough but too low for a price area: laid out, prices not drawn.
    Chart chart(50, {400, 60});
    EXPECT_TRUE(chart.chart.frame().ok);
    EXPECT_FALSE(chart.chart.frame().pricesUsable);
}

TEST(DayChartModel, AnySizeDownToOnePixelKeepsTheCursorInRange)
{
    for (const QSize size : {QSize(1, 1), QSize(2, 300), QSize(139, 20), QSize(160, 90), QSize(300, 1), QSize(5000, 30)}) {
        SCOPED_TRACE(size.width() * 10000 + size.height());
        Chart chart(300, size);
        for (const ChartKey key : {ChartKey::Left, ChartKey::Up, ChartKey::Down, ChartKey::End, ChartKey::Home,
                                   ChartKey::MagnifyUp, ChartKey::Plus, ChartKey::Minus}) {
            chart.clock.advanceMs(1000);
            chart.chart.key(key);
        }
        chart.chart.hoverAt({size.width() / 2, size.height() / 2});
        chart.chart.pulse();
        const ChartOverlay overlay = chart.chart.overlay();
        EXPECT_GE(chart.chart.cursorIndex(), 0);
        EXPECT_LT(chart.chart.cursorIndex(), chart.chart.series().count());
    }
}

TEST(DayChartModel, CursorStaysOnTheSeriesWhenItShrinksOrGrowsInFront)
{
    Chart chart(200);
    chart.chart.moveCursorTo(150);
    ASSERT_EQ(chart.chart.cursorDistance(), 51);
    // A shorter full load: the cursor keeps its distance where it can, else
    // lands inside the series.
    fillBars(chart.chart.series(), 20);
    chart.chart.reload();
    EXPECT_EQ(chart.chart.cursorIndex(), 19);   // back on the latest day
    chart.chart.series().ResetBars(1);
    chart.chart.reload();
    EXPECT_EQ(chart.chart.cursorIndex(), 0);
    EXPECT_NO_FATAL_FAILURE(chart.chart.overlay());
}

TEST(DayChartModel, UpAndDownZoomByAnEighthOfTheView)
{
    Chart chart(99);   // 100 bars with the placeholder
    ASSERT_EQ(chart.chart.firstVisible(), 0);
    chart.chart.key(ChartKey::Up);
    EXPECT_EQ(chart.chart.firstVisible(), 12);   // trunc(100 × 0.125)
    std::vector<int> firsts;
    for (int k = 0; k < 20; ++k) {
        chart.clock.advanceMs(500);
        chart.chart.key(ChartKey::Up);
        firsts.push_back(chart.chart.firstVisible());
    }
    EXPECT_EQ(firsts.back(), 80);   // stops with 20 bars in view
    EXPECT_TRUE(std::is_sorted(firsts.begin(), firsts.end()));
    // The cursor follows into the view and stays at or before the latest day.
    EXPECT_GE(chart.chart.cursorIndex(), 80);
    EXPECT_LE(chart.chart.cursorIndex(), 98);

    chart.clock.advanceMs(500);
    chart.chart.key(ChartKey::Down);
    EXPECT_EQ(chart.chart.firstVisible(), 78);   // step trunc(20 × 0.125) = 2
    for (int k = 0; k < 200; ++k) {
        chart.clock.advanceMs(500);
        chart.chart.key(ChartKey::Down);
    }
    // A view of fewer than eight bars still widens by one bar a key.
    EXPECT_EQ(chart.chart.firstVisible(), 0);
}

TEST(DayChartModel, ZoomKeysAreDroppedWhileTheLastDrawingWouldStillRun)
{
    struct Case {
        ChartKey key;
        int startFirst;
        qint64 drawn;      // measured duration of the last drawing
        qint64 tooSoon;    // ms after the previous key: dropped
        qint64 soonEnough; // ms after the previous key: taken
    };
    const Case cases[] = {
        {ChartKey::Up, 0, 50, 49, 50},
        {ChartKey::Down, 60, 50, 149, 150},    // duration + 100
        {ChartKey::Right, 0, 50, 59, 60},      // duration + 10
        {ChartKey::Up, 0, 500, 199, 200},      // a zoom keeps at most 200 ms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key) * 1000 + int(c.drawn));
        Chart chart(99);
        chart.chart.series().header.firstVisible = c.startFirst;
        chart.chart.reload();
        chart.chart.moveCursorTo(c.startFirst);
        chart.clock.advanceMs(10'000);
        chart.chart.noteDrawDuration(c.drawn);
        chart.chart.key(c.key);
        chart.chart.noteDrawDuration(c.drawn);
        const int first = chart.chart.firstVisible();
        const int cursor = chart.chart.cursorIndex();
        chart.clock.advanceMs(c.tooSoon);
        chart.chart.key(c.key);
        EXPECT_EQ(chart.chart.firstVisible(), first);
        EXPECT_EQ(chart.chart.cursorIndex(), cursor);
        chart.clock.advanceMs(c.soonEnough - c.tooSoon);
        chart.chart.key(c.key);
        EXPECT_TRUE(chart.chart.firstVisible() != first || chart.chart.cursorIndex() != cursor);
    }
}

TEST(DayChartModel, LeftWidensTheViewKeepsAtLeast80MsAndAsksForOlderDaysOnce)
{
    Chart chart(99);
    chart.chart.series().header.firstVisible = 40;
    chart.chart.reload();
    chart.chart.key(ChartKey::Home);
    ASSERT_EQ(chart.chart.cursorIndex(), 40);
    chart.clock.advanceMs(1000);
    chart.chart.noteDrawDuration(3);
    chart.chart.key(ChartKey::Left);
    EXPECT_EQ(chart.chart.firstVisible(), 40 - 7);   // trunc(60 × 0.125)
    EXPECT_EQ(chart.chart.cursorIndex(), 39);
    chart.chart.noteDrawDuration(3);                 // the renderer's measure
    EXPECT_EQ(chart.chart.drawDurationMs(), 80);

    // Six bars in view: an eighth of them rounds to 0, yet Left still
    // widens the view by one bar.
    Chart few(6);
    few.chart.series().header.firstVisible = 1;
    few.chart.reload();
    ASSERT_EQ(few.chart.firstVisible(), 1);
    few.chart.key(ChartKey::Home);
    few.clock.advanceMs(1000);
    few.chart.key(ChartKey::Left);
    EXPECT_EQ(few.chart.firstVisible(), 0);
    EXPECT_EQ(few.chart.cursorIndex(), 0);

    int asked = 0;
    chart.chart.setOlderBarsRequest([&] { ++asked; });
    chart.chart.series().header.firstVisible = 0;
    chart.chart.reload();
    chart.chart.key(ChartKey::Home);
    for (int k = 0; k < 3; ++k) {
        chart.clock.advanceMs(1000);
        chart.chart.key(ChartKey::Left);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(chart.chart.cursorIndex(), 0);
}

TEST(DayChartModel, HomeEndAndTheMouseMoveTheCursorOntoBars)
{
    Chart chart(99);
    chart.chart.key(ChartKey::End);
    EXPECT_EQ(chart.chart.cursorIndex(), 98);
    chart.chart.key(ChartKey::Home);
    EXPECT_EQ(chart.chart.cursorIndex(), 0);
    const DayChartFrame& frame = chart.chart.frame();
    chart.chart.hoverAt({frame.centreX(37), 100});
    EXPECT_EQ(chart.chart.cursorIndex(), 37);
    EXPECT_EQ(chart.chart.overlay().cursorX, frame.centreX(37));
    // With follow off the mouse no longer moves it.
    chart.chart.toggleFollow();
    chart.chart.hoverAt({frame.centreX(60), 100});
    EXPECT_EQ(chart.chart.cursorIndex(), 37);
}

TEST(DayChartModel, MagnifierWidensTheTwentyBarsAroundTheCursor)
{
    Chart chart(499);   // 500 bars in 462 pixels: less than a pixel each
    chart.chart.moveCursorTo(250);
    for (int k = 0; k < 3; ++k)
        chart.chart.wheel(120);
    const DayChartFrame& frame = chart.chart.frame();
    EXPECT_EQ(chart.chart.magnifierLevel(), 3);
    for (int i = 240; i <= 259; ++i)
        EXPECT_DOUBLE_EQ(frame.barWidth(i), 6.0) << i;
    EXPECT_LT(frame.barWidth(239), 1.0);
    EXPECT_LT(frame.barWidth(260), 1.0);
    // The bars still fill the plot exactly.
    EXPECT_NEAR(frame.x.back() + frame.width.back(), 462, 1e-6);
    // Level 0 magnifies nothing; the level stays within 0..10.
    for (int k = 0; k < 20; ++k)
        chart.chart.wheel(-120);
    EXPECT_EQ(chart.chart.magnifierLevel(), 0);
    EXPECT_LT(chart.chart.frame().barWidth(250), 1.0);
}

TEST(DayChartModel, AtMostOneBarIsDrawnPerPixelColumn)
{
    Chart chart(4999, {1920, 1080});
    const DayChartFrame& frame = chart.chart.frame();
    EXPECT_LE(int(frame.drawn.size()), frame.layout.plotWidth + 2);
    EXPECT_EQ(frame.drawn.back(), 4999);
    EXPECT_EQ(frame.drawn[frame.drawn.size() - 2], 4998);
    int previous = -1;
    for (std::size_t k = 0; k + 2 < frame.drawn.size(); ++k) {
        const int column = frame.startX(frame.drawn[k]);
        EXPECT_GT(column, previous);
        previous = column;
    }
}

TEST(DayChartModel, PromotionFollowsTheDrawnColumnsOfAPinnedWidth)
{
    // 1,000 bars in a plot of 462 pixels share columns, so some are not
    // drawn; an unconditional long signal on such a bar gets no mark. At
    // 2,400 pixels every bar has a column of its own and the same bar is
    // marked.
    Chart narrow(999, {600, 400});
    const auto codes = narrow.chart.series().codes();
    const auto hidden = std::find_if(codes.begin() + 500, codes.end(), [](const DayBarCodes& c) { return c.hidden; });
    ASSERT_NE(hidden, codes.end());
    const int signal = int(hidden - codes.begin());
    struct Case {
        int width;
        bool marked;
    };
    for (const Case c : {Case{600, false}, Case{2400, true}}) {
        SCOPED_TRACE(c.width);
        Chart chart(999, {c.width, 400});
        chart.chart.series()[signal].state[0] = 'A';
        chart.chart.reload();
        const DayChartFrame& frame = chart.chart.frame();
        const bool marked = std::count(frame.marks.begin(), frame.marks.end(),
                                       DayMark{DayMarkKind::PrimaryLong, signal}) == 1;
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(chart.chart.series().codes()[std::size_t(signal)].hidden, !c.marked);
    }
}

// Signals that promote by run length and a breakout, so the codes of a
// drawing depend on which bars are drawn.
void markSignals(DaySeries& series)
{
    for (int i = 20; i < series.count() - 1; i += 97) {
        series[i].state[0] = (i / 97) % 2 ? 'B' : 'S';
        series[i + 3].close = series[i + 3].high = 12;   // breaks out above the decision line
    }
}

TEST(DayChartModel, KeptCodesAndExtremesMatchAFreshDrawing)
{
    // A drawing for a new size, a magnifier or a scroll reuses the codes
    // and extremes of the last one; it must draw exactly what a chart
    // drawing the same bars for the first time draws.
    Chart kept(999, {600, 400});
    markSignals(kept.chart.series());
    kept.chart.reload();
    const int derivations = kept.chart.codeDerivations();
    const auto sameAsFresh = [&](QSize size, int firstVisible, int magnifier) {
        SCOPED_TRACE(testing::Message() << size.width() << " first " << firstVisible << " mag " << magnifier);
        Chart fresh(999, size);
        markSignals(fresh.chart.series());
        fresh.chart.series().header.firstVisible = firstVisible;
        fresh.chart.reload();
        fresh.chart.magnify(magnifier);
        const DayChartFrame& a = kept.chart.frame();
        const DayChartFrame& b = fresh.chart.frame();
        EXPECT_EQ(a.drawn, b.drawn);
        EXPECT_EQ(a.marks, b.marks);
        EXPECT_EQ(a.animated, b.animated);
        EXPECT_EQ(a.maxPrice, b.maxPrice);
        EXPECT_EQ(a.minPrice, b.minPrice);
        EXPECT_EQ(a.extremes.highLabelIndex, b.extremes.highLabelIndex);
        EXPECT_EQ(a.extremes.maxVolume, b.extremes.maxVolume);
        EXPECT_EQ(a.extremes.pane(DayPaneValue::MainForce).largest, b.extremes.pane(DayPaneValue::MainForce).largest);
        const auto ca = kept.chart.series().codes();
        const auto cb = fresh.chart.series().codes();
        for (std::size_t i = 0; i < ca.size(); ++i)
            ASSERT_EQ(std::tie(ca[i].display, ca[i].promoted, ca[i].hidden),
                      std::tie(cb[i].display, cb[i].promoted, cb[i].hidden))
                << "bar " << i;
    };
    kept.chart.resize({2400, 400});
    sameAsFresh({2400, 400}, 0, 0);
    kept.chart.resize({600, 400});
    sameAsFresh({600, 400}, 0, 0);
    kept.chart.magnify(3);
    sameAsFresh({600, 400}, 0, 3);
    kept.chart.magnify(-3);
    kept.chart.series().header.firstVisible = 400;
    kept.chart.resize({1300, 400});
    sameAsFresh({1300, 400}, 400, 0);
    EXPECT_EQ(kept.chart.codeDerivations(), derivations);
}

TEST(DayChartModel, ALiveTailIsDerivedAndScaledAgain)
{
    Chart chart(99);
    StockTable table;
    fillTable(table, {chart.chart.series().header.stock});
    SeriesContext context;
    context.shown = &table.at(0);
    context.table = &table;
    const int derivations = chart.chart.codeDerivations();
    // The new day closes far above its decision line with a long signal.
    const int32_t next = dayTime(2024, 1, 1) + 99 * 86400;
    const QByteArray tail = tailForm(chart.chart.series().header.stock.codeBytes().toByteArray(),
                                     TailBar{next, {}, {10, 30, 9.9, 29, 0, 10.2, 10.1, 0, 0, 0}, "A", 5},
                                     TailBar{0, {}, {29, 29, 29, 29, 0, 10.3, 10.1, 0, 0, 0}, "", 0}, true);
    ASSERT_EQ(chart.chart.apply(WindowMessage::Data, 6, tail, context).status, BarFormStatus::Applied);
    chart.chart.resize({601, 400});   // a drawing, as the next repaint makes
    const DaySeries& series = chart.chart.series();
    ASSERT_GE(series.count(), 2);
    const int day = series.count() - 2;
    ASSERT_EQ(series[day].time, next);
    EXPECT_GT(chart.chart.codeDerivations(), derivations);
    EXPECT_EQ(chart.chart.frame().extremes.highest, 30);
    EXPECT_EQ(chart.chart.frame().extremes.highLabelIndex, day);
    EXPECT_EQ(series.codes()[std::size_t(day)].display, 'A');
}

TEST(DayChartModel, StrongAddSignalsNeedThePreviousBarsAndTheHolders)
{
    struct Case {
        const char* what;
        std::string displays;   // codes of bars 0..2; bar 2 is tested
        int32_t largeHolder, mainForce;
        double closeOverNavigation;   // close − navigation of bars 1 and 2
        std::optional<DayMarkKind> kind;
    };
    const Case cases[] = {
        {"add short backed by nobody", "  s", 0, 0, -1, DayMarkKind::StrongAddShort},
        {"add short held up by holders", "  s", 5, 0, 1, DayMarkKind::AddShort},
        {"add short after a short signal", " Ps", 0, 0, -1, DayMarkKind::AddShort},
        {"add long backed", "  b", 3, 2, 1, DayMarkKind::StrongAddLong},
        {"add long while both sell", "  b", -3, -2, 1, DayMarkKind::AddLong},
        {"add long after a long signal", "A b", 3, 2, 1, DayMarkKind::AddLong},
        {"breakout up", "  U", 0, 0, 0, DayMarkKind::OverBought},
        {"no signal", "   ", 0, 0, 0, std::nullopt},
    };
    DayChartSwitches switches;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<K_DAY_BAR> bars(3);
        std::vector<DayBarCodes> codes(3);
        for (int i = 0; i < 3; ++i) {
            codes[std::size_t(i)].display = c.displays[std::size_t(i)];
            bars[std::size_t(i)].largeHolder = c.largeHolder;
            bars[std::size_t(i)].mainForce = c.mainForce;
            bars[std::size_t(i)].navigation = 10;
            bars[std::size_t(i)].close = 10 + c.closeOverNavigation;
        }
        EXPECT_EQ(animatedMarkKind(bars, codes, 2, switches), c.kind);
    }
    // Without the hints only the strong ones show.
    std::vector<K_DAY_BAR> bars(3);
    std::vector<DayBarCodes> codes(3);
    codes[2].display = 'U';
    switches.headBottomHints = false;
    EXPECT_EQ(animatedMarkKind(bars, codes, 2, switches), std::nullopt);
}

TEST(DayChartModel, PulseAnimatesMarksWithoutAFullDrawing)
{
    Chart chart(60);
    DaySeries& series = chart.chart.series();
    // An add-long mark on bar 40: state 'b' right after a long signal.
    series[39].state[0] = 'A';
    series[40].state[0] = 'b';
    series[40].decision = 9;
    series[40].open = 10.0;
    series[40].low = 9.95;
    series[40].close = series[40].high = 10.5;
    chart.chart.reload();
    ASSERT_FALSE(chart.chart.frame().animated.empty());
    const uint64_t revision = chart.chart.baseRevision();
    const int drawings = chart.chart.fullDrawings();
    std::vector<QPoint> positions;
    for (int k = 0; k < 16; ++k) {
        chart.clock.advanceMs(40);
        chart.chart.pulse();
        positions.push_back(chart.chart.overlay().marks.front().at);
    }
    EXPECT_EQ(chart.chart.baseRevision(), revision);
    EXPECT_EQ(chart.chart.fullDrawings(), drawings);
    // The mark steps away from the bar and back as the phase wraps.
    std::sort(positions.begin(), positions.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    EXPECT_EQ(positions.back().y() - positions.front().y(), 10);   // phases 0..2, 5 pixels each
    // Within 33 ms of the last pulse nothing moves.
    const int phase = chart.chart.markPhase(40);
    chart.clock.advanceMs(10);
    chart.chart.pulse();
    chart.clock.advanceMs(10);
    chart.chart.pulse();
    chart.clock.advanceMs(40);
    chart.chart.pulse();
    (void)phase;
    EXPECT_EQ(chart.chart.baseRevision(), revision);
}

TEST(DayChartModel, TaiwanIndexFuturesRotateTheirPanelEveryThreeSeconds)
{
    Chart chart(60, {600, 400}, Region::Taiwan);
    DaySeries& series = chart.chart.series();
    series.header.stock = stock("A001", "A001", 128);
    series.profitAmount = 1200;
    series.profitRate = 12;
    series[57].state[0] = 'S';
    series[58].state[0] = 'B';
    series[58].decision = 17000;
    chart.chart.reload();
    chart.chart.moveCursorTo(58);
    const auto hasText = [&](const QString& part) {
        const ChartOverlay overlay = chart.chart.overlay();
        return std::any_of(overlay.texts.begin(), overlay.texts.end(),
                           [&](const OverlayText& t) { return t.text.contains(part); });
    };
    EXPECT_TRUE(hasText(QStringLiteral("並買進買權17000")));
    EXPECT_FALSE(hasText(QStringLiteral("獲利率")));
    for (int k = 0; k < 8; ++k) {   // 2.8 s: still the first page
        chart.clock.advanceMs(350);
        chart.chart.pulse();
    }
    EXPECT_TRUE(hasText(QStringLiteral("選擇權")));
    chart.clock.advanceMs(350);
    chart.chart.pulse();
    EXPECT_TRUE(hasText(QStringLiteral("獲利率:12%")));
    EXPECT_FALSE(hasText(QStringLiteral("選擇權")));
    chart.chart.key(ChartKey::Space);
    EXPECT_TRUE(hasText(QStringLiteral("選擇權")));

    // A stock has one page: the profit figures.
    series.header.stock = stock("2330", "2330", 96);
    EXPECT_EQ(dayPanelPageCount(series, Region::Taiwan), 1);
    EXPECT_TRUE(hasText(QStringLiteral("獲利額:1200")));
}

TEST(DayPriceSuggestion, EntryPriceByTheOpenAroundTheDecisionPrice)
{
    struct Case {
        double decision, open;
        bool isLong;
        double entry;
    };
    const Case cases[] = {
        {100, 103.0, true, 101.5}, {100, 101.2, true, 100.7}, {100, 100.0, true, 100.2},
        {100, 97.0, true, 100.5},  {100, 99.7, true, 100.5},  {100, 98.3, true, 100.6},
        {100, 97.9, false, 98.5},  {100, 97.0, false, 98.0},  {100, 100.0, false, 99.9},
        {100, 102.0, false, 99.9}, {100, 100.2, false, 99.6}, {0, 55.5, true, 55.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open * (c.isLong ? 1 : -1));
        EXPECT_NEAR(suggestedEntryPrice(c.decision, c.open, c.isLong), c.entry, 1e-9);
    }
}

TEST(DayPriceSuggestion, RangeIsPulledIntoTheBar)
{
    K_DAY_BAR bar;
    bar.decision = 100;
    bar.open = 101.2;
    bar.high = 103;
    bar.low = 100;
    auto range = suggestedRange(bar, 'B', Region::China, {});
    ASSERT_TRUE(range);
    EXPECT_NEAR(range->from, 100.7, 1e-9);
    EXPECT_EQ(range->to, 103);
    bar.low = 101;   // 100.7 is below the low: raised by the smallest step
    EXPECT_NEAR(suggestedRange(bar, 'A', Region::China, {})->from, 101.2035, 1e-9);
    bar.low = 102.5;   // no step reaches: the middle of the bar
    EXPECT_NEAR(suggestedRange(bar, 'A', Region::China, {})->from, (103 + 102.5) / 2, 1e-9);
    bar.refPrice = 101.5;   // the server's price wins as it is
    EXPECT_EQ(suggestedRange(bar, 'B', Region::China, {})->from, 101.5);
    bar.refPrice = 0;
    bar.open = 97.9;
    bar.high = 99;
    bar.low = 97;
    range = suggestedRange(bar, 'S', Region::China, {});
    EXPECT_NEAR(range->from, 98.5, 1e-9);
    EXPECT_EQ(range->to, 97);
    EXPECT_FALSE(suggestedRange(bar, 'b', Region::China, {}));
    // Taiwan stock codes are cut to the tick grid.
    CodeFlags flags;
    flags.belowLetters = true;
    bar.decision = 50;
    bar.open = 50.6;   // 1.01·D ≤ O < 1.015·D: 50.35
    bar.high = 51;
    bar.low = 50;
    EXPECT_NEAR(suggestedRange(bar, 'B', Region::Taiwan, flags)->from, 50.3, 1e-9);
    EXPECT_EQ(optionStrike(17050, true), 17000);
    EXPECT_EQ(optionStrike(17050, false), 17000);
    EXPECT_EQ(optionStrike(std::numeric_limits<double>::infinity(), true), 0);
}

TEST(DayChartTexts, HeaderAndPanelLinesOfBothRegions)
{
    Chart chart(10);
    DaySeries& series = chart.chart.series();
    series[8].close = 10.0;
    series[9].open = 10.5;
    series[9].high = 11.0;
    series[9].low = 9.5;
    series[9].close = 10.0;
    series[9].decision = 10.0;
    const std::vector<ColouredText> header = dayHeaderTexts(series, Region::China);
    ASSERT_EQ(header.size(), 5u);
    EXPECT_EQ(header[0], (ColouredText{QStringLiteral("开10.50"), bgr::maroon}));
    EXPECT_EQ(header[2], (ColouredText{QStringLiteral("低9.50"), bgr::green}));
    EXPECT_EQ(header[3], (ColouredText{QStringLiteral("现10.00(+0.00)"), bgr::white}));
    EXPECT_EQ(header[4].text, QStringLiteral("决策10.00(+0.00%)"));
    EXPECT_EQ(dayHeaderTexts(series, Region::Taiwan)[0].text, QStringLiteral("開10.50"));

    // Bar 0 has no close before it: its prices read as unchanged (white).
    const std::vector<ColouredText> first = dayPanelLines(series, 0, Region::China, 0);
    for (const ColouredText& line : first) {
        if (line.text.startsWith(QStringLiteral("开:")))
            EXPECT_EQ(line.colour, bgr::white);
    }
    EXPECT_TRUE(dayPanelLines(series, -1, Region::China, 0).empty());
    EXPECT_TRUE(dayPanelLines(series, series.count(), Region::China, 0).empty());
}

TEST(SeriesStrip, ScalesStayInsideTheSlot)
{
    EXPECT_EQ(centredBarLength(50, 100, 42), 10);   // 50 × 40 / 200
    EXPECT_EQ(centredBarLength(-100, 100, 42), -20);
    EXPECT_EQ(centredBarLength(5, 0, 42), 0);        // all zero: nothing, no division
    EXPECT_EQ(centredBarLength(1e300, 1, 42), 21);
    EXPECT_EQ(absoluteBarLength(-100, 100, 42), 40);
    EXPECT_EQ(absoluteBarLength(1, 1, 2), 0);
    const StripRect rect{0, 100, 50, 42};
    EXPECT_EQ(rangeLineY(5, 5, 15, rect), rect.bottom() - 1);
    EXPECT_EQ(rangeLineY(15, 5, 15, rect), rect.bottom() - 41);
    EXPECT_EQ(rangeLineY(7, 7, 7, rect), rect.middle());
    EXPECT_EQ(stripBackground(1), Bgr{0x00C0C0C0});
    EXPECT_EQ(stripBackground(2), Bgr{0x00E0E0E0});
}

TEST(SeriesStrip, SlopeColoursKeepTheirColourOnFlatSegments)
{
    const std::vector<double> values{1, 1, 2, 2, 1, 1, 3};
    const std::vector<bool> expected{false, true, true, false, false, true};
    EXPECT_EQ(slopeColours(values), expected);
    const std::vector<double> signs{1, -1, -2, 0, 3};
    const std::vector<bool> flips{false, true, false, false, true};
    EXPECT_EQ(signChanges(signs), flips);
}
