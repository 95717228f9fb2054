/*
 * Paints one strip pane. paintStripPane works out the pane's rectangle from its first slot and
 * slot span, clips to it, optionally paints the background, frame and middle line, then passes
 * each series to paintHistogram or paintLine according to its style. Both painters pair values
 * with columns by index, stop at the shorter of the two, and skip columns not marked drawn.
 * Histograms collect rectangles in two RectBatch objects and paint them at the end. Lines gather
 * one point per drawn column and stroke them as separate segments, split into two colour batches
 * when slope-coloured. The painter state is saved and restored around the pane so its clip does
 * not carry over to other panes.
 */
#include "gui/charts/series_strip_renderer.h"

#include "gui/paint/bgr_qcolor.h"
#include "gui/paint/rect_batch.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace qdx {

namespace {

// Adds one vertical bar covering rows from..to, both ends included, centred on the column. Columns
// at least 4 pixels wide lose one pixel, which leaves a gap between neighbours. The width never
// drops below minWidth or 1. Example: column width 6 and minWidth 1 give a 5-pixel bar starting at
// centre−2; from 100 and to 90 give top 90 and height 11.
void fillColumn(RectBatch& batch, const StripColumn& column, int from, int to, const QColor& colour, int minWidth)
{
    const int width = std::max({column.width - (column.width >= 4 ? 1 : 0), minWidth, 1});
    const int top = std::min(from, to);
    const int height = std::abs(to - from) + 1;
    batch.add(column.centre - width / 2, top, width, height, colour);
}

void paintHistogram(QPainter& painter, const StripSeries& series, std::span<const StripColumn> columns,
                    const StripRect& rect)
{
    const std::size_t n = std::min(series.values.size(), columns.size());
    const std::span<const double> values(series.values.data(), n);
    // A largest supplied by the series fixes the scale; without one, the scale comes from the
    // values actually shown.
    const double largest = series.largest ? *series.largest : largestMagnitude(values);
    // The negated comparison also returns for NaN, not only for zero or a negative largest.
    if (!(largest > 0))
        return;   // all zero: nothing to scale by
    const QColor positive = toQColor(series.positive);
    const QColor negative = toQColor(series.negative);
    const bool absolute = series.style == StripStyle::AbsoluteHistogram;
    // Only absolute histograms read the sign-change flags. For other styles flips stays empty and
    // is never indexed.
    const std::vector<bool> flips = absolute ? signChanges(values) : std::vector<bool>();
    // The bars first, then the sign ticks over them.
    RectBatch bars;
    RectBatch ticks;
    for (std::size_t k = 0; k < n; ++k) {
        const StripColumn& column = columns[k];
        if (!column.drawn)
            continue;
        const double v = values[k];
        // Zero takes the negative colour; only strictly positive values use the positive one.
        const QColor& colour = v > 0 ? positive : negative;
        if (absolute) {
            // Absolute bars always rise from one row above rect.bottom(), whatever the sign. The
            // sign shows only through the colour and the ticks.
            const int length = absoluteBarLength(v, largest, rect.height);
            if (length > 0)
                fillColumn(bars, column, rect.bottom() - 1, rect.bottom() - length, colour, series.penWidth);
            if (flips[k])   // the sign changed: a black tick in the lowest fifth
                ticks.add(column.centre - 1, rect.bottom() - rect.height / 5, 3, rect.height / 5, Qt::black);
        } else {
            // The length is signed (hence the != 0 test). Because the end row is middle minus
            // length, positive lengths reach above the middle line and negative ones below it.
            const int length = centredBarLength(v, largest, rect.height);
            if (length != 0)
                fillColumn(bars, column, rect.middle(), rect.middle() - length, colour, series.penWidth);
        }
    }
    bars.paint(painter);
    ticks.paint(painter);
}

void paintLine(QPainter& painter, const StripSeries& series, std::span<const StripColumn> columns,
               const StripRect& rect)
{
    const std::size_t n = std::min(series.values.size(), columns.size());
    const std::span<const double> values(series.values.data(), n);
    const bool centred = series.style == StripStyle::CentredLine;
    // Only centred lines use largest. Range lines use lo and hi, taken from series.range when it
    // is set and from the shown values otherwise.
    const double largest = !centred ? 0 : series.largest ? *series.largest : largestMagnitude(values);
    const auto [lo, hi] = series.range ? *series.range : valueRange(values);
    // Only drawn columns carry points; the slope of a segment compares the
    // values at its two ends.
    std::vector<double> pointValues;
    QPolygon points;
    for (std::size_t k = 0; k < n; ++k) {
        if (!columns[k].drawn)
            continue;
        const double v = values[k];
        // pointValues stays index-aligned with points, so slopeColours sees only the drawn
        // columns, and rising[k] is read for the segment from point k to k+1.
        pointValues.push_back(v);
        points << QPoint(columns[k].centre, centred ? centredLineY(v, largest, rect) : rangeLineY(v, lo, hi, rect));
    }
    // A single drawn column has no segment to draw, so it leaves nothing on screen.
    if (points.size() < 2)
        return;
    // The pen is at least 1 pixel wide, even when penWidth is zero or negative.
    QPen pen(toQColor(series.positive), std::max(series.penWidth, 1));
    if (!series.slopeColoured) {
        // Segments, not one polyline: a wide pen over a long zig-zag outline
        // is far slower to fill.
        QList<QLine> segments;
        segments.reserve(points.size());
        for (qsizetype k = 0; k + 1 < points.size(); ++k)
            segments << QLine(points[k], points[k + 1]);
        painter.setPen(pen);
        painter.drawLines(segments);
        return;
    }
    // One batch of segments per colour: a pen change and a stroke call per
    // segment cost more than the segments themselves.
    const std::vector<bool> rising = slopeColours(pointValues);
    QList<QLine> up, down;
    for (qsizetype k = 0; k + 1 < points.size(); ++k)
        (rising[std::size_t(k)] ? up : down) << QLine(points[k], points[k + 1]);
    // Falling segments are drawn first, so where they overlap rising ones the positive colour ends
    // up on top.
    pen.setColor(toQColor(series.negative));
    painter.setPen(pen);
    painter.drawLines(down);
    pen.setColor(toQColor(series.positive));
    painter.setPen(pen);
    painter.drawLines(up);
}

} // namespace

