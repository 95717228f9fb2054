/*
 * Paints the minute chart from the interaction's geometry onto an image in a fixed order: the
 * header strip and the information column first, then, clipped to the main pane, the navigation
 * columns, candles, signal marks and decision line, and last the sub-pane strips outside that
 * clip. Every helper reads one Painting bundle, so all of them use the same series, geometry,
 * colours and switches. Bars are walked from firstVisible to count, and per-bar geometry arrays
 * such as navigationUp and spans are indexed by i - firstVisible. render lays the chart out again
 * when the image size differs and records how many bars it drew.
 */
#include "gui/charts/minute_chart_renderer.h"

#include "core/charts/minute_chart_interaction.h"
#include "core/signals/bar_readings.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/series_strip_renderer.h"
#include "gui/paint/bgr_qcolor.h"
#include "gui/paint/rect_batch.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <optional>

namespace qdx {

namespace {

constexpr Bgr kLatestBar{0x0000E6E6};     // the series' last bar when unchanged
constexpr Bgr kRisingFill{0x00C8C8FF};    // inside a rising body
constexpr Bgr kHead{0x000096E1};          // trend pane: above the navigation line
constexpr Bgr kBottom{0x00AAAA00};
constexpr Bgr kInventoryUp{0x0000B4FF};
constexpr Bgr kInventoryDown{0x00C8C800};
constexpr Bgr kTendency{0x00FF0000};

// Holds only references, so a Painting is valid only inside the render call that built it.
struct Painting {
    QPainter& p;
    const MinuteChartInteraction& chart;
    const MinuteSeries& series;
    const MinuteChartGeometry& g;
    const DayChartColours& colours;
    const MinuteChartSwitches& switches;
};

// Pen width is the bar width plus one, truncated and clamped to 1..10000: a width of 3.6 gives
// 4.6, then 4; a NaN or infinite width gives 1.
int penFor(double barWidth)
{
    return std::isfinite(barWidth) ? static_cast<int>(std::clamp(barWidth + 1, 1.0, 10'000.0)) : 1;
}

// Stacks four blocks in the column right of the plot. Each boundary is clamped to the image
// height, so a short image crops the lower blocks to zero height instead of painting past the
// bottom.
void paintColumn(const Painting& c, int height)
{
    const MinuteChartLayout& l = c.g.layout;
    const int line = c.chart.lineHeight();
    const int x = l.plotRight;
    const int width = l.columnWidth;
    if (width <= 0)
        return;
    const int title = std::min(kMinuteColumnTitleLines * line, height);
    const int status = std::min(title + kMinuteColumnStatusLines * line, height);
    const int signal = std::min(status + kMinuteColumnSignalLines * line, height);
    c.p.fillRect(x, 0, width, title, Qt::black);
    c.p.fillRect(x, title, width, status - title, Qt::white);
    c.p.fillRect(x, status, width, signal - status, toQColor(bgr::silver));
    c.p.fillRect(x, signal, width, height - signal, Qt::white);
    // A separator above each pane's readouts.
    c.p.setPen(QPen(toQColor(bgr::silver), 1));
    // Energy slots share one pane value but each gets its own separator; other panes get one only
    // at their first slot.
    for (std::size_t s = 0; s < l.slots.size(); ++s)
        if (s == 0 || l.slots[s].pane != l.slots[s - 1].pane || l.slots[s].pane == MinutePane::Energy)
            c.p.drawLine(x, l.slots[s].top, x + width - 1, l.slots[s].top);
    c.p.setPen(QPen(toQColor(bgr::gray), 1));
    // The gray line sits one pixel left of the column, on the plot's last pixel column, marking
    // the plot's right edge.
    c.p.drawLine(x - 1, 0, x - 1, height - 1);
}

// The columns of one colour as outlines of their union, one polygon per
// run of covered pixel columns: filling a thousand tall, two-pixel-wide
// rectangles costs a fill call per row of each, the outlines one span per
// row of each run. reach[x] is the covered end row of column x (-1: none);
// up columns run from it down to the bottom, down columns from the top to it.
void fillColumns(QPainter& p, const std::vector<int>& reach, int left, int top, int bottom, bool up,
                 const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const int n = int(reach.size());
    for (int x = 0; x < n;) {
        if (reach[std::size_t(x)] < 0) {
            ++x;
            continue;
        }
        QPolygon outline;
        const int edge = up ? bottom + 1 : top;   // the run's flat side
        outline << QPoint(left + x, edge);
        int current = -1;
        for (; x < n && reach[std::size_t(x)] >= 0; ++x) {
            const int row = up ? reach[std::size_t(x)] : reach[std::size_t(x)] + 1;
            // Vertices are added only where the row changes, so a run of equal rows costs two
            // points.
            if (row != current) {
                if (current >= 0)
                    outline << QPoint(left + x, current);
                outline << QPoint(left + x, row);
                current = row;
            }
        }
        // Closing at x, one past the run's last column, keeps that column's full pixel. Example,
        // up, left 0, bottom 9, reach [-1,5,5,3]: points (1,10),(1,5),(3,5),(3,3),(4,3),(4,10).
        outline << QPoint(left + x, current) << QPoint(left + x, edge);
        p.drawPolygon(outline);
    }
    p.setBrush(Qt::NoBrush);
}

// Each bar with a nonzero navigation price becomes a pen-wide column centred on the bar.
// Overlapping bars merge per pixel column: up columns keep the highest start and down columns keep
// the lowest end. The up colour is filled before the down colour, so down wins where both cover a
// column.
void paintNavigation(const Painting& c)
{
    const MinuteChartGeometry& g = c.g;
    const MinuteChartLayout& l = g.layout;
    const int pen = penFor(g.barWidth);
    const int half = static_cast<int>(g.barWidth / 2);
    const int top = l.plotTop;
    const int bottom = g.mainBottom() - 1;
    // Per pixel column of the plot: where the up column starts (the highest
    // start of the bars covering it) and where the down column ends.
    std::vector<int> upFrom(std::size_t(std::max(l.plotWidth, 0)), -1);
    std::vector<int> downTo(upFrom.size(), -1);
    for (int i = g.firstVisible; i < g.count; ++i) {
        const K_MIN_BAR& bar = c.series[i];
        if (bar.navigation == 0)
            continue;
        const bool up = g.navigationUp[std::size_t(i - g.firstVisible)];
        const int y = g.y(bar.navigation);
        // Long: a column from the line down; short: from the top down to it.
        const int from = std::clamp(up ? y + half : top, top, bottom + 1);
        const int to = std::clamp(up ? bottom : y - half + 1, top - 1, bottom);
        if (to < from)
            continue;
        // Pixel columns are counted from plotLeft. With centre 100, pen 4 and plotLeft 10, the bar
        // covers columns 88..91, cut to the vector's range.
        const int first = std::max(g.centreX(i) - pen / 2 - l.plotLeft, 0);
        const int last = std::min(g.centreX(i) - pen / 2 + pen - 1 - l.plotLeft, int(upFrom.size()) - 1);
        for (int x = first; x <= last; ++x) {
            int& reach = up ? upFrom[std::size_t(x)] : downTo[std::size_t(x)];
            // The first bar to reach a column sets its value; later bars can only extend it.
            reach = reach < 0 ? (up ? from : to) : up ? std::min(reach, from) : std::max(reach, to);
        }
    }
    fillColumns(c.p, upFrom, l.plotLeft, top, bottom, true, toQColor(c.colours.trendUp));
    fillColumns(c.p, downTo, l.plotLeft, top, bottom, false, toQColor(c.colours.trendDown));
}

// Falling bars take the down colour and rising bars the up colour; a flat bar takes the centre
// colour unless it is the series' last bar.
Bgr candleColour(const Painting& c, int i)
{
    const K_MIN_BAR& bar = c.series[i];
    if (bar.open > bar.close)
        return c.colours.down;
    if (bar.open < bar.close)
        return c.colours.up;
    return i == c.g.count - 1 ? kLatestBar : c.colours.centre;
}

// A one-pixel wick runs from high to low at the bar's centre. The body comes from the bar's span,
// and a bar whose span is empty (right < left) draws only its wick. Rising bodies larger than two
// pixels each way get their inside refilled after the solid batch, leaving a one-pixel outline.
void paintCandles(const Painting& c)
{
    const MinuteChartGeometry& g = c.g;
    const QColor risingFill = toQColor(kRisingFill);
    // Wicks and bodies of one bar share its colour and bars do not overlap,
    // so they go in one batch; the insides of rising bodies are painted over
    // them.
    RectBatch solid;
    RectBatch insides;
    for (int i = g.firstVisible; i < g.count; ++i) {
        const K_MIN_BAR& bar = c.series[i];
        const QColor colour = toQColor(candleColour(c, i));
        const int yHigh = g.y(bar.high);
        const int yLow = g.y(bar.low);
        solid.add(g.centreX(i), std::min(yHigh, yLow), 1, std::abs(yLow - yHigh) + 1, colour);
        const MinuteBarSpan& span = g.spans[std::size_t(i - g.firstVisible)];
        if (span.right < span.left)
            continue;
        const int yOpen = g.y(bar.open);
        const int yClose = g.y(bar.close);
        const int top = std::min(yOpen, yClose);
        const int height = std::abs(yOpen - yClose) + 1;
        const int width = span.right - span.left + 1;
        solid.add(span.left, top, width, height, colour);
        if (bar.open < bar.close && width > 2 && height > 2)
            insides.add(span.left + 1, top + 1, width - 2, height - 2, risingFill);
    }
    solid.paint(c.p);
    insides.paint(c.p);
}

// Marks outside the visible bars are skipped. The geometry supplies each mark's anchor and shape,
// and the sell colour is used for short-side shapes. Hollow ellipses are filled with the
// background colour so the candles under them are covered.
void paintMarks(const Painting& c)
{
    const QColor background = toQColor(c.colours.background);
    for (const MinuteMark& mark : c.chart.frame().marks) {
        if (mark.bar < c.g.firstVisible || mark.bar >= c.g.count)
            continue;
        const QPoint at = minuteMarkAnchor(c.g, mark);
        const MinuteMarkShape shape = minuteMarkShape(mark.kind, at.x(), at.y(), c.g.barWidth);
        const QColor colour = toQColor(shape.shortSide ? c.colours.sellArrow : c.colours.buyArrow);
        switch (shape.form) {
        case MinuteMarkShape::Form::Arrow:
            c.p.setPen(QPen(colour, 3));
            c.p.setBrush(Qt::NoBrush);
            c.p.drawPolyline(shape.arrow.data(), int(shape.arrow.size()));
            break;
        case MinuteMarkShape::Form::Ellipse:
            c.p.setPen(QPen(colour, 1));
            c.p.setBrush(shape.hollow ? background : colour);
            c.p.drawEllipse(shape.ellipse);
            break;
        case MinuteMarkShape::Form::Triangles:
            c.p.setPen(QPen(colour, 1));
            c.p.setBrush(colour);
            for (const auto& triangle : shape.triangles)
                c.p.drawPolygon(triangle.data(), int(triangle.size()));
            break;
        }
    }
    c.p.setBrush(Qt::NoBrush);
}

// Joins bars that have a positive decision price. Because previous is kept across skipped bars,
// the line bridges straight to the next priced bar. The negated test also drops NaN prices. All
// segments are drawn in one call.
void paintDecisionLine(const Painting& c)
{
    QList<QLine> segments;
    std::optional<QPoint> previous;
    for (int i = c.g.firstVisible; i < c.g.count; ++i) {
        const double decision = c.series[i].decision;
        if (!(decision > 0))   // a bar without a decision price has no point
            continue;
        const QPoint point(c.g.centreX(i), c.g.y(decision));
        if (previous)
            segments << QLine(*previous, point);
        previous = point;
    }
    c.p.setPen(QPen(toQColor(c.colours.decision), 1));
    c.p.drawLines(segments);
}

StripSeries strip(StripStyle style, std::vector<double> values, Bgr positive, Bgr negative, int penWidth = 1,
                  bool slopeColoured = false)
{
    StripSeries series;
    series.style = style;
    series.values = std::move(values);
    series.positive = positive;
    series.negative = negative;
    series.penWidth = penWidth;
    series.slopeColoured = slopeColoured;
    return series;
}

// Builds panes in order (trend, then one per energy field of the stock's kind, then inventory),
// each taking the next slot, and paints nothing when there are no slots or a slot is under 3
// pixels. There is one strip column per visible bar, at least one pixel wide.
void paintSubPanes(const Painting& c)
{
    const MinuteChartLayout& l = c.g.layout;
    if (l.slots.empty() || l.slotHeight < 3)
        return;
    const MinuteChartGeometry& g = c.g;
    std::vector<StripColumn> columns;
    columns.reserve(std::size_t(g.visible()));
    const int width = std::max(static_cast<int>(g.barWidth), 1);
    for (int i = g.firstVisible; i < g.count; ++i)
        columns.push_back({g.centreX(i), width, true});

    // Because a trailing zero is dropped, a series can be one value shorter than the columns.
    const auto values = [&](auto value) {
        std::vector<double> out;
        out.reserve(columns.size());
        for (int i = g.firstVisible; i < g.count; ++i)
            out.push_back(value(c.series[i]));
        // A series without a value for the last bar (the forecast) leaves it out.
        if (!out.empty() && out.back() == 0)
            out.pop_back();
        return out;
    };
    int slot = 0;
    std::vector<StripPane> panes;
    if (c.switches.trendPane) {
        StripPane pane;
        pane.firstSlot = slot++;
        pane.series.push_back(strip(StripStyle::AbsoluteHistogram,
                                    values([](const K_MIN_BAR& b) { return headBottomTrend(b); }), kHead, kBottom, 2));
        panes.push_back(std::move(pane));
    }
    if (c.switches.energyPane) {
        for (int32_t K_MIN_BAR::*field : minuteEnergyPaneFields(c.series.header.stock.kind)) {
            StripPane pane;
            pane.firstSlot = slot++;
            pane.series.push_back(strip(StripStyle::CentredLine,
                                        values([field](const K_MIN_BAR& b) { return double(b.*field); }), bgr::red,
                                        bgr::lime, 2, true));
            panes.push_back(std::move(pane));
        }
    }
    if (c.switches.inventoryPane) {
        const int mode = c.switches.inventoryMode;
        StripPane pane;
        pane.firstSlot = slot++;
        const auto trend = [](const K_MIN_BAR& b) { return b.invTrend; };
        // Inventory modes: 0 histogram, 1 line, 2 both, 3 tendency min-max line, 4 histogram plus
        // tendency; any other mode leaves an empty pane.
        if (mode == 0 || mode == 2 || mode == 4)
            pane.series.push_back(strip(StripStyle::CentredHistogram, values(trend), bgr::red, bgr::black));
        if (mode == 1 || mode == 2)
            pane.series.push_back(strip(StripStyle::CentredLine, values(trend), kInventoryUp, kInventoryDown, 2, true));
        if (mode == 3 || mode == 4)
            pane.series.push_back(strip(StripStyle::MinMaxLine,
                                        values([](const K_MIN_BAR& b) { return b.invTendency; }), kTendency,
                                        kTendency, 2));
        panes.push_back(std::move(pane));
    }
    for (const StripPane& pane : panes)
        paintStripPane(c.p, pane, columns, l.plotLeft, l.plotWidth, l.subPaneTop, l.slotHeight);
}

} // namespace

// Returns the font's line height, the advance of the character 日 repeated eleven times, and the
// advance of "00000.00" plus three pixels, in MinuteChartMetrics' field order.
MinuteChartMetrics measureMinuteChartText(const MinuteChartFont& font)
{
    QFont face = chartFont(font.pointSize);
    face.setBold(font.bold);
    const QFontMetrics metrics(face);
    const QString day = QStringLiteral("日");
    return {metrics.height(), metrics.horizontalAdvance(day.repeated(11)),
            metrics.horizontalAdvance(QStringLiteral("00000.00")) + 3};
}

// The chart is resized before its colours and geometry are read, so both match the image. The
// background fill and the reset of barsPainted_ come before the null check, so a null image
// reports zero bars.
void MinuteChartRenderer::render(QImage& image)
{
    if (image.size() != chart_.size())
        chart_.resize(image.size());
    const DayChartColours& colours = chart_.colours();
    image.fill(toQColor(colours.background));
    barsPainted_ = 0;
    if (image.isNull())
        return;
    QPainter painter(&image);
    const MinuteChartGeometry& g = chart_.geometry();
    const MinuteChartLayout& l = g.layout;
    const Painting c{painter, chart_, chart_.model().series(), g, colours, chart_.model().switches};

    // The strip the energy reading is written on.
    if (l.plotWidth > 0 && l.headerHeight > 0)
        painter.fillRect(l.plotLeft, l.headerTop, l.plotWidth, l.headerHeight, Qt::yellow);
    paintColumn(c, image.height());
    // Without usable geometry only the background, header strip and column are painted, and
    // barsPainted_ stays 0.
    if (!g.ok)
        return;
    // The clip keeps navigation columns, candles and marks from spilling into the column or the
    // sub-panes.
    painter.setClipRect(l.plotLeft, l.plotTop, l.plotWidth, l.mainPaneHeight);
    if (c.switches.navigationBars)
        paintNavigation(c);
    paintCandles(c);
    paintMarks(c);
    if (c.switches.decisionLine)
        paintDecisionLine(c);
    // Clipping is turned off because the sub-panes lie below the main pane's clip.
    painter.setClipping(false);
    paintSubPanes(c);
    barsPainted_ = g.visible();
}

} // namespace qdx
