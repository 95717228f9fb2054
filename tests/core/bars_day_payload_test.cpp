// The one entry point of the day chart: each message and routing tag reaches
// its form, and a payload a form rejects leaves the series exactly as it was.
#include "core/bars/day_comma_form.h"
#include "core/bars/day_letter_form.h"
#include "core/bars/day_payload.h"
#include "core/bars/day_profit_form.h"
#include "core/bars/day_tagged_form.h"

#include "bars_day_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qdx;
using namespace qdx::day_test;

namespace {

// The only row of the table; letter and tagged headers name it by kind 1 and raw code "600000",
// while binary, tail and message payloads use the code "1600000".
const STOCK_NAME kStock = stock("1600000", "600000", 1, 1);

// context holds raw pointers into table, so a Fixture must live as long as any call that receives
// its context, and a copy would still point at the original's table.
struct Fixture {
    StockTable table;
    SeriesContext context;
    Fixture()
    {
        // The table is filled before at(0) is taken, so the row exists when its address is stored.
        fillTable(table, {kStock});
        context.shown = &table.at(0);
        context.table = &table;
    }
};

// Midnight of 2024-01-01 plus n days; seriesOf puts bar i at day(i), so day(-1) is older than
// every stored bar and day(4) is newer.
int32_t day(int n) { return dayTime(2024, 1, 1) + n * 86400; }

} // namespace

// The tag picks the form: 0 for the binary full load, 6 for the live tail, 10 for the text forms
// chosen by their first byte, and 1 for a minute chart, which is ignored; other messages pass -1.
// Every series starts as 3 days plus the placeholder, count 4, so the expected count shows growth
// or replacement.
TEST(ChartsDayPayload, EachMessageReachesItsForm)
{
    using W = WindowMessage;
    const int32_t next = day(4);
    // The tail's values fill open, high, low and close first, so close is 4; the placeholder is
    // all zero and no volume field is written.
    const QByteArray tail = tailForm("1600000", TailBar{next, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "S", 0},
                                     TailBar{0, {}, {}, "", 0}, false);
    struct Case {
        const char* what;
        W message;
        int tag;
        QByteArray payload;
        BarFormStatus status;
        int count;
        std::function<bool(const DaySeries&)> effect;
    };
    // Worked counts: the binary header says 2 bars but only one came, so the result is Partial
    // with count 1. Letter full load with total 100 and first 99 gives 100 bars with the new one
    // last. Letter update at first 3 lands on the placeholder's index and grows the series to 5,
    // with the bar at index 4. Older pages prepend one bar, giving 5.
    const Case cases[] = {
        {"binary full load", W::Data, 0, binaryForm("1600000", "2", 2, {{next, 1, 2, 0.5, 1.5, 9, ";;;;"}}),
         BarFormStatus::Partial, 1, [](const DaySeries& s) { return s[0].close == 1.5; }},
        {"live tail", W::Data, 6, tail, BarFormStatus::Applied, 4,
         [&](const DaySeries& s) { return s[2].time == next && s[2].close == 4; }},
        {"comma form", W::Data, 10, textForm(kDayCommaOlder, "1,600000,1", {{day(-1), "1,1,1,7,1,1,1,1,B,1,1,1,1,1,1,1,1"}}),
         BarFormStatus::Applied, 5, [](const DaySeries& s) { return s[0].close == 7; }},
        {"tagged full load", W::Data, 10, textForm(kDayTaggedFull, "1,600000,2,1", {{next, "N800"}}),
         BarFormStatus::Applied, 1, [](const DaySeries& s) { return s[0].close == 8; }},
        {"tagged older", W::Data, 10, textForm(kDayTaggedOlder, "1,600000,2,1", {{day(-1), "N800"}}),
         BarFormStatus::Applied, 5, [](const DaySeries& s) { return s[0].close == 8; }},
        {"tagged latest", W::Data, 10, textForm(kDayTaggedLatest, "1,600000,2,1", {{next, "N800"}}),
         BarFormStatus::Applied, 5, [](const DaySeries& s) { return s[3].close == 8; }},
        {"profit tagged", W::Data, 10, ByteWriter().u8(kDayProfitTagged).text("1,600000,A5,B6"),
         BarFormStatus::Applied, 4, [](const DaySeries& s) { return s.profitAmount == 5 && s.profitRate == 6; }},
        {"letter full load", W::Data, 10, textForm(kDayLetterFull, "1,600000,2,100,99,1", {{next, "N800"}}),
         BarFormStatus::Applied, 100, [](const DaySeries& s) { return s[99].close == 8; }},
        {"letter update", W::Data, 10, textForm(kDayLetterUpdate, "1,600000,2,0,3,1", {{next, "N800"}}),
         BarFormStatus::Applied, 5, [](const DaySeries& s) { return s[4].close == 8; }},
        {"profit message", W::DataProfit, -1, "1600000,5,6", BarFormStatus::Applied, 4,
         [](const DaySeries& s) { return s.profitAmount == 5; }},
        {"energy list", W::DataDayEnergy, -1, "1600000;5,6,7,8", BarFormStatus::Applied, 4,
         [](const DaySeries& s) { return s[0].mainForce == 8; }},
        // Not day chart messages.
        {"unknown first byte", W::Data, 10, textForm(13, "1,600000,2,1", {{next, "N800"}}), BarFormStatus::Ignored,
         4, nullptr},
        {"empty payload", W::Data, 10, {}, BarFormStatus::Ignored, 4, nullptr},
        {"minute chart tag", W::Data, 1, binaryForm("1600000", "2", 1, {}), BarFormStatus::Ignored, 4, nullptr},
        {"minute signals", W::DataMinuteSignals, -1, "1600000;5,6,7,8", BarFormStatus::Ignored, 4, nullptr},
    };
    Fixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh series, so no case sees another's changes.
        DaySeries series = seriesOf(*f.context.shown, 3);
        const QByteArray before = snapshot(series);
        const BarFormResult r = applyDayPayload(series, c.message, c.tag, c.payload, f.context);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(series.count(), c.count);
        // Codes must stay one per bar, whatever the form did to the count.
        EXPECT_EQ(series.codes().size(), std::size_t(series.count()));
        // Without an expected effect, the series must be byte-identical, which snapshot checks
        // across header, profit figures, bars and codes.
        if (c.effect)
            EXPECT_TRUE(c.effect(series));
        else
            EXPECT_EQ(snapshot(series), before);
    }
}

