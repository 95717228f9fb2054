// The futures synthesis window's geometry, cursor and history alert.
#include "core/charts/futures_history_alert.h"
#include "core/charts/futures_synthesis_chart.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

// Each row is default-built except `composite`, which takes the values in order. The coefficient
// tests can therefore steer the range through one field.
QList<FuturesRow> rowsWithComposites(std::initializer_list<int> values)
{
    QList<FuturesRow> rows;
    for (const int v : values) {
        FuturesRow row;
        row.composite = v;
        rows << row;
    }
    return rows;
}

// Cells are stored as Big5 bytes, so the history checks below read the same bytes a Big5 table
// holds.
QByteArray big5(const char* utf8) { return encodeCodePage(QString::fromUtf8(utf8), CodePage::Big5); }

// `columns` is reset on every row, so it ends as the width of the last row. The callers below pass
// rows of equal width, which keeps it right for the whole table.
FuturesHistory history(std::initializer_list<std::initializer_list<const char*>> rows)
{
    FuturesHistory h;
    h.contract = "A001";
    for (const auto& row : rows) {
        QList<QByteArray> cells;
        for (const char* cell : row)
            cells << big5(cell);
        h.columns = int(cells.size());
        h.rows << cells;
    }
    return h;
}

} // namespace

// The extremes are widened by 20 on each side after zero has been taken in. For {-35, 0, 40} that
// gives 40+20=60 and -35-20=-55. For {30, 45, 50} zero is the lowest value, so min is 0-20=-20.
// For {-60, -25} zero is the highest, so max is 0+20=20.
TEST(FuturesSynthesisChart, CoefficientRangeIsWidenedBy20AndAlwaysHoldsZero)
{
    struct Case { std::initializer_list<int> values; double max; double min; };
    const Case cases[] = {
        {{-35, 0, 40}, 60, -55},
        {{30, 45, 50}, 70, -20},     // all positive: zero stays in the chart
        {{-60, -25}, 20, -80},
    };
    for (const Case& c : cases) {
        const ValueScale scale = coefficientScale(rowsWithComposites(c.values), 115);
        EXPECT_EQ(scale.max, c.max);
        EXPECT_EQ(scale.min, c.min);
        // `unit` is value per pixel. In the first case that is 115/115 = 1.
        EXPECT_DOUBLE_EQ(scale.unit, (c.max - c.min) / 115);
        // With a band starting at 100 and 115 pixels high, the zero line must fall between 100 and
        // 215.
        const double zero = scale.y(0, 100);
        EXPECT_GE(zero, 100);
        EXPECT_LE(zero, 215);
    }
}

TEST(FuturesSynthesisChart, LabelStepIsTheFirstMultipleOfFiveThatFits)
{
    // The range -55..60 spans 115.
    const ValueScale scale = coefficientScale(rowsWithComposites({-35, 40}), 200);   // -55..60
    struct Case { int lines; int step; std::vector<int> first; };
    const Case cases[] = {
        {30, 5, {60, 55, 50}},
        {10, 15, {60, 45, 30}},     // 115 / 10 > 10: 115 / 15 fits
        {1, 115, {115, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The step is the smallest multiple of 5 for which span/step fits the line count. 115/5=23
        // fits 30 lines. 115/10=11.5 does not fit 10, but 115/15≈7.7 does. With one line the step
        // is the whole span, 115.
        const int step = coefficientLabelStep(scale, c.lines);
        EXPECT_EQ(step, c.step);
        // In these cases the labels start at a multiple of the step at or above max and go down by
        // the step while they stay at or above min. With step 115 that gives 115, then 0, and -115
        // is dropped.
        const std::vector<int> labels = coefficientLabels(scale, step);
        ASSERT_GE(labels.size(), c.first.size());
        EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), labels.begin()));
        EXPECT_GE(labels.back(), scale.min);
    }
    // Coefficients across the whole 32-bit range still give a few labels at once.
    QList<FuturesRow> extreme = rowsWithComposites({std::numeric_limits<qint32>::max()});
    extreme[0].overRiseFall = std::numeric_limits<qint32>::min();
    const ValueScale wide = coefficientScale(extreme, 200);
    // The span is (2147483647+20) - (-2147483648-20) = 4294967335. Divided by 12 that is about
    // 357913944.6, and the next multiple of 5 is 357913945. The span exceeds qint32, yet the step
    // comes out exact.
    EXPECT_EQ(coefficientLabelStep(wide, 12), 357913945);
    EXPECT_LE(coefficientLabels(wide, coefficientLabelStep(wide, 12)).size(), 14u);
    // A line count of zero gives step 0, and step 0 gives no labels at all.
    EXPECT_EQ(coefficientLabelStep(scale, 0), 0);
    EXPECT_TRUE(coefficientLabels(scale, 0).empty());
}

