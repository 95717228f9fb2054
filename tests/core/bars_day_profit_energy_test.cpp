// The series-level profit figures (tagged and message variants) and the day
// energy list.
#include "core/bars/day_energy_form.h"
#include "core/bars/day_profit_form.h"

#include "bars_day_test_support.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::day_test;

namespace {

// Tagged headers match it by kind 1 and raw code "600000"; the message variants match the full
// code "1600000".
const STOCK_NAME kStock = stock("1600000", "600000", 1, 1);

} // namespace

// Items after the header are letter-tagged, with A setting the amount and B the rate, in any
// order. Unknown and empty items are skipped and text after ';' is dropped. Only a missing header
// or an int32 overflow is Malformed, and only then do the redraw, cursor and cache flags stay
// false.
TEST(ChartsDayProfit, TaggedVariantMatchesTheSeriesHeader)
{
    struct Case {
        const char* what;
        QByteArray text;
        BarFormStatus status;
        int32_t amount, rate;
        bool redraw;
    };
    const Case cases[] = {
        {"both", "1,600000,A1500,B-12", BarFormStatus::Applied, 1500, -12, true},
        {"order and extra items", "1,600000,B7,Q9,,A3;trailing", BarFormStatus::Applied, 3, 7, true},
        {"rate only", "1,600000,B8", BarFormStatus::Applied, 11, 8, true},
        // Another instrument stores nothing, yet the chart still redraws and saves.
        {"other kind", "2,600000,A1,B1", BarFormStatus::Ignored, 11, 22, true},
        {"other code", "1,600001,A1,B1", BarFormStatus::Ignored, 11, 22, true},
        {"header missing", "1", BarFormStatus::Malformed, 11, 22, false},
        {"overflow", "1,600000,A99999999999,B1", BarFormStatus::Malformed, 11, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DaySeries series = seriesOf(kStock, 2);
        // Start values that no case writes, so a kept field shows as 11 or 22; "rate only" keeps
        // amount 11.
        series.profitAmount = 11;
        series.profitRate = 22;
        SeriesContext context;   // the tagged variant looks at the series, not at the window
        // The payload starts with the kDayProfitTagged byte, the same bytes applyDayPayload
        // receives with tag 10.
        const BarFormResult r =
            applyDayProfitTagged(series, ByteWriter().u8(kDayProfitTagged).text(c.text).bytes(), context);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(series.profitAmount, c.amount);
        EXPECT_EQ(series.profitRate, c.rate);
        EXPECT_EQ(r.redraw, c.redraw);
        EXPECT_EQ(r.cursorToLatest, c.redraw);
        EXPECT_EQ(r.saveCache, c.redraw);
    }
}

// The text is "code,amount,rate", compared with the whole code, so "160000" does not match. Only
// the part before the first ';' is read, and a rate that sits after it does not count. Unlike the
// tagged variant, an Ignored payload sets no flags.
TEST(ChartsDayProfit, MessageVariantMatchesTheCode)
{
    struct Case {
        const char* what;
        QByteArray text;
        BarFormStatus status;
        int32_t amount, rate;
    };
    const Case cases[] = {
        {"match", "1600000,-250,17", BarFormStatus::Applied, -250, 17},
        {"text before ';'", "1600000,5,6;1600000,7,8", BarFormStatus::Applied, 5, 6},
        {"other code", "1600001,5,6", BarFormStatus::Ignored, 11, 22},
        {"prefix of the code", "160000,5,6", BarFormStatus::Ignored, 11, 22},
        {"rate missing", "1600000,5", BarFormStatus::Malformed, 11, 22},
        {"rate missing before ';'", "1600000,5;6", BarFormStatus::Malformed, 11, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DaySeries series = seriesOf(kStock, 2);
        series.profitAmount = 11;
        series.profitRate = 22;
        const BarFormResult r = applyDayProfitMessage(series, c.text, SeriesContext{});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(series.profitAmount, c.amount);
        EXPECT_EQ(series.profitRate, c.rate);
        const bool applied = c.status == BarFormStatus::Applied;
        EXPECT_EQ(r.redraw && r.cursorToLatest && r.saveCache, applied);
    }
}

// Each item after the code sets bar k from its fields in the order retail, midHolder, largeHolder,
// mainForce, invEnergy, invAverage, invTrend, mainRatio; absent fields keep their value. The
// series has 4 bars counting the placeholder, so "10" reaches the placeholder and the fifth item
// has no bar; barsApplied 3 counts bars 0, 1 and 3.
TEST(ChartsDayEnergy, ItemsSetBarsFromTheFirst)
{
    DaySeries series = seriesOf(kStock, 3);
    // Every energy field starts at -9, so a field the list left alone shows.
    for (K_DAY_BAR& bar : series.bars()) {
        bar.retail = bar.midHolder = bar.largeHolder = bar.mainForce = -9;
        bar.invEnergy = bar.invAverage = bar.invTrend = bar.mainRatio = -9;
    }
    // Bar 0 complete, bar 1 without the last three fields, bar 2 empty, bar 3
    // only the retail energy, and an item for a bar the series does not have.
    const QByteArray text = "1600000;1,2,3,4,0.5,0.25,-0.125,33.5;5,6,7,8,1.5;;10;11,11,11,11;";
    const BarFormResult r = applyDayEnergyList(series, text, SeriesContext{});
    EXPECT_EQ(r.status, BarFormStatus::Applied);
    EXPECT_EQ(r.barsApplied, 3);
    // The list changes no bar count and asks for no redraw.
    EXPECT_FALSE(r.redraw);
    EXPECT_EQ(series.count(), 4);

    EXPECT_EQ(series[0].retail, 1);
    EXPECT_EQ(series[0].mainForce, 4);
    EXPECT_EQ(series[0].invEnergy, 0.5);
    EXPECT_EQ(series[0].invTrend, -0.125);
    EXPECT_EQ(series[0].mainRatio, 33.5);

    EXPECT_EQ(series[1].largeHolder, 7);
    EXPECT_EQ(series[1].invEnergy, 1.5);
    EXPECT_EQ(series[1].invAverage, -9);
    EXPECT_EQ(series[1].mainRatio, -9);

    EXPECT_EQ(series[2].retail, -9);
    EXPECT_EQ(series[3].retail, 10);
    EXPECT_EQ(series[3].midHolder, -9);
}

// A list is checked whole. A bad number in a later item, or 4294967296, which is beyond 32 bits,
// rejects it even though its first item is valid. A list without ';' after the code is Malformed
// rather than Ignored.
TEST(ChartsDayEnergy, RejectedListsChangeNothing)
{
    struct Case {
        const char* what;
        QByteArray text;
        BarFormStatus status;
    };
    const Case cases[] = {
        {"other code", "1600001;1,2,3,4", BarFormStatus::Ignored},
        {"no code token", "1600000", BarFormStatus::Malformed},
        {"bad number in a later item", "1600000;1,2,3,4;5,6,7,8,inf", BarFormStatus::Malformed},
        {"energy overflow", "1600000;1,2,3,4294967296", BarFormStatus::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DaySeries series = seriesOf(kStock, 3);
        const QByteArray before = snapshot(series);
        EXPECT_EQ(applyDayEnergyList(series, c.text, SeriesContext{}).status, c.status);
        EXPECT_EQ(snapshot(series), before);
    }
}
