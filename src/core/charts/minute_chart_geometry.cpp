/*
 * Turns a layout and the bars into one drawing's geometry: it clamps the first visible bar,
 * derives the bar width, fits the main pane's price scale to the visible bars' positive prices,
 * then fills each visible bar's column span and navigation colour. The member functions map bars
 * and prices to pixels and back with those same numbers, so drawing and hit testing agree. Any
 * failed check returns the geometry with ok false and no spans, and barAt then finds nothing.
 * minuteMarkAnchor places a mark from the geometry and minuteMarkShape draws its outline around
 * that point.
 */
#include "core/charts/minute_chart_geometry.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

constexpr double kRowLimit = 1'000'000;
constexpr int kSmallestMark = 9;
constexpr int kHintOffset = 12;   // rows between a bar's end and its head/bottom hint

int clampedRow(double row)
{
    // NaN and infinite rows map to row 0.
    if (!std::isfinite(row))
        return 0;
    // Clamping before truncation keeps the conversion to int defined.
    return static_cast<int>(std::trunc(std::clamp(row, -kRowLimit, kRowLimit)));
}

} // namespace

int MinuteChartGeometry::centreX(int i) const
{
    // Example: plotLeft 50, bar width 8 and the bar two places after the first visible one give 50
    // + 16 + 4 = 70.
    return clampedRow(x(i) + barWidth / 2);
}

int MinuteChartGeometry::y(double price) const
{
    // Higher prices give smaller rows; bottomY is the row of minPrice.
    return clampedRow(bottomY - (price - minPrice) * pixelsPerPrice);
}

double MinuteChartGeometry::priceAt(int row) const
{
    // The negated test also turns a NaN scale into price 0.
    if (!(pixelsPerPrice > 0))
        return 0;
    // The plot's top row stands one margin above maxPrice; with k 2 and maxPrice 100 it reads 115,
    // and ten rows lower 110.
    const double top = maxPrice + kMinutePriceMargin / pixelsPerPrice;
    return top - (row - layout.plotTop) / pixelsPerPrice;
}

int MinuteChartGeometry::barAt(int column) const
{
    // Spans are indexed from firstVisible, so the slot number is offset back to a bar index.
    for (std::size_t k = 0; k < spans.size(); ++k)
        if (spans[k].contains(column))
            return firstVisible + int(k);
    return -1;
}

MinuteChartGeometry minuteChartGeometry(const MinuteChartLayout& layout, std::span<const K_MIN_BAR> bars,
                                        int firstVisible)
{
    MinuteChartGeometry g;
    g.layout = layout;
    g.count = int(bars.size());
    // An out-of-range first bar is pulled onto a real bar, or 0 when there are none.
    g.firstVisible = std::clamp(firstVisible, 0, std::max(g.count - 1, 0));
    if (!minuteChartCanDraw(layout, g.count, g.firstVisible))
        return g;
    // Example: plotWidth 600 over 60 visible bars gives 10 pixels per bar.
    g.barWidth = double(layout.plotWidth) / g.visible();

    // Prices of 0 are bars without that value (the empty bars of a new
    // chart, a bar without a decision price): they would drag the range
    // down to 0 and squash every candle into a few rows.
    bool any = false;
    double lo = 0, hi = 0;
    const auto take = [&](double price) {
        if (!(price > 0) || !std::isfinite(price))
            return;
        lo = any ? std::min(lo, price) : price;
        hi = any ? std::max(hi, price) : price;
        any = true;
    };
    for (int i = g.firstVisible; i < g.count; ++i) {
        const K_MIN_BAR& bar = bars[std::size_t(i)];
        take(bar.high);
        take(bar.low);
        take(bar.decision);
        take(bar.navigation);
    }
    // No usable price, or a flat range, leaves the chart without a scale.
    if (!any || !(hi - lo > 0))
        return g;
    const int paneHeight = layout.mainPaneHeight;
    // Example: a 300-row pane and prices 100 to 130 give (300 - 60) / 30 = 8 pixels per price
    // unit.
    const double k = (paneHeight - 2 * kMinutePriceMargin) / (hi - lo);
    if (!(k > 0) || !std::isfinite(k))
        return g;
    g.minPrice = lo;
    g.maxPrice = hi;
    g.pixelsPerPrice = k;
    g.bottomY = layout.plotTop + paneHeight - kMinutePriceMargin;

    const int visible = g.visible();
    g.spans.resize(std::size_t(visible));
    g.navigationUp.assign(std::size_t(visible), false);
    const double w = g.barWidth;
    for (int k2 = 0; k2 < visible; ++k2) {
        const int i = g.firstVisible + k2;
        MinuteBarSpan& span = g.spans[std::size_t(k2)];
        // Bars wider than 2 pixels lose a column between bodies: at x 50 and width 10 the body
        // spans 51 to 59, and column 60 is skipped by the next bar too.
        if (w - 2 > 0) {
            span.left = clampedRow(g.x(i) + 1);
            span.right = clampedRow(g.x(i + 1)) - 1;
        } else {
            span.left = clampedRow(g.x(i));
            // Narrow bars may get an empty span: x 50 and width 0.5 give 50 to 49, so barAt never
            // finds them.
            span.right = clampedRow(g.x(i) + w) - 1;
        }
        const K_MIN_BAR& bar = bars[std::size_t(i)];
        if (bar.navigation != 0) {
            // A close on the line keeps the colour of the bar before it.
            const bool previousUp = k2 > 0 && g.navigationUp[std::size_t(k2 - 1)];
            g.navigationUp[std::size_t(k2)] =
                bar.close > bar.navigation || (bar.close == bar.navigation && previousUp);
        }
    }
    // Set only after every check has passed and every span is filled.
    g.ok = true;
    return g;
}

