#pragma once
// The geometry of the futures synthesis window: where the coefficient chart
// and the energy bands sit in the client area, their value ranges and
// scales, the value labels, the x of each row and the row under a mouse x,
// and the cursor that arrows and the mouse move. Pure arithmetic over the
// rows; the renderer and the window only follow it.
#include "core/files/futures_tables.h"

#include <QList>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace qdx {

// The region font's size for a client area.
int futuresCanvasFontSize(int clientWidth, int clientHeight);
// The history grid's font size for a canvas font size.
int futuresGridFontSize(int canvasFontSize);

struct FuturesChartLayout {
    static constexpr int kLeft = 5;
    static constexpr int kRightMargin = 50;
    int top = 0;        // the coefficient chart's top
    int width = 0;      // chart width; 0 or less in a window too narrow to chart
    int height = 0;     // the height of each of the two areas
    QRect upper;        // the coefficient chart
    QRect bands;        // the energy bands, 2 pixels below it
    int valuesTop = 0;  // the first line of the cursor readout

    bool upperDrawable(int rowCount) const { return rowCount >= 2 && height > 10 && width > 0; }
    bool bandsDrawable(int rowCount) const { return upperDrawable(rowCount); }
};

// titleHeight: a digit's height at the title size; textHeight: a line of the
// canvas font.
FuturesChartLayout futuresChartLayout(int clientWidth, int clientHeight, int titleHeight, int textHeight);

// A vertical scale over a chart of some pixels: value v is at
// top + (max - v) / unit.
struct ValueScale {
    double max = 0;
    double min = 0;
    double unit = 0;    // value per pixel; 0 or less: nothing to draw
    double y(double value, int top) const { return top + (max - value) / unit; }
};

// The coefficient scale: every integer of every row (the weights only where
// the table has them), widened by 20 either way. Zero is always inside, so
// the zero line stays in the chart.
ValueScale coefficientScale(const QList<FuturesRow>& rows, int chartHeight);
// One energy band's scale: the four energies over every row, zero included.
ValueScale energyScale(const QList<FuturesRow>& rows, int bandHeight);

// The value grid: the first multiple of 5 whose steps fit the chart's text
// lines, and the labels from the multiple at or above max down to min.
int coefficientLabelStep(const ValueScale& scale, int textLines);
std::vector<int> coefficientLabels(const ValueScale& scale, int step);

// Rows across the chart: row i at left + i * step.
struct RowAxis {
    int left = 0;
    double step = 0;   // 0 when the chart has no width or fewer than 2 rows
    int count = 0;
    double x(int row) const { return left + row * step; }
    // The row a mouse x falls on, clamped to the rows; none without a step.
    std::optional<int> rowAt(int x) const;
};
RowAxis rowAxis(const FuturesChartLayout& layout, int rowCount);

// The time label of a row: "HH:MM" in UTC, "T" for the forecast row, and
// the "M/D" line when the day differs from the last labelled row's.
struct RowTimeLabel {
    QString time;
    QString day;   // empty when the day is the last labelled one
};
RowTimeLabel rowTimeLabel(qint32 time, std::optional<qint32> lastLabelledTime);
// The cursor readout's first line: "MM/DD HH:MM" or the forecast text.
QString rowTimeReadout(qint32 time);

// Which trade marks a row's signal text asks for.
struct TradeMarks {
    bool longEntry = false;   // 做多: triangle below the point
    bool shortEntry = false;  // 做空: triangle above, pointing down
    bool longExit = false;    // 平多: circle below
    bool shortExit = false;   // 平空: circle above
};
TradeMarks tradeMarks(const QString& signalText);

// The colour class of the signal line of the readout.
enum class SignalTone { Blank, Long, Short, None };
SignalTone signalTone(const QString& signalText);

// The cursor: -1 until the first drawing puts it on the second-last row.
// The arrows move it one row and freeze it against the mouse; a mouse
// button toggles the freeze.
class FuturesCursor {
public:
    int index() const { return index_; }
    bool frozen() const { return frozen_; }
    // Before each drawing: an unset cursor goes to the second-last row, and
    // an index past a shorter table comes back into it.
    void settle(int rowCount);
    // Returns whether the index changed.
    bool step(int delta, int rowCount);
    bool follow(std::optional<int> row);
    void toggleFreeze() { frozen_ = !frozen_; }
    void reset() { index_ = -1; frozen_ = false; }

private:
    int index_ = -1;
    bool frozen_ = false;
};

} // namespace qdx
