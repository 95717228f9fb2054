// The minute payload forms: a full load replaces the series, a live tail
// moves the last bars on by minute, a signal list adds texts and inventory
// values. Anything malformed leaves the series exactly as it was.
#include "core/bars/minute_forms.h"
#include "bars_minute_test_support.h"
#include "core/text/code_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qdx;
using namespace qdx::minute_test;

namespace {

// Every payload and series here uses this period; payloads built with 5 must be ignored.
constexpr int kPeriod = 10;

// Each helper applies one payload form to the fixture's series with world.context, which holds the
// table and the instrument shown; the series starts with the default bars of period 10.
class MinuteFormsTest : public ::testing::Test {
protected:
    BarFormResult full(const QByteArray& payload) { return applyMinuteFull(series, payload, world.context); }
    BarFormResult tail(const QByteArray& payload) { return applyMinuteTail(series, payload, world.context); }
    BarFormResult signals(const QByteArray& payload)
    {
        return applyMinuteSignals(series, payload, world.context);
    }

    // Minutes 0..3 and the forecast bar, each bar's close telling its minute.
    void loadFiveBars()
    {
        // The closes 100..103 mark minutes 0..3 and the forecast bar has close 200, so tail tests
        // can see which bar moved where.
        FullBar bars[5];
        for (int k = 0; k < 4; ++k) {
            bars[k].time = minute(k);
            bars[k].close = 100 + k;
        }
        bars[4].time = kForecastTime;
        bars[4].close = 200;
        ASSERT_EQ(full(fullPayload("2330", kPeriod, 2, {bars[0], bars[1], bars[2], bars[3], bars[4]})).status,
                  BarFormStatus::Applied);
        // Later tail tests rely on exactly five slots: four minute bars and the forecast in slot
        // 4.
        ASSERT_EQ(series.count(), 5);
    }

    MinuteWorld world;
    MinuteSeries series{kPeriod};
};

// This is the label a full load gives minute k with '/' in the China region; tail tests use it to
// check that labels move with their bars.
QByteArray label(int k) { return minuteTimeLabel(minute(k), '/', Region::China); }

} // namespace

TEST_F(MinuteFormsTest, ANewSeriesHoldsFortyZeroBars)
{
    // A new series holds 40 zero bars, not an empty list.
    EXPECT_EQ(series.count(), 40);
    EXPECT_EQ(series[39].close, 0);
}

TEST_F(MinuteFormsTest, FullLoadStoresBarsLabelsAndTheExactStockRecord)
{
    FullBar early;
    early.time = 5;   // inside the first day: no label
    FullBar forecast;
    forecast.time = kForecastTime;
    FullBar bar;
    bar.energies = {-1, 2, -3, 4, 5, -6, 7, -8};
    // The three bars are stored in payload order: the default bar, the early bar, then the
    // forecast bar.
    const auto r = full(fullPayload("2330", kPeriod, 2, {bar, early, forecast}));
    EXPECT_EQ(r.status, BarFormStatus::Applied);
    EXPECT_EQ(r.barsApplied, 3);
    // A full load returns Applied without asking for a redraw.
    EXPECT_FALSE(r.redraw);

    ASSERT_EQ(series.count(), 3);
    // "2330" itself, not "23301" that a prefix lookup finds first.
    EXPECT_EQ(series.header.stock.codeBytes(), QByteArrayView("2330"));
    EXPECT_EQ(series.header.decimals, 2);
    EXPECT_EQ(series.header.priceFormat(), QByteArray("%.2f"));
    EXPECT_EQ(series.header.firstVisible, 0);

    // FullBar's defaults give these values. closeMinusDecision is close minus decision, 10.5 -
    // 10.25 = 0.25. The eight energies go in order to retail (index 0), main force (index 3),
    // inventory retail (index 4) and inventory main (index 7).
    const K_MIN_BAR& b = series[0];
    EXPECT_EQ(text(b.timeText), QByteArray("2024/03/05 09:31"));
    EXPECT_EQ(b.time, minute(0));
    EXPECT_EQ(b.open, 10);
    EXPECT_EQ(b.close, 10.5);
    EXPECT_EQ(b.decision, 10.25);
    EXPECT_EQ(b.navigation, 10.1);
    EXPECT_DOUBLE_EQ(b.closeMinusDecision, 0.25);
    EXPECT_EQ(text(b.valueText), QByteArray("v"));
    EXPECT_EQ(text(b.state), QByteArray("B"));
    EXPECT_EQ(b.retail, -1);
    EXPECT_EQ(b.mainForce, 4);
    EXPECT_EQ(b.invRetail, 5);
    EXPECT_EQ(b.invMain, -8);
    EXPECT_EQ(text(series[1].timeText), QByteArray());
    // For China, the forecast slot's label is the GB2312 form of the forecast text.
    EXPECT_EQ(text(series[2].timeText), encodeCodePage(QStringLiteral("  ----预测----  "), CodePage::Gb2312));
}

