// The text forms of day bars: letters (full load and update), tagged items
// (full load, older page, latest bars) and comma fields (older page).
#include "core/bars/day_comma_form.h"
#include "core/bars/day_letter_form.h"
#include "core/bars/day_tagged_form.h"

#include "bars_day_test_support.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::day_test;

namespace {

// Letter and tagged headers match it by kind 1 and raw code "600000"; the comma form compares only
// the raw code.
const STOCK_NAME kShown = stock("1600000", "600000", 1, 1);

// The context keeps a pointer to shown, so shown must outlive it, which kShown does. The region
// picks the label's code page: China gives GB2312 text and Taiwan gives Big5, as the label checks
// show.
SeriesContext contextFor(const STOCK_NAME& shown, Region region = Region::China)
{
    SeriesContext context;
    context.region = region;
    context.shown = &shown;
    return context;
}

// n days after midnight of 2024-01-01; bar i of seriesOf sits at day(i).
int32_t day(int n) { return dayTime(2024, 1, 1) + n * 86400; }

// The fields are kind, raw code, 2 (paired with the "%.2f" format), total bars on a full load,
// index of the first bar, and bar count; a header of total 100 and first 99 puts its one bar at
// index 99 of 100.
QByteArray letterHeader(int total, int first, int n)
{
    return "1,600000,2," + QByteArray::number(total) + ',' + QByteArray::number(first) + ',' + QByteArray::number(n);
}

// Tagged headers carry only the bar count after the same first three fields.
QByteArray taggedHeader(int n) { return "1,600000,2," + QByteArray::number(n); }

// The 17 comma fields of one bar with the given close.
QByteArray commaFields(double close)
{
    // Field order: open, high, low, close, volume, refPrice, decision, navigation, state, retail,
    // midHolder, largeHolder, mainForce, invEnergy, invAverage, invTrend, mainRatio. Unlike the
    // letter and tagged items, these are plain values, not offsets.
    return "10.5,11.25,10," + QByteArray::number(close) + ",1200,10.8,10.6,10.7,B,1,-2,3,-4,0.5,0.25,-0.75,12.5";
}

} // namespace

// The first visible bar is total minus 80, never below 0: 100 gives 20, 81 gives 1, and 80 and 50
// give 0. The series is sized to total, while only the two sent bars are filled, at indexes 0 and
// 1.
TEST(ChartsDayLetterForm, FullLoadShowsTheLastEightyBars)
{
    struct Case { int total; int firstVisible; };
    for (const Case c : {Case{100, 20}, Case{50, 0}, Case{80, 0}, Case{81, 1}}) {
        SCOPED_TRACE(c.total);
        DaySeries series;
        const QByteArray payload =
            textForm(kDayLetterFull, letterHeader(c.total, 0, 2), {{day(0), "N1000"}, {day(1), "N1010"}});
        const BarFormResult r = applyDayLetterForm(series, payload, contextFor(kShown));
        EXPECT_EQ(r.status, BarFormStatus::Applied);
        EXPECT_EQ(series.count(), c.total);
        EXPECT_EQ(series.header.firstVisible, c.firstVisible);
        EXPECT_EQ(r.barsApplied, 2);
        EXPECT_TRUE(r.redraw && r.cursorToLatest && r.resetZoom);
        EXPECT_EQ(series[1].close, 10.10);
        EXPECT_EQ(series.header.stock, kShown);
        EXPECT_EQ(series.header.priceFormat(), "%.2f");
    }
}