TEST(FuturesSynthesisChart, EnergyZeroLineStaysInTheBandWhenAllValuesShareASign)
{
    QList<FuturesRow> rows(3);
    rows[0].retailEnergy = 10;
    rows[1].mainEnergy = 40;
    rows[2].solidEnergy = 25;
    // The energy range is taken over the retail, main and solid fields together, 10..40, with no
    // 20 margin. Zero is pulled in as the minimum.
    const ValueScale scale = energyScale(rows, 80);
    EXPECT_EQ(scale.min, 0);
    EXPECT_EQ(scale.max, 40);
    // The band starts at 300 and is 80 high, so the zero line is its bottom edge, 380.
    EXPECT_DOUBLE_EQ(scale.y(0, 300), 380);
}

TEST(FuturesSynthesisChart, NarrowWindowsHaveNoStepAndTheMouseMapsToNoRow)
{
    struct Case { int width; int rows; bool charted; };
    // The layout width is the client width minus 55, so 56 is the narrowest width that still
    // charts. One row or none gives no step either.
    const Case cases[] = {{55, 10, false}, {40, 10, false}, {400, 1, false}, {400, 0, false}, {56, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const FuturesChartLayout layout = futuresChartLayout(c.width, 600, 14, 14);
        const RowAxis axis = rowAxis(layout, c.rows);
        EXPECT_EQ(axis.step > 0, c.charted);
        // With step 0, `rowAt` gives no row at all rather than row 0.
        EXPECT_EQ(axis.rowAt(30).has_value(), c.charted);
        EXPECT_EQ(layout.upperDrawable(c.rows), c.charted);
    }
}

TEST(FuturesSynthesisChart, MouseXMapsToTheNearestRowWithinTheTable)
{
    const FuturesChartLayout layout = futuresChartLayout(555, 600, 14, 14);   // width 500
    const RowAxis axis = rowAxis(layout, 10);                                  // step 50
    ASSERT_DOUBLE_EQ(axis.step, 50);
    struct Case { int x; int row; };
    // In this layout x(i) = 5 + 50·i, and `rowAt` rounds (x-5)/50 half up, then clamps to 0..9. So
    // 29 gives 0.48 → 0, 30 gives 0.5 → 1, 479 gives 9.48 → 9, and 2000 and -100 clamp to the
    // ends.
    const Case cases[] = {{5, 0}, {29, 0}, {30, 1}, {55, 1}, {479, 9}, {2000, 9}, {-100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(axis.rowAt(c.x), c.row);
    }
    EXPECT_DOUBLE_EQ(axis.x(9), 455);
}

TEST(FuturesSynthesisChart, LayoutFollowsTheClientSize)
{
    EXPECT_EQ(futuresCanvasFontSize(1180, 590), 16);
    EXPECT_EQ(futuresGridFontSize(16), 14);
    EXPECT_EQ(futuresGridFontSize(10), 9);
    const FuturesChartLayout layout = futuresChartLayout(800, 600, 20, 16);
    EXPECT_EQ(layout.top, 40);
    EXPECT_EQ(layout.width, 745);
    // The client height minus the top of 40 and fixed strips of 80 and 30 is split evenly between
    // the two charts: (600-40-80-30)/2 = 225.
    EXPECT_EQ(layout.height, (600 - 40 - 80 - 30) / 2);
    // `QRect::bottom()` is top+height-1, so +1 is the first row under the upper chart and the
    // further 2 is the gap between them.
    EXPECT_EQ(layout.bands.top(), layout.upper.bottom() + 1 + 2);
}

TEST(FuturesSynthesisChart, TenRowTableWithForecastStartsOnTheSecondLastRow)
{
    FuturesCursor cursor;
    // A table of 10 puts the cursor on index 8, the second last, leaving the forecast row
    // unselected.
    cursor.settle(10);
    EXPECT_EQ(cursor.index(), 8);   // row 9 of 10, counting from one
    EXPECT_FALSE(cursor.frozen());
    // The mouse moves it until an arrow freezes it.
    EXPECT_TRUE(cursor.follow(3));
    // An arrow moves from 3 to 4 and freezes the cursor. `follow` then returns false and leaves
    // the index at 4.
    EXPECT_TRUE(cursor.step(+1, 10));
    EXPECT_TRUE(cursor.frozen());
    EXPECT_FALSE(cursor.follow(7));
    EXPECT_EQ(cursor.index(), 4);
    cursor.toggleFreeze();   // a mouse button lets the mouse move it again
    EXPECT_TRUE(cursor.follow(7));
    // The arrows stop at both ends.
    struct Case { int start; int delta; int end; };
    for (const Case& c : {Case{9, +1, 9}, Case{0, -1, 0}, Case{8, +1, 9}}) {
        FuturesCursor k;
        k.settle(10);
        // Stepping by the difference jumps straight from 8 to the start index before the delta
        // under test is applied.
        k.step(c.start - k.index(), 10);
        EXPECT_EQ(k.index(), c.start);
        k.step(c.delta, 10);
        EXPECT_EQ(k.index(), c.end);
    }
    // A shorter table brings the cursor back into it.
    cursor.settle(3);
    // The index 7 left by the last `follow` lies beyond a 3-row table and comes back to 2.
    EXPECT_EQ(cursor.index(), 2);
}

TEST(FuturesSynthesisChart, TimeLabelsAreUtcWithTheForecastAsT)
{
    const qint32 t0845 = 1718613900;   // 2024-06-17 08:45 UTC
    EXPECT_EQ(rowTimeLabel(t0845, std::nullopt).time, "08:45");
    EXPECT_EQ(rowTimeLabel(t0845, std::nullopt).day, "6/17");
    // The day is blank when the previous row falls on the same UTC day. It is filled again one day
    // later.
    EXPECT_EQ(rowTimeLabel(t0845 + 600, t0845).day, "");
    EXPECT_EQ(rowTimeLabel(t0845 + 86400, t0845).day, "6/18");
    // A time of -1 marks the forecast row.
    EXPECT_EQ(rowTimeLabel(-1, t0845).time, "T");
    // The readouts below depend on the current text mode, so it is set first.
    setCurrentTextMode(TextMode::Big5);
    EXPECT_EQ(rowTimeReadout(-1), "----預測---");
    // The readout pads the month to two characters.
    EXPECT_EQ(rowTimeReadout(t0845), " 6/17 08:45");
}

TEST(FuturesSynthesisChart, SignalTextsPickMarksAndTones)
{
    struct Case { const char* text; bool longIn, shortIn, longOut, shortOut; SignalTone tone; };
    const Case cases[] = {
        {"做多", true, false, false, false, SignalTone::Long},
        {"平空做多", true, false, false, true, SignalTone::Long},
        {"平多做空", false, true, true, false, SignalTone::Short},
        {"平空", false, false, false, true, SignalTone::Short},
        {"平多", false, false, true, false, SignalTone::Long},
        {" 觀望", false, false, false, false, SignalTone::Blank},
        {"觀望", false, false, false, false, SignalTone::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TradeMarks marks = tradeMarks(QString::fromUtf8(c.text));
        EXPECT_EQ(marks.longEntry, c.longIn);
        EXPECT_EQ(marks.shortEntry, c.shortIn);
        EXPECT_EQ(marks.longExit, c.longOut);
        EXPECT_EQ(marks.shortExit, c.shortOut);
        EXPECT_EQ(signalTone(QString::fromUtf8(c.text)), c.tone);
    }
}

TEST(FuturesHistoryAlert, NewPositionsInTheNewestRowsRaiseTheAlert)
{
    struct Case { const char* status; const char* opened; const char* closed; bool first; bool alert; };
    // Only the newest data rows count, with the headings on row 0. A nonzero opened or closed
    // quantity raises the alert. On a first load the status must also be the waiting one. " 0 "
    // and "0.0" read as zero, and "abc" or "" as no number.
    const Case cases[] = {
        {"持有多單", "3", "0", false, true},
        {"持有多單", "3", "0", true, false},    // a first load needs a waiting row
        {"等待進場", "3", "0", true, true},
        {"等待進場", "0", "0", true, false},
        {"持有多單", "0", "2", false, true},
        {"持有多單", " 0 ", "0.0", false, false},
        {"持有多單", "abc", "", false, false},
        {"持有多單", "新倉12口", "0", false, true},   // read from the fifth byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + c.opened + c.closed);
        const FuturesHistory h = history({{"時間", "狀態", "新倉量", "平倉量"},
                                          {"13:40", c.status, c.opened, c.closed},
                                          {"13:20", "做多", "0", "0"},
                                          {"09:00", "做空", "5", "0"}});   // row 3 is too old to count
        EXPECT_EQ(historyRaisesAlert(h, c.first, Region::Taiwan), c.alert);
    }
    const FuturesHistory noHeadings = history({{"a", "b"}, {"1", "2"}});
    // Without the expected headings no quantity columns are found, and nothing raises the alert.
    EXPECT_FALSE(historyRaisesAlert(noHeadings, false, Region::Taiwan));
    // Columns are found by their heading text, so the closed quantity sits at index 2 in a
    // three-column header.
    EXPECT_EQ(historyColumns(history({{"x", "新倉量", "平倉量"}}), Region::Taiwan).closedPositions, 2);
}
