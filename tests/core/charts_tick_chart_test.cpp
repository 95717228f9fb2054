// The tick chart without a screen: scales, labels, layout, panel, cursor,
// keys and the fading of changed fields.
#include "core/charts/tick_chart_model.h"
#include "core/ticks/tick_cache.h"
#include "ticks_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdx {
namespace {

using namespace tick_test;

// Every character 10 pixels wide, lines 20 high: layouts come out exact.
TickTextMeasure fixedMeasure()
{
    TickTextMeasure m;
    m.height = [](int) { return 20; };
    m.width = [](int, const QString& text) { return int(text.size()) * 10; };
    return m;
}

TickExtremes extremesOf(double high, double low)
{
    TickExtremes e;
    e.priced = 2;
    e.high = high;
    e.low = low;
    return e;
}

TEST(TickScale, HalfRangeIsCentredOnTheCloseAndWidened)
{
    struct Case { const char* why; double high, low, close; bool small, tickRule; double half; };
    const Case cases[] = {
        {"large: 1.2 of the larger deviation", 10.5, 9.8, 10.0, false, false, 0.6},
        {"small: 1.5 of it", 10.5, 9.8, 10.0, true, false, 0.75},
        {"the low side deviates more", 10.1, 9.0, 10.0, false, false, 1.2},
        {"a flat day: 10 % of the close", 10.0, 10.0, 10.0, false, false, 1.0},
        // 2330 at 500: ticks of 1; edge 500+12 = 512 is 2 away from the high
        // (510), so not within a tick: 12 rounds to 12 ticks.
        {"Taiwan numeric: whole ticks", 510, 495, 500, false, true, 12},
        // High 509.5 with the edge at 500+11.4: snapped to 511, 1.5 away; ticks of 1.
        {"Taiwan numeric: rounded to ticks", 509.5, 499, 500, false, true, 11},
        // Edge 50 + 0.6 = 50.6 (ticks of 0.1) lies within a tick of the high
        // 50.5: the half-range becomes twice the high's distance.
        {"Taiwan numeric: extreme near the edge", 50.5, 49.9, 50, false, true, 1.0},
        {"index code: no tick fitting", 50.5, 49.9, 50, false, false, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TickScaleInput in;
        in.close = c.close;
        in.small = c.small;
        in.tickRule = c.tickRule;
        EXPECT_NEAR(tickHalfRange(extremesOf(c.high, c.low), in), c.half, 1e-9);
    }
}

TEST(TickScale, LevelsMirrorAroundTheCloseAndStayInsideThePane)
{
    TickScaleInput in;
    in.close = 10.0;
    in.paneTop = 10;
    in.paneHeight = 400;
    in.labelHeight = 20;
    const TickPriceScale scale = tickPriceScale(extremesOf(10.5, 9.8), in);
    ASSERT_TRUE(scale.ok);
    EXPECT_NEAR(scale.top, 10.6, 1e-9);
    EXPECT_NEAR(scale.bottom, 9.4, 1e-9);
    EXPECT_EQ(scale.closeY, 210);
    ASSERT_FALSE(scale.levels.empty());
    int above = 0;
    for (const TickPriceLevel& level : scale.levels) {
        EXPECT_GE(level.y - 10, 10);
        EXPECT_LE(level.y + 10, 410);
        // Every level has its mirror on the other side.
        const double mirror = 2 * in.close - level.price;
        EXPECT_TRUE(std::any_of(scale.levels.begin(), scale.levels.end(),
                                [&](const TickPriceLevel& l) { return std::abs(l.price - mirror) < 1e-9; }))
            << level.price;
        above += level.above ? 1 : 0;
        EXPECT_EQ(level.above, level.price > in.close);
    }
    EXPECT_EQ(above * 2, int(scale.levels.size()));
    // Neighbouring levels are at least a label height apart.
    std::vector<int> ys;
    for (const TickPriceLevel& level : scale.levels)
        ys.push_back(level.y);
    ys.push_back(scale.closeY);
    std::sort(ys.begin(), ys.end());
    for (std::size_t i = 1; i < ys.size(); ++i)
        EXPECT_GE(ys[i] - ys[i - 1], 20);
}

TEST(TickScale, TaiwanNumericLevelsLieOnWholeTicks)
{
    TickScaleInput in;
    in.close = 500;
    in.decimals = 2;
    in.tickRule = true;
    in.paneHeight = 600;
    in.labelHeight = 20;
    const TickPriceScale scale = tickPriceScale(extremesOf(510, 495), in);
    ASSERT_FALSE(scale.levels.empty());
    for (const TickPriceLevel& level : scale.levels)
        EXPECT_NEAR(level.price, std::round(level.price), 1e-9) << level.price;
}

TEST(TickScale, NoScaleWithoutPricesOrClose)
{
    TickScaleInput in;
    in.paneHeight = 100;
    EXPECT_FALSE(tickPriceScale(extremesOf(10, 9), in).ok);   // close 0
    in.close = 10;
    EXPECT_FALSE(tickPriceScale(TickExtremes{}, in).ok);
    in.paneHeight = 0;
    EXPECT_FALSE(tickPriceScale(extremesOf(10, 9), in).ok);
}

TEST(TickScale, VolumeLabelsRoundByTheLargestVolume)
{
    struct Case { int max; std::vector<int> values; };
    // A pane of 100 pixels and labels of 20: five steps; the fifth would
    // stand on the pane's top edge, its label crossing it.
    const Case cases[] = {
        {80, {16, 32, 48, 64}},
        {120, {20, 45, 70, 95}},
        {600, {120, 240, 360, 480}},
        {4, {1, 2, 3}},   // zero values are left out
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        std::vector<int> values;
        for (const TickVolumeLabel& label : volumeLabels(c.max, 0, 100, 20)) {
            values.push_back(label.value);
            EXPECT_EQ(label.y, 100 - int(double(label.value) * 100 / c.max));
        }
        EXPECT_EQ(values, c.values);
    }
}

TEST(TickScale, HourLabelsSkipTheMiddayBreak)
{
    // 09:30-11:30 and 13:00-15:00, one slot a minute; a slot stamped 11:00
    // ends the morning here, so the 11 would stand on the edge of the break.
    std::vector<TICK_SLOT> slots;
    const uint32_t day = 1709596800;   // 2024-03-05 00:00
    auto at = [&](int h, int m) { TICK_SLOT s; s.time = day + uint32_t(h * 3600 + m * 60); s.price = 10; return s; };
    for (int m = 30; m < 60; ++m)
        slots.push_back(at(9, m));
    for (int m = 0; m < 60; ++m)
        slots.push_back(at(10, m));
    slots.push_back(at(11, 0));
    for (int h = 13; h < 15; ++h)
        for (int m = 0; m < 60; ++m)
            slots.push_back(at(h, m));
    slots.push_back(TICK_SLOT{});   // an empty slot is never labelled
    std::vector<std::pair<int, int>> got;
    for (const TickHourLabel& label : hourLabels(slots, 0, 4.0, 30))
        got.emplace_back(label.slot, label.hour);
    const std::vector<std::pair<int, int>> expected = {{0, 9}, {30, 10}, {91, 13}, {151, 14}};
    EXPECT_EQ(got, expected);

    // Labels closer than the spacing are left out: at one pixel a slot only
    // the first survives a 30-pixel spacing within the first 30 slots.
    const auto dense = hourLabels(slots, 0, 0.5, 30);
    ASSERT_FALSE(dense.empty());
    EXPECT_EQ(dense.front().hour, 9);
    EXPECT_NE(dense[1].hour, 10);
}

TEST(TickScale, SlotColumnsSpanTheWidthForAnyCapacity)
{
    // More slots than pixels: integer division of the width would collapse
    // the chart to its left edge.
    EXPECT_EQ(tickSlotX(16200, 100, 1500, 16200), 1600);
    EXPECT_EQ(tickSlotX(8100, 100, 1500, 16200), 850);
    EXPECT_EQ(tickSlotAt(850, 100, 1500, 16200), 8100);
    EXPECT_EQ(tickSlotAt(-50, 100, 1500, 240), 0);
    EXPECT_EQ(tickSlotAt(5000, 100, 1500, 240), 239);
    EXPECT_EQ(tickSlotAt(10, 100, 1500, 0), -1);
}

TEST(TickLayout, LargeAndSmallVariants)
{
    const TickChartLayout large = layoutTickChart(QSize(1200, 800), false, fixedMeasure());
    EXPECT_EQ(large.fontSize, 2000 / 150 + 3);
    EXPECT_EQ(large.panel, QRect(960, 0, 240, 800));
    EXPECT_EQ(large.plotLeft, 80);
    EXPECT_EQ(large.plotWidth, 960 - 80 - 60);
    EXPECT_EQ(large.priceTop, 24);
    EXPECT_EQ(large.volumeHeight, 232);   // trunc(0.3 × 776)
    EXPECT_EQ(large.priceHeight, 544);
    EXPECT_TRUE(large.ok);

    const TickChartLayout small = layoutTickChart(QSize(300, 200), true, fixedMeasure());
    EXPECT_EQ(small.fontSize, 500 / 80 + 3);
    EXPECT_EQ(small.labelHeight, 18);
    EXPECT_EQ(small.halves[0].top, 0);
    EXPECT_EQ(small.halves[1].top, 101);
    EXPECT_EQ(small.halves[1].paneTop, 117);
    EXPECT_TRUE(small.panel.isEmpty());

    for (const QSize size : {QSize(1, 1), QSize(0, 0), QSize(-5, 3), QSize(30, 2)}) {
        SCOPED_TRACE(size.width());
        EXPECT_FALSE(layoutTickChart(size, false, fixedMeasure()).ok);
    }
}

class TickChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillTickTable(table);
        chart.resize(QSize(1200, 800));
    }
    void load(int count, int capacity = 240)
    {
        std::vector<TICK_SLOT> day;
        for (int k = 0; k < count; ++k)
            day.push_back(tick(k, 10 + (k % 7) * 0.05, 10 + k));
        chart.applyTicks(largeReply("0600000", capacity, count, day), table);
    }
    StockTable table;
    ManualClock clock;
    C_TICK_CHART chart{false, Region::China, clock, fixedMeasure()};
};

