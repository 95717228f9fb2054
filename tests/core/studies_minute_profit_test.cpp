/*
 * Exercises the minute signal study from raw replies to chart marks. Text payloads of tagged
 * records are applied to MinuteSignalList until it reports Complete. The finished records go to
 * computeMinuteProfits under one entry mode. Its result feeds the row texts, closedTradePoints,
 * profitWeekMarks and profitChartSlots. A list only grows when each payload names the same owner,
 * length and next index as the one before, so the helpers build whole lists in a single payload
 * starting at index 0.
 */
#include "core/studies/minute_profit_chart.h"
#include "core/studies/minute_profit_study.h"
#include "core/studies/minute_signal_list.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace qdx {
namespace {

// Builds the time in UTC, so the seconds and the weekdays the expectations rely on do not depend
// on the test machine's zone.
int32_t at(int year, int month, int day, int hour, int minute)
{
    return int32_t(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()).toSecsSinceEpoch());
}

// 2026-12-07 is a Monday.
const int32_t kMon0905 = at(2026, 12, 7, 9, 5);
// With the first Monday, these give a later bar on the same day, the next day, the weekend and the
// following Monday, which the day and week totals need.
const int32_t kMon1030 = at(2026, 12, 7, 10, 30);
const int32_t kTue0915 = at(2026, 12, 8, 9, 15);
const int32_t kSat1000 = at(2026, 12, 12, 10, 0);
const int32_t kSun0900 = at(2026, 12, 13, 9, 0);
const int32_t kMon2_0900 = at(2026, 12, 14, 9, 0);

// One signal record as the tests write it, before it is turned into wire text.
struct Rec {
    int32_t time;
    // Letter code of the bar; an empty state marks a plain bar, and time -1 marks the forecast
    // bar.
    const char* state;
    // turning is the entry price in Turning mode and exit the closing price of a three-letter
    // close; centre mode uses the midpoint of high and low.
    double high, low, close, turning, exit;
};

// Writes the record as comma-separated items, each a one-letter tag followed by its value, in the
// order the list parser reads them.
QByteArray recordText(const Rec& r)
{
    // Two decimals, so an exit of 103 comes back from the list as the text "103.00".
    const auto n = [](double v) { return QByteArray::number(v, 'f', 2); };
    return "t" + QByteArray::number(r.time) + ",S" + r.state + ",O" + n(r.close) + ",H" + n(r.high) + ",L"
           + n(r.low) + ",N" + n(r.close) + ",T" + n(r.turning) + ",A" + n(r.exit);
}

// Header fields, then n (the full list length) and k (the index of this payload's first record),
// then each record ended by ';'. The default header matches kOwner.
QByteArray payload(int n, int k, std::initializer_list<Rec> records, const char* head = "1;600000;5;")
{
    QByteArray out = QByteArray(head) + QByteArray::number(n) + ';' + QByteArray::number(k) + ';';
    for (const Rec& r : records)
        out += recordText(r) + ';';
    return out;
}

// Every payload's header must match this owner or the list ignores it.
const SignalListOwner kOwner{1, "600000", 5};

// EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning void;
// a failed apply still returns whatever records exist.
std::vector<MinuteSignalRecord> listOf(std::initializer_list<Rec> records)
{
    MinuteSignalList list;
    EXPECT_EQ(list.apply(payload(int(records.size()), 0, records), kOwner), SignalListStatus::Complete);
    return list.records();
}