// Each payload is rejected as a whole. Even where an early bar is valid, as in the letter case
// whose second bar's V3000000000 overflows int32, nothing of it is stored.
TEST(ChartsDayPayload, MalformedTextPayloadsLeaveTheSeriesUnchanged)
{
    using W = WindowMessage;
    struct Case {
        const char* what;
        int tag;
        QByteArray payload;
    };
    const Case cases[] = {
        {"letter: negative total", 10, textForm(kDayLetterFull, "1,600000,2,-5,0,1", {{day(0), "N1"}})},
        {"letter: negative count", 10, textForm(kDayLetterUpdate, "1,600000,2,5,0,-1", {{day(0), "N1"}})},
        {"letter: header short", 10, textForm(kDayLetterFull, "1,600000,2,5,0", {{day(0), "N1"}})},
        {"letter: no header end", 10, ByteWriter().u8(kDayLetterFull).text("1,600000,2,5,0,1")},
        {"letter: volume overflow in the second bar", 10,
         textForm(kDayLetterFull, "1,600000,2,5,0,2", {{day(0), "N1"}, {day(1), "N1,V3000000000"}})},
        {"letter: reference overflow", 10,
         textForm(kDayLetterFull, "1,600000,2,5,0,1", {{day(0), "N99999999999999999999"}})},
        {"tagged: negative count", 10, textForm(kDayTaggedFull, "1,600000,2,-1", {{day(0), "N1"}})},
        {"tagged: NaN ratio", 10, textForm(kDayTaggedFull, "1,600000,2,2", {{day(0), "N1"}, {day(1), "Pnan"}})},
        {"tagged: infinite ratio", 10, textForm(kDayTaggedLatest, "1,600000,2,1", {{day(9), "P-inf"}})},
        {"tagged: overflowing ratio", 10, textForm(kDayTaggedOlder, "1,600000,2,1", {{day(-9), "P1e400"}})},
        {"tagged: header short", 10, textForm(kDayTaggedFull, "1,600000,2", {{day(0), "N1"}})},
        {"comma: negative count", 10, textForm(kDayCommaOlder, "1,600000,-2", {{day(-1), "1"}})},
        {"comma: NaN field", 10,
         textForm(kDayCommaOlder, "1,600000,1", {{day(-1), "1,1,1,nan,1,1,1,1,B,1,1,1,1,1,1,1,1"}})},
        {"comma: header short", 10, textForm(kDayCommaOlder, "1,600000", {})},
        {"profit: header short", 10, ByteWriter().u8(kDayProfitTagged).text("1")},
    };
    Fixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // firstVisible 1 makes a view reset show up in the snapshot.
        DaySeries series = seriesOf(*f.context.shown, 3, 1);
        const QByteArray before = snapshot(series);
        EXPECT_EQ(applyDayPayload(series, W::Data, c.tag, c.payload, f.context).status, BarFormStatus::Malformed);
        EXPECT_EQ(snapshot(series), before);
    }
}