TEST_F(TickChartTest, ChangedFieldsFadeInTwentySteps)
{
    load(30);
    EXPECT_TRUE(chart.flashing());
    int steps = 0;
    while (chart.flashing() && steps < 100) {
        ASSERT_TRUE(chart.periodicStep());
        ++steps;
        // Not more often than every 60 ms.
        EXPECT_FALSE(chart.periodicStep());
        clock.advanceMs(59);
        EXPECT_FALSE(chart.periodicStep());
        clock.advanceMs(1);
    }
    EXPECT_EQ(steps, 20);
    EXPECT_FALSE(chart.periodicStep());

    // A change lights only that field; the overlay paints it on a background
    // that starts 95 levels above the chart's and darkens by 5 a step.
    QList<QByteArray> values = largeValues();
    values[5] = "10.30";   // last price
    chart.applyTicks(largeReply("0600000", 1, 30, {tick(29, 10.3)}, values), table);
    EXPECT_EQ(chart.series().quote.flash[kQuoteLast], kFlashStart);
    EXPECT_EQ(chart.series().quote.flash[kQuoteChange], kFlashStart);
    EXPECT_EQ(chart.series().quote.flash[kQuoteOpen], 0);
    clock.advanceMs(60);
    chart.periodicStep();
    const ChartOverlay overlay = chart.overlay();
    int lit = 0;
    for (const OverlayText& text : overlay.texts) {
        if (text.background && *text.background == Bgr::fromRgb(20 + 95, 95, 20 + 95))
            ++lit;
    }
    EXPECT_EQ(lit, 2);   // the last price and the change
}