MinuteMarkShape minuteMarkShape(MinuteMarkKind kind, int x, int y, double barWidth)
{
    MinuteMarkShape shape;
    // A NaN or infinite width counts as 0, and widths are capped at 1000 pixels.
    const int width = std::isfinite(barWidth) ? static_cast<int>(std::clamp(barWidth, 0.0, 1000.0)) : 0;
    const int a = std::max(width, kSmallestMark);
    const int h = a / 2;
    shape.shortSide = isShortMark(kind);
    // d points away from the bar: rows upward for short marks above the high, downward for long
    // marks below the low.
    const int d = shape.shortSide ? -5 : 5;
    switch (kind) {
    case MinuteMarkKind::ShortArrow:
    case MinuteMarkKind::LongArrow:
        shape.form = MinuteMarkShape::Form::Arrow;
        // Left wing, tip, shaft end, back to the tip, right wing; x 100, y 200, a long mark and
        // width 9 give (97,210), (100,205), (100,215), (100,205), (103,210).
        shape.arrow = {QPoint(x - h + 1, y + 2 * d), QPoint(x, y + d), QPoint(x, y + 3 * d), QPoint(x, y + d),
                       QPoint(x + h - 1, y + 2 * d)};
        break;
    case MinuteMarkKind::StopProfitAbove:
    case MinuteMarkKind::StopProfitBelow:
    case MinuteMarkKind::StopLossAbove:
    case MinuteMarkKind::StopLossBelow: {
        shape.form = MinuteMarkShape::Form::Ellipse;
        shape.hollow = kind == MinuteMarkKind::StopLossAbove || kind == MinuteMarkKind::StopLossBelow;
        // The circle's box starts d rows from the anchor and reaches a - 1 rows further away from
        // the bar.
        const int far = shape.shortSide ? y + d - (a - 1) : y + d + (a - 1);
        // min and max order the corners so the box is valid in both directions.
        shape.ellipse = QRect(QPoint(x - h + 1, std::min(y + d, far)), QPoint(x + h, std::max(y + d, far)));
        break;
    }
    case MinuteMarkKind::OverBought:
    case MinuteMarkKind::OverSold:
        shape.form = MinuteMarkShape::Form::Triangles;
        for (int t = 0; t < 2; ++t) {
            // The second triangle sits d rows further out than the first.
            const int dy = t * d;
            shape.triangles[t] = {QPoint(x, y + d + dy), QPoint(x - h + 1, y + 2 * d + dy),
                                  QPoint(x + h - 1, y + 2 * d + dy)};
        }
        break;
    }
    return shape;
}

QPoint minuteMarkAnchor(const MinuteChartGeometry& geometry, const MinuteMark& mark)
{
    const int x = geometry.centreX(mark.bar);
    const bool shortSide = isShortMark(mark.kind);
    // Long marks start one row below their price's row.
    int y = shortSide ? geometry.y(mark.price) : geometry.y(mark.price) + 1;
    if (mark.kind == MinuteMarkKind::OverBought)
        y -= kHintOffset;
    else if (mark.kind == MinuteMarkKind::OverSold)
        y += kHintOffset;
    return {x, y};
}

} // namespace qdx
