/*
 * Computes the futures synthesis window's geometry and readouts from plain numbers: font sizes
 * from the client area, the two chart areas, value scales and label grids, the axis that maps rows
 * to x and a mouse x back to a row, UTC time labels, and the marks and colour class a signal text
 * asks for. The layout's width and height feed rowAxis and the scales' pixel counts, and labels
 * come from a scale plus its step. The cursor is the only state: settle puts an unset or
 * out-of-range index onto a row, and step and follow then move it, with step's freeze blocking
 * follow.
 */
#include "core/charts/futures_synthesis_chart.h"

#include "core/text/text_mode.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qdx {

int futuresCanvasFontSize(int clientWidth, int clientHeight)
{
    // Example: an 800 by 600 client area gives 1400 / 118 = 11, plus 1, so 12.
    return (clientWidth + clientHeight) / 118 + 1;
}

int futuresGridFontSize(int canvasFontSize)
{
    // Canvas sizes below 11 all give 9; a canvas of 12 gives 10.
    return canvasFontSize < 11 ? 9 : canvasFontSize - 2;
}

FuturesChartLayout futuresChartLayout(int clientWidth, int clientHeight, int titleHeight, int textHeight)
{
    FuturesChartLayout layout;
    layout.top = titleHeight + 20;
    layout.width = clientWidth - FuturesChartLayout::kLeft - FuturesChartLayout::kRightMargin;
    // The height left after the top, five text lines and 30 pixels of gaps is shared by the two
    // areas: client height 600, title 16 and text 14 give top 36, total 464 and height 232.
    const int total = clientHeight - layout.top - 5 * textHeight - 30;
    // A window too short for the text lines gets areas of height 0, not negative ones.
    layout.height = std::max(0, total / 2);
    const int width = std::max(0, layout.width);
    layout.upper = QRect(FuturesChartLayout::kLeft, layout.top, width, layout.height);
    layout.bands = QRect(FuturesChartLayout::kLeft, layout.top + layout.height + 2, width, layout.height);
    layout.valuesTop = layout.bands.top() + layout.height + 30;
    return layout;
}

namespace {

ValueScale scaleOver(double max, double min, int pixels)
{
    ValueScale scale;
    scale.max = max;
    scale.min = min;
    // With no pixels the unit is 0, which marks the scale as having nothing to draw; y() divides
    // by it.
    scale.unit = pixels > 0 ? (max - min) / pixels : 0;
    return scale;
}

} // namespace

ValueScale coefficientScale(const QList<FuturesRow>& rows, int chartHeight)
{
    // Zero belongs to the range: the zero line is drawn across the chart.
    qint64 max = 0;
    qint64 min = 0;
    for (const FuturesRow& row : rows) {
        // The 64-bit accumulators keep the ±20 widening from overflowing when a value sits at the
        // edge of qint32.
        for (const qint32 value : {row.weight1, row.weight2, row.composite, row.overRiseFall}) {
            max = std::max<qint64>(max, value);
            min = std::min<qint64>(min, value);
        }
    }
    // Example: values from -50 to 120 give max 140 and min -70; over 210 pixels that is one value
    // per pixel.
    return scaleOver(double(max + 20), double(min - 20), chartHeight);
}

ValueScale energyScale(const QList<FuturesRow>& rows, int bandHeight)
{
    // With every energy of one sign the zero line would leave the band.
    double max = 0;
    double min = 0;
    for (const FuturesRow& row : rows) {
        for (const double value : {row.retailEnergy, row.solidEnergy, row.largeEnergy, row.mainEnergy}) {
            max = std::max(max, value);
            min = std::min(min, value);
        }
    }
    // Unlike the coefficient scale, no margin is added, so the largest energy touches the band's
    // edge.
    return scaleOver(max, min, bandHeight);
}

int coefficientLabelStep(const ValueScale& scale, int textLines)
{
    if (textLines <= 0)
        return 0;
    // The smallest multiple of 5 with span / step <= textLines, computed
    // rather than counted up to: a server's coefficients may span billions.
    const double span = scale.max - scale.min;
    // The first estimate may be off by one multiple after rounding; e.g. span 210 over 8 lines
    // gives ceil(5.25) = 6, so step 30.
    qint64 step = std::max<qint64>(1, qint64(std::ceil(span / textLines / 5))) * 5;
    // Shrink while one multiple smaller still fits: 210 / 25 = 8.4 exceeds 8, so 30 stays.
    while (step > 5 && span / double(step - 5) <= textLines)
        step -= 5;
    // Grow while the labels would need more lines than there are: 210 / 30 = 7 fits.
    while (span / double(step) > textLines)
        step += 5;
    // Capped at half of int's range so the value survives the conversion to int.
    return int(std::min<qint64>(step, std::numeric_limits<int>::max() / 2));
}