TEST_F(MinuteFormsTest, LabelsFollowTheRegionAndTheSeparator)
{
    // Times are counted in seconds from the epoch with no zone shift: 86400 is 1970/01/02 00:00.
    // 951782400 is 2000/02/29 00:00, and adding 23h59m keeps it on the leap day.
    EXPECT_EQ(minuteTimeLabel(minute(0), '-', Region::Taiwan), QByteArray("2024-03-05 09:31"));
    EXPECT_EQ(minuteTimeLabel(951782400 + 23 * 3600 + 59 * 60, '/', Region::China),
              QByteArray("2000/02/29 23:59"));   // a leap day
    EXPECT_EQ(minuteTimeLabel(86400, '/', Region::China), QByteArray("1970/01/02 00:00"));
    // Anything before 86400, negative values included, gives an empty label.
    EXPECT_EQ(minuteTimeLabel(86399, '/', Region::China), QByteArray());
    EXPECT_EQ(minuteTimeLabel(-2, '/', Region::China), QByteArray());
    // Taiwan uses the traditional-character text in Big5 where China uses GB2312.
    EXPECT_EQ(minuteTimeLabel(kForecastTime, '/', Region::Taiwan),
              encodeCodePage(QStringLiteral("  ----預測----  "), CodePage::Big5));
}

