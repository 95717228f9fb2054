// The binary forms of day bars: the full load by code and the live tail of
// the latest day and the placeholder.
#include "core/bars/day_binary_form.h"
#include "core/bars/day_labels.h"
#include "core/bars/day_tagged_form.h"
#include "core/bars/day_tail_form.h"

#include "bars_day_test_support.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qdx;
using namespace qdx::day_test;

namespace {

// Both futures entries pass the same two numbers, 160 and 0, to stock(). Only kBond gets
// flags.bondFutures in the test below, so that flag is not derived from those two numbers.
const STOCK_NAME kFutures = stock("ATXF", "TXF", 160, 0, big5("台指期"));
const STOCK_NAME kBond = stock("AGBF", "GBF", 160, 0, big5("公債期"));

// The context's table and shown pointers point into this Fixture's own table. A copied Fixture
// would still point at the original's table, so each test builds and uses one Fixture in place.
struct Fixture {
    StockTable table;
    SeriesContext context;
    explicit Fixture(const STOCK_NAME& shown, Region region = Region::Taiwan)
    {
        fillTable(table, {kFutures, kBond, stock("2330", "2330", 96, 0)});
        context.region = region;
        // shown is the table's own entry, looked up by code bytes. The forms compare a payload's
        // code against it, and the "not in the table" case shows that an instrument absent from
        // the table is ignored even when it is the shown one.
        context.shown = table.FindStockByCode(shown.codeBytes());
        context.table = &table;
    }
};

// The values are base + index. With base 100, the test reads open 100 (index 0), close 103 (3),
// refPrice 104 (4), decision 105 (5), navigation 106 (6) and invTrend 109 (9). closeMinusDecision
// then comes out as 103 − 105 = −2.
TailBar tailBar(int32_t time, double base, int32_t volume)
{
    // Of the four integers, the latest bar takes the first as retail (1) and the last as mainForce
    // (−4). "B" becomes its state text.
    TailBar b{time, {1, -2, 3, -4}, {}, "B", volume};
    for (int i = 0; i < 10; ++i)
        b.values[i] = base + i;
    return b;
}

} // namespace

TEST(ChartsDayBinaryForm, FullLoadByCode)
{
    Fixture f(kFutures);
    DaySeries series;
    // Both fields start nonzero so that the checks below show a full load resets profitAmount and
    // firstVisible to 0.
    series.profitAmount = 4;
    series.header.firstVisible = 12;
    // The payload holds code "ATXF", decimals "3" and a count of 3. Each bar carries time, open,
    // high, low, close and volume, then a text of refPrice;decision;navigation;state. The third
    // bar has time 0 and becomes the placeholder.
    const QByteArray payload = binaryForm(
        "ATXF", "3", 3,
        {{dayTime(2008, 3, 19), 8000, 8100, 7900, 8050, 1234, "8010.5;8000;8020.25;ABCDEFGHIJ;"},
         {dayTime(2008, 3, 20), 8050, 8150, 7950, 8100, 99, ";;;S;"},
         {0, 0, 0, 0, 0, 0, "0;8120;8110;;"}});
    const BarFormResult r = applyDayBinaryForm(series, payload, f.context);
    EXPECT_EQ(r.status, BarFormStatus::Applied);
    EXPECT_EQ(r.barsApplied, 3);
    // A full load asks for the zoom to be reset rather than for a plain redraw.
    EXPECT_TRUE(r.resetZoom);
    EXPECT_FALSE(r.redraw);
    EXPECT_EQ(series.count(), 3);
    EXPECT_EQ(series.header.stock, kFutures);
    // The decimals token "3" becomes the price format "%.3f".
    EXPECT_EQ(series.header.priceFormat(), "%.3f");
    EXPECT_TRUE(series.header.flags.futures);
    EXPECT_EQ(series.header.firstVisible, 0);
    EXPECT_EQ(series.profitAmount, 0);

    const K_DAY_BAR& first = series[0];
    EXPECT_EQ(first.open, 8000);
    EXPECT_EQ(first.high, 8100);
    EXPECT_EQ(first.low, 7900);
    EXPECT_EQ(first.close, 8050);
    EXPECT_EQ(first.volume, 1234);
    EXPECT_EQ(first.refPrice, 8010.5);
    EXPECT_EQ(first.decision, 8000);
    EXPECT_EQ(first.navigation, 8020.25);
    // Computed as close 8050 minus decision 8000.
    EXPECT_EQ(first.closeMinusDecision, 50);
    // A state text longer than the field is cut; the fields after it still line up.
    EXPECT_EQ(state(first), "ABCDEFG");
    // 2008-03-19 is the third Wednesday of March. With the futures flag set, the label gets the
    // settlement suffix.
    EXPECT_EQ(label(first), big5("2008/03/19(三)結算").toStdString());

    const K_DAY_BAR& second = series[1];
    EXPECT_EQ(second.refPrice, 0);
    EXPECT_EQ(second.decision, 0);
    // An empty decision text reads as 0, so closeMinusDecision is the whole close, 8100.
    EXPECT_EQ(second.closeMinusDecision, 8100);
    EXPECT_EQ(state(second), "S");
    EXPECT_EQ(label(second), big5("2008/03/20(四)").toStdString());

    EXPECT_EQ(series[2].decision, 8120);
    EXPECT_EQ(label(series[2]), big5("今日/明日 ").toStdString());
}