TEST_F(TickChartTest, CursorKeysAndFollowingTheLastSlot)
{
    load(100);
    EXPECT_EQ(chart.cursorSlot(), 99);
    struct Step { ChartKey key; int slot; };
    const Step steps[] = {{ChartKey::Left, 98}, {ChartKey::Left, 97}, {ChartKey::Right, 98},
                          {ChartKey::Home, 0},  {ChartKey::Left, 0},  {ChartKey::End, 99},
                          {ChartKey::Right, 99}};
    for (const Step& s : steps) {
        chart.key(s.key);
        EXPECT_EQ(chart.cursorSlot(), s.slot);
        EXPECT_TRUE(chart.keyboard());
        EXPECT_FALSE(chart.tracking());
    }
    // A merge moves a cursor that stood on the last slot along with it.
    chart.applyTicks(largeReply("0600000", 1, 101, {tick(100, 10.2)}), table);
    EXPECT_EQ(chart.cursorSlot(), 100);
    // One left where it is.
    chart.key(ChartKey::Home);
    chart.applyTicks(largeReply("0600000", 1, 102, {tick(101, 10.2)}), table);
    EXPECT_EQ(chart.cursorSlot(), 0);

    // Up and Down move the pointer line and leave the flags alone.
    chart.toggleFollow();
    EXPECT_TRUE(chart.tracking());
    EXPECT_FALSE(chart.keyboard());
    chart.key(ChartKey::Down);
    chart.key(ChartKey::Down);
    EXPECT_EQ(chart.pointerY(), chart.layout().priceTop + 1);
    EXPECT_TRUE(chart.tracking());
}