TEST_F(MinuteFormsTest, FullLoadShowsTheLastSixtyOneBars)
{
    struct Case { int n; int firstVisible; };
    // The first visible index is max(0, n - 61): 62 bars give 1 and 100 bars give 39.
    const Case cases[] = {{0, 0}, {1, 0}, {61, 0}, {62, 1}, {100, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        QByteArray payload = fullHeader("2330", kPeriod, 2, uint16_t(c.n));
        for (int i = 0; i < c.n; ++i)
            payload += fullBarBytes(FullBar{});
        EXPECT_EQ(full(payload).status, BarFormStatus::Applied);
        // Zero bars still leave one bar in the series, so the count is max(n, 1).
        EXPECT_EQ(series.count(), std::max(c.n, 1));
        EXPECT_EQ(series.header.firstVisible, c.firstVisible);
    }
}

TEST_F(MinuteFormsTest, FullLoadThatEndsEarlyKeepsTheBarsBeforeTheEnd)
{
    FullBar a, b, c;
    b.close = 20;
    // The payload announces 5 bars but carries 3, and chopping 3 bytes cuts into the third one.
    QByteArray payload = fullPayload("2330", kPeriod, 2, {a, b, c}, 5);
    payload.chop(3);   // inside c's state field
    const auto r = full(payload);
    // The two whole bars are kept, and the result is Partial rather than Malformed.
    EXPECT_EQ(r.status, BarFormStatus::Partial);
    EXPECT_EQ(r.barsApplied, 2);
    // No zero bars for the three that never came, so the view starts on data.
    ASSERT_EQ(series.count(), 2);
    EXPECT_EQ(series[1].close, 20);
    EXPECT_EQ(series.header.firstVisible, 0);
}

TEST_F(MinuteFormsTest, PayloadsForAnotherInstrumentOrPeriodAreIgnored)
{
    loadFiveBars();
    const QByteArray before = snapshot(series);
    // "9999" is not in the table, so a payload naming it finds no record.
    STOCK_NAME unknown = market_test::record("9999");
    struct Case { const char* what; QByteArray payload; const STOCK_NAME* shown; };
    const Case cases[] = {
        {"other code", fullPayload("23301", kPeriod, 2, {FullBar{}}), &world.shown},
        {"other period", fullPayload("2330", 5, 2, {FullBar{}}), &world.shown},
        {"not in the table", fullPayload("9999", kPeriod, 2, {FullBar{}}), &unknown},
        {"nothing shown", fullPayload("2330", kPeriod, 2, {FullBar{}}), nullptr},
        {"tail, other code", tailPayload("23301", kPeriod, {TailBar{}, TailBar{}}), &world.shown},
        {"tail, other period", tailPayload("2330", 5, {TailBar{}, TailBar{}}), &world.shown},
        {"signals, other period", signalPayload("2330", 5, 1, "x,1,2,3"), &world.shown},
        {"signals, n over the count", signalPayload("2330", kPeriod, 6, "x,1,2,3"), &world.shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The context is copied per case, so changing which instrument is shown never touches
        // world.context.
        SeriesContext context = world.context;
        context.shown = c.shown;
        // Each payload is fed as all three forms; none may apply, whichever form its bytes were
        // built for.
        for (const MinuteForm form : {MinuteForm::Full, MinuteForm::LiveTail, MinuteForm::SignalList}) {
            const auto r = applyMinuteForm(form, series, c.payload, context);
            EXPECT_NE(r.status, BarFormStatus::Applied);
        }
        EXPECT_EQ(snapshot(series), before);
    }
}

TEST_F(MinuteFormsTest, UpdatesApplyOnlyToTheSeriesOfTheirOwnInstrument)
{
    // The window already shows "2330" while its series is still empty, or
    // still holds "23301": a tail or signal list for "2330" must wait for
    // the full load of "2330" instead of landing on other bars.
    TailBar current;
    current.time = minute(3);
    const QByteArray tail2330 = tailPayload("2330", kPeriod, {current, TailBar{}});
    const QByteArray signals2330 = signalPayload("2330", kPeriod, 1, "x,1,2,3");
    // A tail with an empty code must not match a series that was never loaded either.
    const QByteArray emptyCodeTail = tailPayload("", kPeriod, {current, TailBar{}});

    struct Case { const char* what; const char* loadedCode; MinuteForm form; QByteArray payload; };
    const Case cases[] = {
        {"tail, series never loaded", nullptr, MinuteForm::LiveTail, tail2330},
        {"signals, series never loaded", nullptr, MinuteForm::SignalList, signals2330},
        {"tail without a code, series never loaded", nullptr, MinuteForm::LiveTail, emptyCodeTail},
        {"tail, series of another code", "23301", MinuteForm::LiveTail, tail2330},
        {"signals, series of another code", "23301", MinuteForm::SignalList, signals2330},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target starts as a new series, or as a copy of the series after a full load of
        // "23301".
        MinuteSeries target(kPeriod);
        if (c.loadedCode) {
            world.show(c.loadedCode);
            ASSERT_EQ(full(fullPayload(c.loadedCode, kPeriod, 2, {FullBar{}, FullBar{}, FullBar{}, FullBar{}})).status,
                      BarFormStatus::Applied);
            target = series;
        }
        // Only after the load does the window show "2330", so the payload matches the shown
        // instrument while the series does not.
        world.show("2330");
        const QByteArray before = snapshot(target);
        // The result is Ignored, not Malformed: the payload is well formed but belongs to other
        // bars.
        EXPECT_EQ(applyMinuteForm(c.form, target, c.payload, world.context).status, BarFormStatus::Ignored);
        EXPECT_EQ(snapshot(target), before);
    }

    // Once "2330" is loaded the same payloads apply.
    loadFiveBars();
    // After "2330" is loaded, the same tail and signal payloads apply.
    EXPECT_EQ(tail(tail2330).status, BarFormStatus::Applied);
    EXPECT_EQ(signals(signals2330).status, BarFormStatus::Applied);
}

TEST_F(MinuteFormsTest, MalformedPayloadsLeaveTheSeriesUnchanged)
{
    loadFiveBars();
    // This flag is set only to be part of the snapshot that every malformed case must leave as it
    // was.
    series[3].noticeSent = 1;
    const QByteArray before = snapshot(series);

    FullBar nanPrice;
    nanPrice.high = std::numeric_limits<double>::quiet_NaN();
    FullBar infDecision;
    // "1e999" overflows a double, and "nan" is a text NaN; both come in text fields, so the check
    // applies to parsed text as well as to binary numbers.
    infDecision.decision = "1e999";
    FullBar nanNavigation;
    nanNavigation.navigation = "nan";
    TailBar infClose;
    infClose.close = std::numeric_limits<double>::infinity();
    const QByteArray twoTailBars = tailPayload("2330", kPeriod, {TailBar{}, TailBar{}});

    struct Case { const char* what; MinuteForm form; QByteArray payload; };
    const Case cases[] = {
        {"full: no decimals token", MinuteForm::Full, "2330;10;2"},
        {"full: no count", MinuteForm::Full, "2330;10;2;"},
        {"full: empty", MinuteForm::Full, ""},
        {"full: NaN price in the second bar", MinuteForm::Full,
         fullPayload("2330", kPeriod, 2, {FullBar{}, nanPrice})},
        {"full: decision overflows", MinuteForm::Full, fullPayload("2330", kPeriod, 2, {infDecision})},
        {"full: navigation NaN", MinuteForm::Full, fullPayload("2330", kPeriod, 2, {nanNavigation})},
        {"full: period out of range", MinuteForm::Full, "2330;99999999999;2;\x01\x00"},
        {"tail: no period token", MinuteForm::LiveTail, "2330;10"},
        {"tail: infinite close", MinuteForm::LiveTail, tailPayload("2330", kPeriod, {infClose, TailBar{}})},
        // Long enough to announce three bars, too short to hold them.
        {"tail: 3 bars announced, 2 present", MinuteForm::LiveTail, twoTailBars + QByteArray(160, '\0')},
        {"tail: one bar", MinuteForm::LiveTail, tailPayload("2330", kPeriod, {TailBar{}})},
        {"signals: no count", MinuteForm::SignalList, "2330;10;\x01"},
        {"signals: text without ';'", MinuteForm::SignalList, signalPayload("2330", kPeriod, 1, "x,1,2,3").chopped(1)},
        {"signals: infinite value", MinuteForm::SignalList, signalPayload("2330", kPeriod, 2, "x,1,2,3,y,1,inf,3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(applyMinuteForm(c.form, series, c.payload, world.context).status, BarFormStatus::Malformed);
        EXPECT_EQ(snapshot(series), before);
    }
}

TEST_F(MinuteFormsTest, SpotContractsFoldLargeHoldersIntoTheMainForce)
{
    world.show("\x91" "AG");
    FullBar bar;
    // Energies 2 and 3 are the large-holder and main-force classes, and 6 and 7 their inventory
    // classes. For this code's kind they fold: main force 3 + 4 = 7 and inventory main 7 + 5 = 12,
    // with the large-holder fields set to 0.
    bar.energies = {0, 0, 3, 4, 0, 0, 7, 5};
    ASSERT_EQ(full(fullPayload("\x91" "AG", kPeriod, 2, {bar, bar, FullBar{}})).status, BarFormStatus::Applied);
    EXPECT_EQ(series[0].mainForce, 7);
    EXPECT_EQ(series[0].largeHolder, 0);
    EXPECT_EQ(series[0].invMain, 12);
    EXPECT_EQ(series[0].invLarge, 0);

    TailBar live;
    live.energies = {0, 0, 3, 4, 0, 0, 7, 5};
    // The tail's two bars land on slots 1 and 2 of the three-bar series, and both are folded in
    // the same way.
    ASSERT_EQ(tail(tailPayload("\x91" "AG", kPeriod, {live, live})).status, BarFormStatus::Applied);
    EXPECT_EQ(series[1].invMain, 12);
    EXPECT_EQ(series[1].invLarge, 0);
    EXPECT_EQ(series[2].mainForce, 7);

    // Other kinds keep the classes apart.
    world.show("2330");
    // For "2330" nothing folds: inventory large keeps energies[6] = 7 and inventory main keeps
    // energies[7] = 5.
    ASSERT_EQ(full(fullPayload("2330", kPeriod, 2, {bar})).status, BarFormStatus::Applied);
    EXPECT_EQ(series[0].invLarge, 7);
    EXPECT_EQ(series[0].invMain, 5);

    // Peer values at the int32 limits saturate rather than wrap.
    K_MIN_BAR extreme;
    // Folding adds the large-holder values into the main-force values; int32 max + 1 and int32 min
    // + (-1) stay at the limits.
    extreme.mainForce = std::numeric_limits<int32_t>::max();
    extreme.largeHolder = 1;
    extreme.invMain = std::numeric_limits<int32_t>::min();
    extreme.invLarge = -1;
    foldLargeHoldersIntoMainForce(extreme);
    EXPECT_EQ(extreme.mainForce, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(extreme.invMain, std::numeric_limits<int32_t>::min());
}

TEST_F(MinuteFormsTest, TailLengthDecidesBetweenTwoAndThreeBars)
{
    struct Case { qsizetype length; int bars; };
    // The payload length alone tells the bar count: 400 and 500 bytes give two bars, 524 and 600
    // give three.
    const Case cases[] = {{400, 2}, {500, 2}, {524, 3}, {600, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        loadFiveBars();
        TailBar a, b, forecast;
        a.time = minute(3);
        // In a two-bar tail the second bar is the forecast bar; in a three-bar tail it is minute
        // 4, followed by the forecast bar.
        b.time = c.bars == 3 ? minute(4) : kForecastTime;
        forecast.time = kForecastTime;
        forecast.close = 300;
        // tailPayload pads the payload to the requested length, which the next line confirms.
        const QByteArray payload = c.bars == 3 ? tailPayload("2330", kPeriod, {a, b, forecast}, c.length)
                                               : tailPayload("2330", kPeriod, {a, b}, c.length);
        ASSERT_EQ(payload.size(), c.length);
        const auto r = tail(payload);
        EXPECT_EQ(r.status, BarFormStatus::Applied);
        EXPECT_EQ(r.barsApplied, c.bars);
        EXPECT_TRUE(r.redraw);
        // Tails only overwrite or shift bars; the series keeps its five slots.
        EXPECT_EQ(series.count(), 5);
        // The two-bar forecast is b, with TailBar's default close of 10.5; the three-bar forecast
        // has close 300.
        EXPECT_EQ(series[4].close, c.bars == 3 ? 300 : 10.5);
    }
}

TEST_F(MinuteFormsTest, TwoBarTailOverwritesTheSameMinuteAndShiftsForALaterOne)
{
    loadFiveBars();
    TailBar same;
    same.time = minute(3);
    same.close = 103.5;
    TailBar forecast;
    forecast.time = kForecastTime;
    forecast.close = 250;
    forecast.state = "PBB";
    // The flag on minute 3 shows whether the tail treats that bar as the same minute or as a new
    // one.
    series[3].noticeSent = 1;

    // Minute 3 matches the bar in slot 3, so it is overwritten in place with no shift, and the
    // forecast goes to slot 4.
    ASSERT_EQ(tail(tailPayload("2330", kPeriod, {same, forecast})).status, BarFormStatus::Applied);
    EXPECT_EQ(series[0].close, 100);
    EXPECT_EQ(series[3].close, 103.5);
    EXPECT_EQ(series[3].noticeSent, 1);   // still the same minute
    EXPECT_EQ(text(series[3].timeText), label(3));
    EXPECT_EQ(series[4].close, 250);
    EXPECT_EQ(text(series[4].state), QByteArray("PBB"));
    // The forecast slot keeps its own label.
    EXPECT_EQ(text(series[4].timeText), minuteTimeLabel(kForecastTime, '/', Region::China));

    TailBar later;
    later.time = minute(4);
    later.close = 104;
    // Minute 4 is newer than slot 3, so the bars shift left by one: bar 0 is dropped, minute 3
    // moves to slot 2 with its label and flag, and minute 4 takes slot 3.
    ASSERT_EQ(tail(tailPayload("2330", kPeriod, {later, forecast})).status, BarFormStatus::Applied);
    ASSERT_EQ(series.count(), 5);
    EXPECT_EQ(series[0].close, 101);   // bar 0 dropped
    EXPECT_EQ(series[2].close, 103.5);
    EXPECT_EQ(text(series[2].timeText), label(3));
    EXPECT_EQ(series[2].noticeSent, 1);
    EXPECT_EQ(series[3].close, 104);
    EXPECT_EQ(text(series[3].timeText), label(4));
    // A new minute starts with clear notice flags.
    EXPECT_EQ(series[3].noticeSent, 0);
    EXPECT_EQ(series[4].close, 250);
}

TEST_F(MinuteFormsTest, ThreeBarTailPlacesTheClosedMinuteByItsTime)
{
    TailBar closed, next, forecast;
    closed.time = minute(3);
    closed.close = 103.9;
    next.time = minute(4);
    next.close = 104;
    forecast.time = kForecastTime;
    forecast.close = 260;

    // The series still shows minute 3 as current: it is closed and the
    // series moves on to minute 4.
    loadFiveBars();
    // The series still has minute 3 in slot 3, so the bars shift: the closed minute 3 lands in
    // slot 2 and minute 4 in slot 3.
    ASSERT_EQ(tail(tailPayload("2330", kPeriod, {closed, next, forecast})).status, BarFormStatus::Applied);
    EXPECT_EQ(series[0].close, 101);
    EXPECT_EQ(series[2].close, 103.9);
    EXPECT_EQ(text(series[2].timeText), label(3));
    EXPECT_EQ(series[3].close, 104);
    EXPECT_EQ(text(series[3].timeText), label(4));
    EXPECT_EQ(series[4].close, 260);

    // The series already shows minute 4: the closed minute goes one before
    // it and minute 4 is overwritten in place.
    closed.close = 103.7;
    next.close = 104.2;
    // Slot 3 now holds minute 4, so there is no shift: closed minute 3 overwrites slot 2 and
    // minute 4 overwrites slot 3, and slot 0 keeps 101.
    ASSERT_EQ(tail(tailPayload("2330", kPeriod, {closed, next, forecast})).status, BarFormStatus::Applied);
    EXPECT_EQ(series[0].close, 101);
    EXPECT_EQ(series[2].close, 103.7);
    EXPECT_EQ(series[3].close, 104.2);
    EXPECT_EQ(text(series[3].timeText), label(4));
}

TEST_F(MinuteFormsTest, TailComparesLabelsWhereTheSlotHasNoTime)
{
    // Bars read from a cache file carry their label but no time.
    loadFiveBars();
    // With every time zeroed, the tail can only match slots by their labels, as it must for bars
    // read from a cache file.
    for (K_MIN_BAR& bar : series.bars())
        bar.time = 0;
    TailBar same, later, forecast;
    same.time = minute(3);
    same.close = 103.5;
    later.time = minute(4);
    later.close = 104;
    forecast.time = kForecastTime;
    ASSERT_EQ(tail(tailPayload("2330", kPeriod, {same, forecast})).status, BarFormStatus::Applied);
    EXPECT_EQ(series[0].close, 100);
    EXPECT_EQ(series[3].close, 103.5);
    ASSERT_EQ(tail(tailPayload("2330", kPeriod, {later, forecast})).status, BarFormStatus::Applied);
    EXPECT_EQ(series[0].close, 101);
    EXPECT_EQ(series[3].close, 104);
}

TEST_F(MinuteFormsTest, TailFormatsTheValueAndRoundsTheLines)
{
    // loadFiveBars uses 2 decimals, so the value is formatted with two places and the lines are
    // rounded to two.
    loadFiveBars();   // 2 decimals
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {10.5, "10.50"},
        {-3.14159, "-3.14"},
        {0, "0.00"},
        // Far wider than the field: cut to 15 bytes, never past it.
        {1e300, "100000000000000"},
        {-1.7976931348623157e308, "-17976931348623"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TailBar bar;
        bar.time = minute(3);
        bar.value = c.value;
        bar.decision = 10.256;
        bar.navigation = -10.254;
        bar.close = 11;
        ASSERT_EQ(tail(tailPayload("2330", kPeriod, {bar, bar})).status, BarFormStatus::Applied);
        EXPECT_EQ(text(series[3].valueText), QByteArray(c.text));
        // 10.256 rounds to 10.26 and -10.254 to -10.25, and closeMinusDecision uses the rounded
        // decision: 11 - 10.26.
        EXPECT_EQ(series[3].decision, 10.26);
        EXPECT_EQ(series[3].navigation, -10.25);
        EXPECT_DOUBLE_EQ(series[3].closeMinusDecision, 11 - 10.26);
    }
}

TEST_F(MinuteFormsTest, TailNeedsMoreThanTwoBars)
{
    // With only two bars there is no slot before the forecast for a tail to move, so it is Ignored
    // and nothing changes.
    series.ResetBars(2);
    const QByteArray before = snapshot(series);
    EXPECT_EQ(tail(tailPayload("2330", kPeriod, {TailBar{}, TailBar{}})).status, BarFormStatus::Ignored);
    EXPECT_EQ(snapshot(series), before);
}

TEST_F(MinuteFormsTest, SignalListSetsTextsAndValuesFromBarZero)
{
    loadFiveBars();
    // Forty-six single-byte characters followed by one two-byte character.
    const QByteArray longText = QByteArray(46, 'x') + encodeCodePage(QStringLiteral("停"), CodePage::Gb2312);
    // The signals are "first" with three values, the long text with 7, 8 and 9, and "last" with
    // only one value; they go to bars 0, 1 and 2.
    const auto r = signals(signalPayload("2330", kPeriod, 3, "first,1.5,2.5,3.5," + longText + ",7,8,9,last,4"));
    EXPECT_EQ(r.status, BarFormStatus::Applied);
    EXPECT_EQ(r.barsApplied, 3);
    EXPECT_TRUE(r.redraw);
    // Unlike a full load, a signal list asks for both a redraw and a cache save.
    EXPECT_TRUE(r.saveCache);
    EXPECT_EQ(text(series[0].signalText), QByteArray("first"));
    EXPECT_EQ(series[0].invLevel, 1.5);
    EXPECT_EQ(series[0].invTendency, 2.5);
    EXPECT_EQ(series[0].invTrend, 3.5);
    // Cut on a character boundary: the double-byte character does not fit.
    EXPECT_EQ(text(series[1].signalText), QByteArray(46, 'x'));
    EXPECT_EQ(series[1].invTrend, 9);
    // Only two of the three values: the text alone.
    EXPECT_EQ(text(series[2].signalText), QByteArray("last"));
    EXPECT_EQ(series[2].invLevel, 0);
    // Bar 3 is past the three signals and keeps an empty text.
    EXPECT_EQ(text(series[3].signalText), QByteArray());
}

TEST_F(MinuteFormsTest, SignalListMatchesTheCodeInAnyLetterCaseAndStopsAtTheLastBar)
{
    world.show("\x91" "AG");
    ASSERT_EQ(full(fullPayload("\x91" "AG", kPeriod, 2, {FullBar{}, FullBar{}})).status, BarFormStatus::Applied);
    // The code matches in lower case. With n = 2 only "a" and "b" are applied; "c" and the
    // trailing comma are never reached.
    const auto r = signals(signalPayload("\x91" "ag", kPeriod, 2, "a,1,2,3,b,4,5,6,c,7,8,9,"));
    EXPECT_EQ(r.status, BarFormStatus::Applied);
    EXPECT_EQ(r.barsApplied, 2);
    EXPECT_EQ(text(series[1].signalText), QByteArray("b"));
    EXPECT_EQ(series[1].invTrend, 6);
}

TEST(MinuteFormRouting, RepliesAndMessagesPickTheirForm)
{
    struct ReplyCase { uint8_t type; std::optional<MinuteForm> form; };
    const ReplyCase replies[] = {
        {16, MinuteForm::Full}, {17, MinuteForm::Full}, {106, MinuteForm::LiveTail}, {107, MinuteForm::LiveTail},
        {18, MinuteForm::SignalList}, {19, MinuteForm::SignalList}, {2, std::nullopt}, {105, std::nullopt},
    };
    for (const ReplyCase& c : replies) {
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(minuteFormForReply(c.type), c.form);
        // What the reply routing delivers to a workspace window picks the same form.
        const ReplyRoute route = routeForReply(c.type);
        if (c.form)
            EXPECT_EQ(minuteFormForMessage(route.message, route.tag), c.form);
    }
    EXPECT_EQ(minuteFormForMessage(WindowMessage::Data, RoutingTag::MinuteChart2), MinuteForm::Full);
    EXPECT_EQ(minuteFormForMessage(WindowMessage::Data, RoutingTag::MinuteTail2), MinuteForm::LiveTail);
    EXPECT_EQ(minuteFormForMessage(WindowMessage::DataMinuteSignals2, std::nullopt), MinuteForm::SignalList);
    // A data message tagged for something other than a minute chart or tail, or with no tag, picks
    // no form.
    EXPECT_EQ(minuteFormForMessage(WindowMessage::Data, RoutingTag::DayTail), std::nullopt);
    EXPECT_EQ(minuteFormForMessage(WindowMessage::Data, std::nullopt), std::nullopt);
    EXPECT_EQ(minuteFormForMessage(WindowMessage::DataProfit, std::nullopt), std::nullopt);
}