// 2008-04-09 is the second Wednesday of April, which is not a quarter month, so it gets no suffix.
// 2008-06-11 is the second Wednesday of June and is marked as settlement.
TEST(ChartsDayBinaryForm, BondFuturesSettleInTheSecondWeekOfTheQuarterMonth)
{
    Fixture f(kBond);
    DaySeries series;
    ASSERT_EQ(applyDayBinaryForm(series,
                                 binaryForm("AGBF", "2", 2,
                                            {{dayTime(2008, 4, 9), 1, 1, 1, 1, 0, ";;;;"},
                                             {dayTime(2008, 6, 11), 1, 1, 1, 1, 0, ";;;;"}}),
                                 f.context).status,
              BarFormStatus::Applied);
    EXPECT_TRUE(series.header.flags.bondFutures);
    EXPECT_EQ(label(series[0]), big5("2008/04/09(三)").toStdString());
    EXPECT_EQ(label(series[1]), big5("2008/06/11(三)結算").toStdString());
}

TEST(ChartsDayBinaryForm, EndingEarlyKeepsTheBarsSoFar)
{
    Fixture f(kFutures);
    DaySeries series;
    QByteArray payload = binaryForm("ATXF", "2", 5, {{dayTime(2024, 1, 2), 1, 2, 0.5, 1.5, 7, "1;1;1;B;"}});
    // The payload declares 5 bars but sends one whole bar, then only a time and two doubles of the
    // next.
    payload += ByteWriter().i32(dayTime(2024, 1, 3)).f64(1).f64(2);   // cut inside the second bar
    const BarFormResult r = applyDayBinaryForm(series, payload, f.context);
    // The one complete bar is kept and reported as Partial. The series holds just that bar, not
    // the declared count.
    EXPECT_EQ(r.status, BarFormStatus::Partial);
    EXPECT_EQ(r.barsApplied, 1);
    // No zero bars for the four that never came.
    EXPECT_EQ(series.count(), 1);
    EXPECT_EQ(series[0].close, 1.5);
}