void paintStripPane(QPainter& painter, const StripPane& pane, std::span<const StripColumn> columns, int left,
                    int width, int subTop, int slotHeight)
{
    const StripRect rect = stripSlotRect(left, width, subTop, slotHeight, pane.firstSlot, pane.slotSpan);
    // Slots under 3 pixels tall or with no width are left unpainted.
    if (rect.height < 3 || rect.width < 1)
        return;
    painter.save();
    painter.setClipRect(rect.left, rect.top, rect.width, rect.height);
    if (pane.fillBackground) {
        // The background colour is chosen from the pane's first slot.
        painter.fillRect(rect.left, rect.top, rect.width, rect.height, toQColor(stripBackground(pane.firstSlot)));
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // The frame is drawn one pixel short in each direction so its right and bottom edges stay
        // inside the clip.
        painter.drawRect(rect.left, rect.top, rect.width - 1, rect.height - 1);
        // A line across the middle row of the slot, the same row centred bars and centred lines
        // start from.
        painter.drawLine(rect.left, rect.middle(), rect.left + rect.width - 1, rect.middle());
    }
    for (const StripSeries& series : pane.series) {
        if (series.style == StripStyle::CentredHistogram || series.style == StripStyle::AbsoluteHistogram)
            paintHistogram(painter, series, columns, rect);
        else
            paintLine(painter, series, columns, rect);
    }
    painter.restore();
}

} // namespace qdx