// A list of 3 arrives as record 0, then records 1 and 2; every other payload is refused without
// touching what was received.
TEST(MinuteSignalListTest, ListArrivesInPayloadsThatFollowOnExactly)
{
    MinuteSignalList list;
    const Rec a{kMon0905, "B", 101, 99, 100.5, 100, 0};
    const Rec b{kMon1030, "BSR", 104, 102, 103.5, 0, 103};
    // Time -1 makes this the forecast bar, checked by isForecast below.
    const Rec c{-1, "", 103.5, 103.5, 103.5, 0, 0};
    EXPECT_EQ(list.apply(payload(3, 0, {a}), kOwner), SignalListStatus::Partial);
    // A gap, an overlap or another length would leave holes or write past the list.
    EXPECT_EQ(list.apply(payload(3, 2, {c}), kOwner), SignalListStatus::Ignored);
    // The length 4 differs from the 3 being received, so it is refused even though index 1 is the
    // next one due.
    EXPECT_EQ(list.apply(payload(4, 1, {b}), kOwner), SignalListStatus::Ignored);
    EXPECT_EQ(list.received(), 1);
    EXPECT_EQ(list.apply(payload(3, 1, {b, c}), kOwner), SignalListStatus::Complete);
    ASSERT_EQ(list.records().size(), 3u);
    EXPECT_EQ(list.records()[1].state, "BSR");
    EXPECT_EQ(list.records()[1].exit, "103.00");
    EXPECT_TRUE(list.records()[2].isForecast());
    // Once complete, only a new list (k = 0) is taken.
    EXPECT_EQ(list.apply(payload(3, 2, {c}), kOwner), SignalListStatus::Ignored);
    // Index 0 starts a new list of one record, dropping the three already held.
    EXPECT_EQ(list.apply(payload(1, 0, {c}), kOwner), SignalListStatus::Complete);
    EXPECT_EQ(list.records().size(), 1u);
}