TEST(ChartsDayBinaryForm, OnlyTheShownInstrumentFromTheTable)
{
    Fixture f(kFutures);
    const QByteArray bar = ";;;;";
    struct Case {
        const char* what;
        QByteArray payload;
        const STOCK_NAME* shown;
        BarFormStatus status;
    };
    const STOCK_NAME notInTable = stock("AXXX", "XXX", 160);
    // Every case starts from a 3-bar series and compares snapshots afterwards. This shows that
    // both Ignored and Malformed payloads leave the series byte-for-byte unchanged. "a prefix of
    // the code" shows the code must match whole.
    const Case cases[] = {
        {"another code", binaryForm("AGBF", "2", 1, {{86400, 1, 1, 1, 1, 0, bar}}), nullptr, BarFormStatus::Ignored},
        {"a prefix of the code", binaryForm("ATX", "2", 1, {{86400, 1, 1, 1, 1, 0, bar}}), nullptr,
         BarFormStatus::Ignored},
        {"not in the table", binaryForm("AXXX", "2", 1, {{86400, 1, 1, 1, 1, 0, bar}}), &notInTable,
         BarFormStatus::Ignored},
        {"no count", ByteWriter().text("ATXF;2;").u8(1), nullptr, BarFormStatus::Malformed},
        {"no decimals token", ByteWriter().text("ATXF;2"), nullptr, BarFormStatus::Malformed},
        {"infinite price",
         binaryForm("ATXF", "2", 1, {{86400, 1, std::numeric_limits<double>::infinity(), 1, 1, 0, bar}}), nullptr,
         BarFormStatus::Malformed},
        {"NaN decision text", binaryForm("ATXF", "2", 1, {{86400, 1, 1, 1, 1, 0, ";nan;;;"}}), nullptr,
         BarFormStatus::Malformed},
        {"overflowing decision text", binaryForm("ATXF", "2", 1, {{86400, 1, 1, 1, 1, 0, ";1e999;;;"}}), nullptr,
         BarFormStatus::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A per-case copy, so overriding shown for one case does not carry into the next.
        SeriesContext context = f.context;
        if (c.shown)
            context.shown = c.shown;
        DaySeries series = seriesOf(kFutures, 3);
        const QByteArray before = snapshot(series);
        EXPECT_EQ(applyDayBinaryForm(series, c.payload, context).status, c.status);
        EXPECT_EQ(snapshot(series), before);
    }
}

TEST(ChartsDayTail, RewritesLatestDayAndPlaceholder)
{
    struct Case {
        const char* what;
        bool withVolume;
        int32_t time;
        std::vector<int32_t> times;
    };
    const int32_t d = dayTime(2008, 3, 17);
    // The series is loaded as d, d+1 day, d+2 days and a time-0 placeholder. A tail time on the
    // same UTC day as the latest bar rewrites it in place, even one hour later. A later day drops
    // the oldest bar, so the count stays 4.
    const Case cases[] = {
        {"same day, volume", true, d + 2 * 86400 + 3600, {d, d + 86400, d + 2 * 86400 + 3600, 0}},
        {"same day, no volume", false, d + 2 * 86400, {d, d + 86400, d + 2 * 86400, 0}},
        // A new day keeps the count: the oldest day goes, the placeholder stays.
        {"new day, volume", true, d + 3 * 86400, {d + 86400, d + 2 * 86400, d + 3 * 86400, 0}},
        {"new day, no volume", false, d + 3 * 86400, {d + 86400, d + 2 * 86400, d + 3 * 86400, 0}},
    };
    Fixture f(kFutures);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DaySeries series;
        ASSERT_EQ(applyDayBinaryForm(series,
                                     binaryForm("ATXF", "2", 4,
                                                {{d, 1, 1, 1, 1, 11, ";;;;"},
                                                 {d + 86400, 2, 2, 2, 2, 22, ";;;;"},
                                                 {d + 2 * 86400, 3, 3, 3, 3, 33, ";;;;"},
                                                 {0, 0, 0, 0, 0, 44, ";;;;"}}),
                                     f.context).status,
                  BarFormStatus::Applied);
        // direction is not part of the tail. Setting it shows the latest bar keeps it, and on a
        // new day the new latest bar starts from the old one.
        series[2].direction = 5.5;
        const QByteArray payload =
            tailForm("ATXF", tailBar(c.time, 100, 777), tailBar(12345, 200, 888), c.withVolume);
        // The tail is 5 code bytes plus two bar records, the latest day and the placeholder. The
        // record size depends on whether volume is carried. The "no code" case below strips
        // exactly those 5 bytes.
        EXPECT_EQ(payload.size(), 5 + 2 * (c.withVolume ? kDayTailBarWithVolume : kDayTailBar));
        const BarFormResult r = applyDayTail(series, payload, f.context);
        EXPECT_EQ(r.status, BarFormStatus::Applied);
        EXPECT_TRUE(r.redraw);
        EXPECT_EQ(timesOf(series), c.times);

        const K_DAY_BAR& latest = series[2];
        EXPECT_EQ(latest.retail, 1);
        EXPECT_EQ(latest.mainForce, -4);
        EXPECT_EQ(latest.open, 100);
        EXPECT_EQ(latest.close, 103);
        EXPECT_EQ(latest.refPrice, 104);
        EXPECT_EQ(latest.decision, 105);
        EXPECT_EQ(latest.navigation, 106);
        EXPECT_EQ(latest.invTrend, 109);
        EXPECT_EQ(latest.closeMinusDecision, -2);
        EXPECT_EQ(state(latest), "B");
        // Without volume, the latest bar keeps the loaded 33 and the placeholder keeps 44, in the
        // new-day cases too.
        EXPECT_EQ(latest.volume, c.withVolume ? 777 : 33);
        EXPECT_EQ(latest.direction, 5.5);   // not carried: kept
        // The label is rebuilt from the tail bar's time in slash style, so a settlement Wednesday
        // would get the suffix.
        EXPECT_EQ(label(latest), dayLabel(c.time, slashLabelStyle(Region::Taiwan, series.header.flags)).toStdString());

        const K_DAY_BAR& placeholder = series[3];
        // The placeholder record's own time, 12345, is discarded.
        EXPECT_EQ(placeholder.time, 0);   // only the first time is used
        // The placeholder record was built with base 200, so its decision (index 5) is 205.
        EXPECT_EQ(placeholder.decision, 205);
        EXPECT_EQ(placeholder.volume, c.withVolume ? 888 : 44);
        EXPECT_EQ(label(placeholder), big5("今日/明日 ").toStdString());
    }
}