TEST_F(TickChartTest, MouseMovesTheCursorOnlyWhileTracking)
{
    load(120);
    const TickChartLayout& l = chart.layout();
    const QPoint middle(l.plotLeft + l.plotWidth / 4, l.priceTop + 50);
    chart.hoverAt(middle);
    EXPECT_EQ(chart.cursorSlot(), 119);   // tracking is off for a new stock
    chart.toggleFollow();
    chart.hoverAt(middle);
    EXPECT_EQ(chart.cursorSlot(), 60);
    EXPECT_EQ(chart.pointerY(), l.priceTop + 50);
    // Past the last drawn slot the cursor stays on it.
    chart.hoverAt(QPoint(l.plotRight() - 1, l.priceTop + 50));
    EXPECT_EQ(chart.cursorSlot(), 119);
    // A key stops the mouse until the next click.
    chart.key(ChartKey::Home);
    chart.hoverAt(middle);
    EXPECT_EQ(chart.cursorSlot(), 0);

    const ChartOverlay overlay = chart.overlay();
    ASSERT_TRUE(overlay.cursorX);
    EXPECT_EQ(*overlay.cursorX, (tickSlotX(0, l.plotLeft, l.plotWidth, 240) + tickSlotX(1, l.plotLeft, l.plotWidth, 240)) / 2);
    ASSERT_TRUE(overlay.panel);
    // Cursor rows: the slot's time, price with its difference, volume.
    QStringList texts;
    for (const OverlayText& t : overlay.texts)
        texts << t.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("2024/03/05 09:30"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("价:10.00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("(+0.00)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("量:10")));
}

TEST_F(TickChartTest, PanelRowsFollowTheMarket)
{
    load(10);
    QStringList labels;
    for (const TickPanelText& t : chart.panel().texts)
        if (t.colour == bgr::silver)
            labels << t.text;
    EXPECT_EQ(labels.mid(0, 11), (QStringList{"卖５", "卖４", "卖３", "卖２", "卖１", "成交", "买１", "买２", "买３", "买４", "买５"}));
    EXPECT_TRUE(labels.contains(QStringLiteral("均价")));
    EXPECT_EQ(chart.depth().bid, 1500);
    EXPECT_EQ(chart.depth().ask, 1750);

    // Spot goods: levels 4 and 5 left out, the totals row added, the depth
    // bar scaled to the totals.
    QList<QByteArray> values = largeValues();
    values[33] = "900";
    values[34] = "100";
    chart.applyTicks(largeReply("\x94" "AG", 240, 1, {tick(0, 10)}, values), table);
    labels.clear();
    for (const TickPanelText& t : chart.panel().texts)
        if (t.colour == bgr::silver)
            labels << t.text;
    EXPECT_FALSE(labels.contains(QStringLiteral("卖５")));
    EXPECT_FALSE(labels.contains(QStringLiteral("买４")));
    EXPECT_TRUE(labels.contains(QStringLiteral("总买")));
    EXPECT_EQ(chart.depth().bid, 900);
    EXPECT_EQ(chart.depth().total, 1000);
}