// N sets the close K from hundredths (N1050 is 10.50), and O, H, L, Q and R are subtracted from
// it. O20 gives 10.30, H-30 gives 10.80, and Q10 gives decision 10.40, so closeMinusDecision is
// 0.10. The header puts the one bar at index 1 of 3.
TEST(ChartsDayLetterForm, ItemsAreOffsetsFromTheClose)
{
    struct Case {
        const char* items;
        double close, open, high, low, decision, navigation, closeMinusDecision;
        const char* state;
        int32_t volume;
    };
    const Case cases[] = {
        // Every letter, prices as K - v.
        {"N1050,O20,H-30,L40,Q10,R5,SB,UH,V1234", 10.50, 10.30, 10.80, 10.10, 10.40, 10.45, 0.10, "BH", 1234},
        // 'O' came before 'N': not used.
        {"O1000,N1050,H990", 10.50, 0, 0.60, 0, 0, 0, 0, "", 0},
        // A reference that is not positive stops every other item.
        {"N0,O10,SB,V5", 0, 0, 0, 0, 0, 0, 0, "", 0},
        // Unknown letters and empty items are skipped; a second 'N' moves the reference.
        {"N1000,Z9,,N2000,O500", 20.00, 15.00, 0, 0, 0, 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        DaySeries series;
        const BarFormResult r =
            applyDayLetterForm(series, textForm(kDayLetterFull, letterHeader(3, 1, 1), {{day(0), c.items}}),
                               contextFor(kShown));
        ASSERT_EQ(r.status, BarFormStatus::Applied);
        const K_DAY_BAR& bar = series[1];
        EXPECT_DOUBLE_EQ(bar.close, c.close);
        EXPECT_DOUBLE_EQ(bar.open, c.open);
        EXPECT_DOUBLE_EQ(bar.high, c.high);
        EXPECT_DOUBLE_EQ(bar.low, c.low);
        EXPECT_DOUBLE_EQ(bar.decision, c.decision);
        EXPECT_DOUBLE_EQ(bar.navigation, c.navigation);
        EXPECT_NEAR(bar.closeMinusDecision, c.closeMinusDecision, 1e-12);
        EXPECT_EQ(state(bar), c.state);
        EXPECT_EQ(bar.volume, c.volume);
        EXPECT_EQ(bar.time, day(0));
        EXPECT_EQ(label(bar), gb("2024/01/01(一)").toStdString());
    }
}

// Starting from days 0 to 2 plus the placeholder at index 3, a bar for day 2 at first 2 replaces
// index 2 and the count stays 4. A bar for day 3 at first 3 grows the series to 5 with day 3 at
// index 4. An update asks only for a redraw and leaves the view alone.
TEST(ChartsDayLetterForm, UpdateAppendsANewerDayAndOverwritesTheSameDay)
{
    DaySeries series = seriesOf(kShown, 3);
    series.header.firstVisible = 1;
    // Index 2 holds day 2: the same day is overwritten, the next grows the series at its end.
    const QByteArray payload =
        textForm(kDayLetterUpdate, letterHeader(0, 2, 1), {{day(2), "N1500"}});
    BarFormResult r = applyDayLetterForm(series, payload, contextFor(kShown));
    EXPECT_EQ(r.status, BarFormStatus::Applied);
    EXPECT_TRUE(r.redraw);
    EXPECT_FALSE(r.cursorToLatest || r.resetZoom);
    EXPECT_EQ(series.count(), 4);
    EXPECT_EQ(series[2].close, 15.0);
    EXPECT_EQ(series.header.firstVisible, 1);

    r = applyDayLetterForm(series, textForm(kDayLetterUpdate, letterHeader(0, 3, 1), {{day(3), "N1600"}}),
                           contextFor(kShown));
    EXPECT_EQ(r.barsApplied, 1);
    EXPECT_EQ(series.count(), 5);
    EXPECT_EQ(series[4].time, day(3));
}

// Total 4 sizes the series even though the third bar has no ';'. The two complete bars are kept,
// the result is Partial, and index 2 stays zero.
TEST(ChartsDayLetterForm, EndingEarlyKeepsTheBarsSoFar)
{
    DaySeries series;
    QByteArray payload = textForm(kDayLetterFull, letterHeader(4, 0, 4), {{day(0), "N1000"}, {day(1), "N1100"}});
    payload += ByteWriter().i32(day(2)).text("N1200");   // no ';'
    const BarFormResult r = applyDayLetterForm(series, payload, contextFor(kShown));
    EXPECT_EQ(r.status, BarFormStatus::Partial);
    EXPECT_EQ(r.barsApplied, 2);
    EXPECT_EQ(series.count(), 4);
    EXPECT_EQ(series[1].close, 11.0);
    EXPECT_EQ(series[2].time, 0);
}

// Unlike the letter form, the tagged full load sizes the series to the bars that came: the header
// says 6, two complete bars arrive, so the count is 2.
TEST(ChartsDayTaggedForm, FullLoadEndingEarlyKeepsOnlyTheBarsThatCame)
{
    DaySeries series;
    QByteArray payload = textForm(kDayTaggedFull, taggedHeader(6), {{day(0), "N1000"}, {day(1), "N1100"}});
    payload += ByteWriter().i32(day(2)).text("N1200");   // no ';'
    const BarFormResult r = applyDayTaggedForm(series, payload, contextFor(kShown));
    EXPECT_EQ(r.status, BarFormStatus::Partial);
    EXPECT_EQ(r.barsApplied, 2);
    // No zero bars for the four that never came.
    EXPECT_EQ(series.count(), 2);
    EXPECT_EQ(series[1].close, 11.0);
}

// The Ignored cases are kind 2, raw code 600001, the prefix 60000 and an empty code, followed by a
// context with no shown stock. The series keeps its initial bar count.
TEST(ChartsDayLetterForm, OtherInstrumentsAreIgnored)
{
    for (const char* header : {"2,600000,2,5,0,0", "1,600001,2,5,0,0", "1,60000,2,5,0,0", "1,,2,5,0,0"}) {
        SCOPED_TRACE(header);
        DaySeries series;
        EXPECT_EQ(applyDayLetterForm(series, textForm(kDayLetterFull, header, {}), contextFor(kShown)).status,
                  BarFormStatus::Ignored);
        EXPECT_EQ(series.count(), DaySeries::kInitialBars);
    }
    DaySeries series;
    EXPECT_EQ(applyDayLetterForm(series, textForm(kDayLetterFull, letterHeader(5, 0, 0), {}), SeriesContext{}).status,
              BarFormStatus::Ignored);
}

// Worked values with close N2000 = 20.00: O10 gives open 19.90, H-20 high 20.20, L30 low 19.70, A5
// navigation 19.95, B6 direction 19.94, D7 decision 19.93, E8 invEnergy 19.92, F9 invAverage
// 19.91, G-10 invTrend 20.10 and T11 refPrice 19.89. P, S, V, W, X, Y and Z are plain values and
// may come before N.
TEST(ChartsDayTaggedForm, FullLoadReadsEveryItem)
{
    DaySeries series;
    // These are set beforehand to show that a full load resets the profit figures and the first
    // visible bar to 0.
    series.profitAmount = 7;
    series.profitRate = 3;
    series.header.firstVisible = 9;
    const QByteArray items = "P12.5,SLBB,V100,W-1,X2,Y-3,Z4,N2000,O10,H-20,L30,A5,B6,D7,E8,F9,G-10,T11";
    const BarFormResult r = applyDayTaggedForm(
        series, textForm(kDayTaggedFull, taggedHeader(2), {{day(0), items}, {0, "N2100,D-100"}}),
        contextFor(kShown));
    EXPECT_EQ(r.status, BarFormStatus::Applied);
    EXPECT_TRUE(r.resetZoom);
    // A full load asks for a zoom reset but not a redraw.
    EXPECT_FALSE(r.redraw);
    EXPECT_EQ(series.count(), 2);
    EXPECT_EQ(series.header.firstVisible, 0);
    EXPECT_EQ(series.profitAmount, 0);
    EXPECT_EQ(series.profitRate, 0);

    const K_DAY_BAR& bar = series[0];
    EXPECT_EQ(bar.mainRatio, 12.5);
    EXPECT_EQ(state(bar), "LBB");
    EXPECT_EQ(bar.volume, 100);
    EXPECT_EQ(bar.retail, -1);
    EXPECT_EQ(bar.midHolder, 2);
    EXPECT_EQ(bar.largeHolder, -3);
    EXPECT_EQ(bar.mainForce, 4);
    EXPECT_DOUBLE_EQ(bar.close, 20.00);
    EXPECT_DOUBLE_EQ(bar.open, 19.90);
    EXPECT_DOUBLE_EQ(bar.high, 20.20);
    EXPECT_DOUBLE_EQ(bar.low, 19.70);
    EXPECT_DOUBLE_EQ(bar.navigation, 19.95);
    EXPECT_DOUBLE_EQ(bar.direction, 19.94);
    EXPECT_DOUBLE_EQ(bar.decision, 19.93);
    EXPECT_NEAR(bar.closeMinusDecision, 0.07, 1e-12);
    EXPECT_DOUBLE_EQ(bar.invEnergy, 19.92);
    EXPECT_DOUBLE_EQ(bar.invAverage, 19.91);
    EXPECT_DOUBLE_EQ(bar.invTrend, 20.10);
    EXPECT_DOUBLE_EQ(bar.refPrice, 19.89);
    EXPECT_EQ(label(bar), gb("2024/01/01(一)").toStdString());
    // The placeholder: tomorrow's decision, and the today/tomorrow label.
    EXPECT_DOUBLE_EQ(series[1].decision, 22.00);
    EXPECT_EQ(label(series[1]), gb("今日/明日 ").toStdString());
}

// Items before N cannot be priced, so O10 and D5 are dropped while S is kept; with N1000, H5 gives
// a high of 9.95. The state is cut to seven characters with the last byte left '\0', and the
// Taiwan region gives a Big5 label.
TEST(ChartsDayTaggedForm, PricesNeedAReferenceAndStateIsCut)
{
    DaySeries series;
    const BarFormResult r = applyDayTaggedForm(
        series, textForm(kDayTaggedFull, taggedHeader(1), {{day(0), "O10,D5,SABCDEFGHIJ,N1000,H5"}}),
        contextFor(kShown, Region::Taiwan));
    ASSERT_EQ(r.status, BarFormStatus::Applied);
    EXPECT_EQ(series[0].open, 0);
    EXPECT_EQ(series[0].decision, 0);
    EXPECT_EQ(series[0].closeMinusDecision, 0);
    EXPECT_DOUBLE_EQ(series[0].high, 9.95);
    EXPECT_EQ(state(series[0]), "ABCDEFG");
    EXPECT_EQ(series[0].state.back(), '\0');
    EXPECT_EQ(label(series[0]), big5("2024/01/01(一)").toStdString());
}

// With days 0 to 2 plus the placeholder, a newer day 3 is inserted before the placeholder (count
// 5), while day 2 again overwrites index 2 (count 4). The placeholder's N3100 and D-50 give a
// decision of 31.00 + 0.50.
TEST(ChartsDayTaggedForm, LatestBarsInsertANewDayOrOverwriteTheSameDay)
{
    struct Case {
        const char* what;
        int32_t time;
        std::vector<int32_t> times;
    };
    const Case cases[] = {
        {"new day", day(3), {day(0), day(1), day(2), day(3), 0}},
        {"same day", day(2), {day(0), day(1), day(2), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DaySeries series = seriesOf(kShown, 3);
        const BarFormResult r = applyDayTaggedForm(
            series, textForm(kDayTaggedLatest, taggedHeader(2), {{c.time, "N3000"}, {0, "N3100,D-50"}}),
            contextFor(kShown));
        EXPECT_EQ(r.status, BarFormStatus::Applied);
        EXPECT_TRUE(r.redraw);
        EXPECT_EQ(timesOf(series), c.times);
        // The old latest day kept its index; the new values sit before the placeholder.
        EXPECT_EQ(series[1].close, 11);
        EXPECT_EQ(series[series.count() - 2].close, 30);
        EXPECT_DOUBLE_EQ(series[series.count() - 1].decision, 31.5);
        EXPECT_EQ(series.codes().size(), std::size_t(series.count()));
    }
}

// Ten days plus the placeholder make 11 bars. Only bars older than the first stored day are taken,
// so a page at day 0 or day 5 is Ignored. firstVisible moves by the prepended count (7 to 10, 2 to
// 4), but at 0 three new bars leave it at 0 and ask for a redraw instead.
TEST(ChartsDayTaggedForm, OlderPagePrependsOnceAndMovesTheView)
{
    struct Case {
        const char* what;
        QByteArray payload;
        BarFormStatus status;
        int prepended;
        int firstVisibleBefore, firstVisibleAfter;
        bool redraw;
        std::vector<int32_t> front;   // the first bars afterwards
    };
    const QByteArray older = textForm(kDayTaggedOlder, taggedHeader(3),
                                      {{day(-3), "N700"}, {day(-2), "N800"}, {day(-1), "N900"}});
    QByteArray truncated = textForm(kDayTaggedOlder, taggedHeader(3), {{day(-3), "N700"}, {day(-2), "N800"}});
    // day(-1) has no ';', so the page is Partial with two bars.
    truncated += ByteWriter().i32(day(-1)).text("N9");
    const Case cases[] = {
        {"view at bar 0", older, BarFormStatus::Applied, 3, 0, 0, true, {day(-3), day(-2), day(-1), day(0)}},
        {"view further on", older, BarFormStatus::Applied, 3, 7, 10, false, {day(-3), day(-2), day(-1), day(0)}},
        {"not older", textForm(kDayTaggedOlder, taggedHeader(1), {{day(0), "N700"}}), BarFormStatus::Ignored, 0, 2,
         2, false, {day(0), day(1)}},
        {"newer", textForm(kDayTaggedOlder, taggedHeader(1), {{day(5), "N700"}}), BarFormStatus::Ignored, 0, 2, 2,
         false, {day(0), day(1)}},
        // No zero bar between the new and the old days.
        {"truncated", truncated, BarFormStatus::Partial, 2, 2, 4, false, {day(-3), day(-2), day(0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DaySeries series = seriesOf(kShown, 10, c.firstVisibleBefore);
        const BarFormResult r = applyDayTaggedForm(series, c.payload, contextFor(kShown));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.barsApplied, c.prepended);
        EXPECT_EQ(series.count(), 11 + c.prepended);
        EXPECT_EQ(series.header.firstVisible, c.firstVisibleAfter);
        EXPECT_EQ(r.redraw, c.redraw);
        EXPECT_EQ(r.keepCursorDistance, c.prepended > 0);
        const std::vector<int32_t> times = timesOf(series);
        EXPECT_EQ(std::vector<int32_t>(times.begin(), times.begin() + qsizetype(c.front.size())), c.front);
    }
}

// From view 0, eight prepended bars set firstVisible to 3, so the newest five of them are what
// shows; three bars leave it at 0 instead.
TEST(ChartsDayTaggedForm, ManyOlderBarsOpenOnTheLastFive)
{
    std::vector<TextBar> bars;
    for (int i = 0; i < 8; ++i)
        bars.push_back({day(i - 8), "N100"});
    DaySeries series = seriesOf(kShown, 4);
    const BarFormResult r = applyDayTaggedForm(series, textForm(kDayTaggedOlder, taggedHeader(8), bars),
                                               contextFor(kShown));
    EXPECT_EQ(r.barsApplied, 8);
    EXPECT_EQ(series.header.firstVisible, 3);
    EXPECT_TRUE(r.redraw);
}

// On success the bars are ordered day(-3) at 0, day(-1) at 1, then the old day 0, and firstVisible
// moves from 4 by the 2 stored bars to 6. closeMinusDecision is 10.25 - 10.6 = -0.35.
TEST(ChartsDayCommaForm, OlderPageOfSeventeenFields)
{
    DaySeries series = seriesOf(kShown, 5, 4);
    // Bar 2 lacks the last field and is not stored; the kind is not compared.
    const QByteArray payload = textForm(
        kDayCommaOlder, "99,600000,3",
        {{day(-3), commaFields(10.25)}, {day(-2), "1,2,3,4,5,6,7,8,S,1,2,3,4,5,6,7"}, {day(-1), commaFields(10.75)}});
    const BarFormResult r = applyDayCommaForm(series, payload, contextFor(kShown, Region::Taiwan));
    EXPECT_EQ(r.status, BarFormStatus::Applied);
    EXPECT_EQ(r.barsApplied, 2);
    EXPECT_EQ(timesOf(series).front(), day(-3));
    EXPECT_EQ(series[1].time, day(-1));
    EXPECT_EQ(series[2].time, day(0));
    EXPECT_EQ(series.header.firstVisible, 6);
    EXPECT_TRUE(r.keepCursorDistance);

    const K_DAY_BAR& bar = series[0];
    EXPECT_EQ(bar.open, 10.5);
    EXPECT_EQ(bar.high, 11.25);
    EXPECT_EQ(bar.low, 10);
    EXPECT_EQ(bar.close, 10.25);
    EXPECT_EQ(bar.volume, 1200);
    EXPECT_EQ(bar.refPrice, 10.8);
    EXPECT_EQ(bar.decision, 10.6);
    EXPECT_NEAR(bar.closeMinusDecision, -0.35, 1e-12);
    EXPECT_EQ(bar.navigation, 10.7);
    EXPECT_EQ(state(bar), "B");
    EXPECT_EQ(bar.retail, 1);
    EXPECT_EQ(bar.midHolder, -2);
    EXPECT_EQ(bar.largeHolder, 3);
    EXPECT_EQ(bar.mainForce, -4);
    EXPECT_EQ(bar.invEnergy, 0.5);
    EXPECT_EQ(bar.invAverage, 0.25);
    EXPECT_EQ(bar.invTrend, -0.75);
    EXPECT_EQ(bar.mainRatio, 12.5);
    EXPECT_EQ(label(bar), big5("2023/12/29(五)").toStdString());
}

// A page is accepted only when its bars are older than the first stored one, so replaying it is
// Ignored and changes nothing.
TEST(ChartsDayCommaForm, RepeatedOrTruncatedPages)
{
    DaySeries series = seriesOf(kShown, 5);
    const QByteArray page = textForm(kDayCommaOlder, "1,600000,1", {{day(-1), commaFields(9)}});
    EXPECT_EQ(applyDayCommaForm(series, page, contextFor(kShown)).status, BarFormStatus::Applied);
    const QByteArray before = snapshot(series);
    // The same page again is not older than the first stored bar.
    EXPECT_EQ(applyDayCommaForm(series, page, contextFor(kShown)).status, BarFormStatus::Ignored);
    EXPECT_EQ(snapshot(series), before);

    // day(-2) has no ';', so the result is Partial with only day(-3) stored, placed before the
    // earlier day(-1).
    QByteArray truncated = textForm(kDayCommaOlder, "1,600000,2", {{day(-3), commaFields(8)}});
    truncated += ByteWriter().i32(day(-2)).text(commaFields(8.5));   // no ';'
    const BarFormResult r = applyDayCommaForm(series, truncated, contextFor(kShown));
    EXPECT_EQ(r.status, BarFormStatus::Partial);
    EXPECT_EQ(r.barsApplied, 1);
    EXPECT_EQ(series[0].time, day(-3));
    EXPECT_EQ(series[1].time, day(-1));

    EXPECT_EQ(applyDayCommaForm(series, textForm(kDayCommaOlder, "1,600001,1", {{day(-9), commaFields(1)}}),
                                contextFor(kShown)).status,
              BarFormStatus::Ignored);
}