TEST(ChartsDayTail, SettlementLabelAndNoDuplicateDayAfterwards)
{
    Fixture f(kFutures);
    const STOCK_NAME futures = *f.context.shown;
    DaySeries series = seriesOf(futures, 3);
    // The flags must be derived here, because seriesOf alone does not produce the settlement
    // suffix checked below.
    series.header.flags = deriveCodeFlags(futures, Region::Taiwan);
    const int32_t wednesday = dayTime(2008, 3, 19);
    ASSERT_EQ(applyDayTail(series, tailForm("ATXF", tailBar(wednesday, 1, 0), tailBar(0, 2, 0), true), f.context)
                  .status,
              BarFormStatus::Applied);
    EXPECT_EQ(series.count(), 4);
    EXPECT_EQ(series[2].time, wednesday);
    EXPECT_EQ(label(series[2]), big5("2008/03/19(三)結算").toStdString());

    // The same day in the tagged form's separator labels overwrites it.
    const QByteArray latest = ByteWriter().u8(kDayTaggedLatest).text("160,TXF,2,1;").i32(wednesday).text("N900;");
    EXPECT_EQ(applyDayTaggedForm(series, latest, f.context).status, BarFormStatus::Applied);
    EXPECT_EQ(series.count(), 4);
    EXPECT_EQ(series[2].close, 9);
}

TEST(ChartsDayTail, RejectedTailsChangeNothing)
{
    Fixture f(kFutures);
    const QByteArray whole = tailForm("ATXF", tailBar(dayTime(2024, 1, 9), 1, 0), tailBar(0, 2, 0), true);
    TailBar nan = tailBar(dayTime(2024, 1, 9), 1, 0);
    // Index 3 of the values is the close.
    nan.values[3] = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        QByteArray payload;
        int count;
        BarFormStatus status;
    };
    // "short" drops the last 9 bytes and "one bar only" keeps the code and a single record; both
    // are Malformed. A series of one bar has no room for both a latest day and a placeholder, so
    // it is Ignored.
    const Case cases[] = {
        {"short", whole.left(whole.size() - 9), 5, BarFormStatus::Malformed},
        {"one bar only", whole.left(5 + kDayTailBar), 5, BarFormStatus::Malformed},
        {"NaN close", tailForm("ATXF", nan, tailBar(0, 2, 0), false), 5, BarFormStatus::Malformed},
        {"no code", whole.mid(5), 5, BarFormStatus::Malformed},
        {"other code", tailForm("AGBF", tailBar(dayTime(2024, 1, 9), 1, 0), tailBar(0, 2, 0), true), 5,
         BarFormStatus::Ignored},
        {"one bar series", whole, 1, BarFormStatus::Ignored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DaySeries series = seriesOf(*f.context.shown, c.count - 1);
        // ResetBars(1) forces the series down to a single bar for the "one bar series" case.
        if (c.count == 1)
            series.ResetBars(1);
        const QByteArray before = snapshot(series);
        EXPECT_EQ(applyDayTail(series, c.payload, f.context).status, c.status);
        EXPECT_EQ(snapshot(series), before);
    }
}