TEST_F(TickChartTest, ResetEmptiesAndAnySizeIsSafe)
{
    load(50);
    chart.reset();
    EXPECT_FALSE(chart.series().hasData);
    EXPECT_EQ(chart.series().capacity(), 0);
    EXPECT_FALSE(chart.overlay().cursorX);
    load(50);
    for (const QSize size : {QSize(1, 1), QSize(2, 900), QSize(900, 2), QSize(0, 0), QSize(250, 60)}) {
        chart.resize(size);
        chart.key(ChartKey::End);
        chart.hoverAt(QPoint(0, 0));
        (void)chart.overlay();
    }
}

TEST(TickPriceColours, LimitsWinOverTheClose)
{
    struct Case { double price; PriceColours expected; };
    const Case cases[] = {
        {11.0, {bgr::yellow, bgr::maroon}}, {11.5, {bgr::yellow, bgr::maroon}}, {10.5, {tickcolour::up, std::nullopt}},
        {10.0, {bgr::white, std::nullopt}}, {9.5, {bgr::lime, std::nullopt}},   {9.0, {bgr::lime, bgr::teal}},
        {0.0, {bgr::gray, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(tickPriceColours(c.price, 10.0, 11.0, 9.0), c.expected);
    }
}

TEST(TickCache, RoundTripUnderOneName)
{
    StockTable table;
    fillTickTable(table);
    QTemporaryDir dir;
    TickSeries series;
    applyTickReply(series, largeReply("0600000", 240, 3, {tick(0, 10.1), tick(1, 10.2), tick(2, 10.3)}), table);
    for (const TickCacheFile file : {TickCacheFile::Large, TickCacheFile::Upper, TickCacheFile::Lower}) {
        SCOPED_TRACE(int(file));
        ASSERT_TRUE(saveTickCache(dir.path(), series, file, "0000001"));
        TickSeries read;
        QByteArray upper;
        ASSERT_TRUE(loadTickCache(dir.path(), read, "0600000", table, file, &upper));
        EXPECT_EQ(read.slots, series.slots);
        EXPECT_EQ(read.quote.values, series.quote.values);
        EXPECT_TRUE(read.hasData);
        EXPECT_EQ(upper, file == TickCacheFile::Lower ? QByteArray("0000001") : QByteArray());
    }
    // A code not in the table reads nothing.
    TickSeries none;
    EXPECT_FALSE(loadTickCache(dir.path(), none, "9999999", table, TickCacheFile::Large));
}

TEST(TickCache, FilesThatDoNotFitAreRefused)
{
    StockTable table;
    fillTickTable(table);
    TickSeries series;
    applyTickReply(series, largeReply("0600000", 10, 1, {tick(0, 10.1)}), table);
    const QByteArray good = tickCacheBytes(series, TickCacheFile::Large);
    ASSERT_EQ(good.size(), 832 + 400);
    ASSERT_TRUE(parseTickCache(good, TickCacheFile::Large));
    QByteArray version = good;
    version[0] = char(version[0] ^ 1);
    struct Case { const char* why; QByteArray bytes; TickCacheFile file; };
    const Case cases[] = {
        {"other version", version, TickCacheFile::Large},
        {"a partial slot", good.left(good.size() - 1), TickCacheFile::Large},
        {"shorter than the header", good.left(100), TickCacheFile::Large},
        {"a large file read as a lower half", good.left(832 + 24), TickCacheFile::Lower},
        {"empty", QByteArray(), TickCacheFile::Large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(parseTickCache(c.bytes, c.file));
    }
    // A lower file's code is cut at its NUL and at 15 bytes.
    QByteArray lower = tickCacheBytes(series, TickCacheFile::Lower, "0123456789ABCDEFGH");
    const auto parsed = parseTickCache(lower, TickCacheFile::Lower);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->upperCode, QByteArray("0123456789ABCDE"));
}

TEST(TickCache, NegativeCachedPricesReadAsNoPrice)
{
    TickSeries series;
    series.slots.assign(2, tick(0, 10));
    series.slots[1].price = -3;
    series.slots[1].price2 = -1;
    const auto content = parseTickCache(tickCacheBytes(series, TickCacheFile::Large), TickCacheFile::Large);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->slots[1].price, 0.0);
    EXPECT_EQ(content->slots[1].price2, 0.0);
    EXPECT_EQ(content->slots[0].price, 10.0);
}

} // namespace
} // namespace qdx