std::vector<int> coefficientLabels(const ValueScale& scale, int step)
{
    std::vector<int> labels;
    if (step <= 0)
        return labels;
    // The first label is the multiple of step at or above max: max 140 with step 30 gives 150,
    // then 120 and so on down to -60, the last one not below min -70.
    const qint64 top = qint64(std::ceil(scale.max / step)) * step;
    for (qint64 value = top; value >= scale.min; value -= step)
        labels.push_back(int(value));
    return labels;
}

std::optional<int> RowAxis::rowAt(int x) const
{
    if (step <= 0 || count <= 0)
        return std::nullopt;
    // Adds half a step plus a quarter pixel before truncating, so a mouse x rounds to the nearest
    // row: left 5 and step 10 map x 19 to row 1 and x 20 to row 2.
    const double row = (x - left + (step + 0.5) / 2) / step;
    // Any x far enough left of the chart to give a negative row lands on the first row.
    if (row < 0)
        return 0;
    return std::min(count - 1, int(row));
}

RowAxis rowAxis(const FuturesChartLayout& layout, int rowCount)
{
    RowAxis axis;
    axis.left = FuturesChartLayout::kLeft;
    axis.count = rowCount;
    // A window narrower than the margins, or a table of fewer than two rows,
    // has no step: nothing is charted and the mouse maps to no row.
    if (rowCount >= 2 && layout.width > 0)
        axis.step = double(layout.width) / rowCount;
    return axis;
}

namespace {

QDateTime utc(qint32 time)
{
    // Times are seconds since the epoch, always shown in UTC and never in the local zone.
    return QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc());
}

} // namespace

RowTimeLabel rowTimeLabel(qint32 time, std::optional<qint32> lastLabelledTime)
{
    RowTimeLabel label;
    if (time == -1) {
        label.time = QStringLiteral("T");
        return label;
    }
    const QDateTime at = utc(time);
    label.time = at.toString(QStringLiteral("HH:mm"));
    // A day line is written for the first labelled row, after the forecast row, or when the UTC
    // date changes.
    const bool newDay = !lastLabelledTime || *lastLabelledTime == -1 || utc(*lastLabelledTime).date() != at.date();
    if (newDay)
        label.day = QStringLiteral("%1/%2").arg(at.date().month()).arg(at.date().day());
    return label;
}

QString rowTimeReadout(qint32 time)
{
    if (time == -1)
        return textFor("----預測---", "----预测---");
    const QDateTime at = utc(time);
    // The month is space-padded and the day zero-padded to two places, e.g. " 3/07 09:30".
    return QStringLiteral("%1/%2 %3")
        .arg(at.date().month(), 2)
        .arg(at.date().day(), 2, 10, QLatin1Char('0'))
        .arg(at.toString(QStringLiteral("HH:mm")));
}

TradeMarks tradeMarks(const QString& signalText)
{
    TradeMarks marks;
    // Each word is checked on its own, so one text can ask for several marks.
    marks.longEntry = signalText.contains(QStringLiteral("做多"));
    marks.shortEntry = signalText.contains(QStringLiteral("做空"));
    marks.longExit = signalText.contains(QStringLiteral("平多"));
    marks.shortExit = signalText.contains(QStringLiteral("平空"));
    return marks;
}

SignalTone signalTone(const QString& signalText)
{
    // A text starting with a space counts as blank whatever words follow.
    if (signalText.startsWith(u' '))
        return SignalTone::Blank;
    if (signalText.contains(QStringLiteral("做多")))
        return SignalTone::Long;
    // Checked before 平多, so a text with 平空 and 平多 but no 做多 is short; 做多 wins over everything.
    if (signalText.contains(QStringLiteral("做空")) || signalText.contains(QStringLiteral("平空")))
        return SignalTone::Short;
    if (signalText.contains(QStringLiteral("平多")))
        return SignalTone::Long;
    return SignalTone::None;
}

void FuturesCursor::settle(int rowCount)
{
    // An unset cursor goes to the second-last row, or row 0 when the table has fewer than two
    // rows.
    if (index_ == -1)
        index_ = std::max(0, rowCount - 2);
    // With an empty table the index is left as it is.
    if (rowCount > 0 && index_ >= rowCount)
        index_ = rowCount - 1;
}

bool FuturesCursor::step(int delta, int rowCount)
{
    // Every arrow press freezes the cursor, even when the table is empty or the cursor cannot
    // move.
    frozen_ = true;
    if (rowCount <= 0)
        return false;
    // Example: index 0 with delta -1 stays 0 and reports no move.
    const int next = std::clamp(index_ + delta, 0, rowCount - 1);
    const bool moved = next != index_;
    index_ = next;
    return moved;
}

bool FuturesCursor::follow(std::optional<int> row)
{
    // A frozen cursor ignores the mouse, and so does a mouse over no row or over the current row.
    if (frozen_ || !row || *row == index_)
        return false;
    index_ = *row;
    return true;
}

} // namespace qdx