// Ignored marks a readable reply meant for another owner or out of sequence; Malformed marks one
// that cannot be read or breaks a limit, such as period 61 or n above 100000.
TEST(MinuteSignalListTest, RepliesForAnotherInstrumentOrPeriodOrMalformedChangeNothing)
{
    const Rec a{kMon0905, "B", 101, 99, 100.5, 100, 0};
    struct Case {
        const char* name;
        QByteArray bytes;
        SignalListStatus status;
    };
    const Case cases[] = {
        {"other kind", payload(1, 0, {a}, "2;600000;5;"), SignalListStatus::Ignored},
        {"other code", payload(1, 0, {a}, "1;600001;5;"), SignalListStatus::Ignored},
        {"other period", payload(1, 0, {a}, "1;600000;10;"), SignalListStatus::Ignored},
        {"period out of range", payload(1, 0, {a}, "1;600000;61;"), SignalListStatus::Malformed},
        {"header cut short", "1;600000;5;1", SignalListStatus::Malformed},
        {"n not a number", "1;600000;5;x;0;", SignalListStatus::Malformed},
        {"n above the cap", "1;600000;5;100001;0;", SignalListStatus::Malformed},
        {"first index past n", "1;600000;5;1;1;t1;", SignalListStatus::Ignored},
        {"negative n", "1;600000;5;-1;0;", SignalListStatus::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MinuteSignalList list;
        // Each case starts from a half-received list of 2 so the checks show the reply neither
        // advanced nor reset it.
        ASSERT_EQ(list.apply(payload(2, 0, {a}), kOwner), SignalListStatus::Partial);
        EXPECT_EQ(list.apply(c.bytes, kOwner), c.status);
        EXPECT_EQ(list.received(), 1);
        EXPECT_EQ(list.records().size(), 2u);
    }
}

// n is 1, so the t120 record is never stored. The 16-digit close is dropped and leaves close
// empty, X9 carries an unknown tag, and Hjunk is not a number.
TEST(MinuteSignalListTest, RecordsBeyondTheListAndOverlongItemsAreSkipped)
{
    MinuteSignalList list;
    const QByteArray bytes = "1;600000;5;1;0;t60,SB,N1234567890123456,T12.5,X9,Hjunk;t120,SS;";
    EXPECT_EQ(list.apply(bytes, kOwner), SignalListStatus::Complete);
    ASSERT_EQ(list.records().size(), 1u);
    const MinuteSignalRecord& r = list.records()[0];
    EXPECT_EQ(r.time, 60);
    EXPECT_EQ(r.state, "B");
    EXPECT_TRUE(r.close.isEmpty());
    EXPECT_EQ(r.turning, "12.5");
    // Non-numeric prices read as 0 rather than failing the study.
    EXPECT_EQ(signalPrices(r).high, 0.0);

    // Prices beyond any real one read as 0, so the totals stay finite.
    MinuteSignalList huge;
    // A short opened at turning 1e308 and closed by the forecast bar at -1e308: both read as 0, so
    // the one trade books 0.
    ASSERT_EQ(huge.apply("1;600000;5;2;0;t60,SS,T1e308;t-1,N-1e308;", kOwner), SignalListStatus::Complete);
    const MinuteProfitResult result = computeMinuteProfits(huge.records(), EntryMode::Turning);
    EXPECT_EQ(result.trades, 1);
    EXPECT_EQ(result.total, 0.0);
}

// The worked example: long opened at a turning price of 100, closed by a
// 'B…' state at an exit price of 103.
TEST(MinuteProfitStudyTest, LongFromHundredToHundredThreeUnderEachEntryMode)
{
    // Under every mode the long gains 3. Turning runs 100 to exit 103, centre runs (99+101)/2=100
    // to (102+104)/2=103, and close runs 100.5 to 103.5.
    const auto records = listOf({{kMon0905, "B", 101, 99, 100.5, 100, 0},
                                 {kMon1030, "BSR", 104, 102, 103.5, 0, 103}});
    struct Case {
        EntryMode mode;
        double profit;
    };
    const Case cases[] = {{EntryMode::Turning, 3.0}, {EntryMode::Centre, 3.0}, {EntryMode::Close, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const MinuteProfitResult result = computeMinuteProfits(records, c.mode);
        EXPECT_EQ(result.trades, 1);
        // The opening row closes nothing and, with no trade yet, has no running total at all.
        EXPECT_FALSE(result.cells[0].closedTrade);
        EXPECT_FALSE(result.cells[0].total.has_value());
        EXPECT_TRUE(result.cells[1].closedTrade);
        EXPECT_DOUBLE_EQ(result.cells[1].trade, c.profit);
        EXPECT_DOUBLE_EQ(*result.cells[1].total, c.profit);
    }
    // Two decimals with leading padding, as "  3.00" shows for a total of 3.
    EXPECT_EQ(profitText(computeMinuteProfits(records, EntryMode::Turning).total, 2), "  3.00");

    // Different prices per mode show which price each mode takes.
    const auto spread = listOf({{kMon0905, "S", 12, 10, 10.5, 11.5, 0},
                                {kMon1030, "SBR", 9, 7, 8.5, 0, 9.25}});
    // A short gains entry minus exit: 11.5 - 9.25 = 2.25 by turning and exit prices, 11 - 8 = 3 by
    // centres (12+10)/2 and (9+7)/2, and 10.5 - 8.5 = 2 by closes.
    EXPECT_DOUBLE_EQ(computeMinuteProfits(spread, EntryMode::Turning).total, 11.5 - 9.25);
    EXPECT_DOUBLE_EQ(computeMinuteProfits(spread, EntryMode::Centre).total, 11.0 - 8.0);
    EXPECT_DOUBLE_EQ(computeMinuteProfits(spread, EntryMode::Close).total, 10.5 - 8.5);
}

// All cases use Turning mode. A three-letter close takes the exit price, while two letters and the
// forecast bar take the close. The long cases give 98-100 = -2 and 104-100 = 4, and the short
// gives 100-97 = 3.
TEST(MinuteProfitStudyTest, ClosesPairOnlyWithAnOpenTradeAndKeepItsSide)
{
    struct Case {
        const char* name;
        std::vector<Rec> records;
        int trades;
        double total;
    };
    const Case cases[] = {
        // Two letters close at the close whatever the mode.
        {"two-letter close", {{kMon0905, "B", 0, 0, 0, 100, 0}, {kMon1030, "BL", 0, 0, 98, 0, 50}}, 1, -2},
        // The forecast bar closes a long trade at its close even without a state.
        {"forecast close", {{kMon0905, "B", 0, 0, 0, 100, 0}, {-1, "", 0, 0, 104, 0, 0}}, 1, 4},
        // The side comes from the opening, not from the closing state.
        {"short closed by a B state", {{kMon0905, "S", 0, 0, 0, 100, 0}, {kMon1030, "BP", 0, 0, 97, 0, 0}}, 1, 3},
        // A close with nothing open books no trade, and the next open is not
        // closed by it.
        {"no phantom trade",
         {{kMon0905, "SL", 0, 0, 90, 0, 0}, {kMon1030, "B", 0, 0, 0, 100, 0}, {kTue0915, "BL", 0, 0, 101, 0, 0}},
         1, 1},
        {"close after close", {{kMon0905, "B", 0, 0, 0, 100, 0}, {kMon1030, "BP", 0, 0, 105, 0, 0},
                               {kTue0915, "BL", 0, 0, 80, 0, 0}}, 1, 5},
        // A bar without a state opens nothing.
        {"plain bar", {{kMon0905, "", 0, 0, 0, 100, 0}, {kMon1030, "BP", 0, 0, 105, 0, 0}}, 0, 0},
        // A second opening replaces the first.
        {"reopened", {{kMon0905, "B", 0, 0, 0, 100, 0}, {kMon1030, "S", 0, 0, 0, 102, 0},
                      {-1, "", 0, 0, 101, 0, 0}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MinuteSignalList list;
        // Built by hand because the cases hold vectors while payload takes an initializer list.
        QByteArray bytes = "1;600000;5;" + QByteArray::number(qsizetype(c.records.size())) + ";0;";
        for (const Rec& r : c.records)
            bytes += recordText(r) + ';';
        ASSERT_EQ(list.apply(bytes, kOwner), SignalListStatus::Complete);
        const MinuteProfitResult result = computeMinuteProfits(list.records(), EntryMode::Turning);
        EXPECT_EQ(result.trades, c.trades);
        EXPECT_DOUBLE_EQ(result.total, c.total);
    }
}

// Day and week belong to the opening row, so the forecast close at time -1 counts in the Monday
// opening's day and week. Row 3 gives day -1 but week 2-1=1 and total 1. Row 7 gives day 5, week
// 4+5=9 and total 2-1+4+5=10.
TEST(MinuteProfitStudyTest, DayAndWeekTotalsRestartAtTheNextOpening)
{
    const auto records = listOf({
        {kMon0905, "B", 0, 0, 0, 100, 0},    // 0
        {kMon1030, "BP", 0, 0, 102, 0, 0},   // 1: +2
        {kTue0915, "S", 0, 0, 0, 50, 0},     // 2: new day
        {kSat1000, "SL", 0, 0, 51, 0, 0},    // 3: -1, Saturday
        {kSun0900, "B", 0, 0, 0, 10, 0},     // 4: Sunday opens a new week
        {kSun0900 + 600, "BP", 0, 0, 14, 0, 0}, // 5: +4
        {kMon2_0900, "B", 0, 0, 0, 20, 0},   // 6: same week, new day
        {-1, "", 0, 0, 25, 0, 0},            // 7: +5
    });
    const MinuteProfitResult result = computeMinuteProfits(records, EntryMode::Turning);
    struct Row {
        int i;
        double trade, day, week, total;
    };
    const Row rows[] = {{1, 2, 2, 2, 2}, {3, -1, -1, 1, 1}, {5, 4, 4, 4, 5}, {7, 5, 5, 9, 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.i);
        const ProfitCells& cells = result.cells[std::size_t(r.i)];
        ASSERT_TRUE(cells.closedTrade);
        EXPECT_DOUBLE_EQ(cells.trade, r.trade);
        EXPECT_DOUBLE_EQ(cells.day, r.day);
        EXPECT_DOUBLE_EQ(cells.week, r.week);
        EXPECT_DOUBLE_EQ(*cells.total, r.total);
    }
    // Rows without a trade carry the overall total.
    EXPECT_DOUBLE_EQ(*result.cells[4].total, 1);
    EXPECT_EQ(result.trades, 4);

    // One point per closed trade, four here, in the order the trades closed.
    const std::vector<ProfitChartPoint> points = closedTradePoints(records, result);
    ASSERT_EQ(points.size(), 4u);
    // Weeks start at trade 0 and at trade 2, the first trade after the Sunday opening. Totals mark
    // each week's end, 2 and 4 trades in, with the running totals 1 and 10, drawn at different
    // heights.
    const ProfitWeekMarks marks = profitWeekMarks(points);
    ASSERT_EQ(marks.weeks.size(), 2u);
    EXPECT_EQ(marks.weeks[0].trade, 0);
    EXPECT_EQ(marks.weeks[0].date, "12/07");
    EXPECT_EQ(marks.weeks[1].trade, 2);
    EXPECT_EQ(marks.weeks[1].date, "12/13");
    ASSERT_EQ(marks.totals.size(), 2u);
    EXPECT_EQ(marks.totals[0].trade, 2);
    EXPECT_DOUBLE_EQ(marks.totals[0].total, 1);
    EXPECT_EQ(marks.totals[1].trade, 4);
    EXPECT_DOUBLE_EQ(marks.totals[1].total, 10);
    EXPECT_NE(marks.totals[0].level, marks.totals[1].level);
}

// Texts use 2 decimals. An opening shows its turning price and a three-letter close its exit
// price. The centre is the midpoint, (104+102.5)/2 = 103.25, with a leading space. The forecast
// row shows dashes in place of date and time.
TEST(MinuteProfitStudyTest, RowTextsShowEachDateOnceOnItsOldestRow)
{
    const auto records = listOf({{kMon0905, "B", 101, 99, 100.5, 100, 0},
                                 {kMon1030, "BSR", 104, 102.5, 103.5, 0, 103},
                                 {kTue0915, "SP", 0, 0, 0, 0, 0},
                                 {-1, "", 1, 1, 1, 0, 0}});
    std::vector<SignalRowTexts> rows;
    for (const MinuteSignalRecord& r : records)
        rows.push_back(signalRowTexts(r, 2));
    EXPECT_EQ(rows[0].date, "26/12/07周1");
    EXPECT_EQ(rows[0].time, " 9:05");
    EXPECT_EQ(rows[0].state, "多");
    EXPECT_EQ(rows[0].price, "100.00");
    EXPECT_EQ(rows[0].centre, " 100.00");
    EXPECT_EQ(rows[1].state, "多平");
    EXPECT_EQ(rows[1].price, "103.00");
    EXPECT_EQ(rows[1].centre, " 103.25");
    EXPECT_EQ(rows[2].state, "空平");
    EXPECT_EQ(rows[2].date, "26/12/08周2");
    EXPECT_EQ(rows[3].date, "--/--");
    EXPECT_EQ(rows[3].time, "--:--");
    EXPECT_EQ(rows[3].state, "  ");
    // The date shows on the first row of each day and on the forecast row; row 1 shares row 0's
    // day, so it shows none.
    EXPECT_TRUE(showsDate(records, 0));
    EXPECT_FALSE(showsDate(records, 1));
    EXPECT_TRUE(showsDate(records, 2));
    EXPECT_TRUE(showsDate(records, 3));
}

// The first slot holds the same values in every mode, and only the second slot changes with the
// mode. All gives 4 slots and each single mode gives 2.
TEST(MinuteProfitChartTest, ChartModesPickTheirSlots)
{
    const std::vector<ProfitChartPoint> points{{kMon1030, 2, 2, 2, 2}, {kTue0915, 1, -1, -1, 1}};
    struct Case {
        ProfitChartMode mode;
        std::vector<double> second;
        int slots;
    };
    const Case cases[] = {{ProfitChartMode::All, {2, -1}, 4},
                          {ProfitChartMode::Trade, {2, -1}, 2},
                          {ProfitChartMode::Day, {2, -1}, 2},
                          {ProfitChartMode::Week, {2, 1}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const auto slots = profitChartSlots(points, c.mode);
        ASSERT_EQ(int(slots.size()), c.slots);
        EXPECT_EQ(slots[0].values, (std::vector<double>{2, 1}));
        EXPECT_EQ(slots[1].values, c.second);
    }
    // With no points there are no week totals.
    EXPECT_TRUE(profitWeekMarks({}).totals.empty());
    // A trade closed by the forecast bar (time -1) starts no week.
    const std::vector<ProfitChartPoint> withForecast{{kMon1030, 2, 2, 2, 2}, {-1, 3, 1, 1, 3}};
    EXPECT_EQ(profitWeekMarks(withForecast).weeks.size(), 1u);
    // The left edge of column 3 of 4 across 100 is 3*100/4 = 75, and a count of 0 gives 0 rather
    // than a division by zero.
    EXPECT_EQ(tradeColumnLeft(1, 0, 100), 0);
    EXPECT_EQ(tradeColumnLeft(3, 4, 100), 75);
}

} // namespace
} // namespace qdx
