/*
 * Lays a day series out as a frame: the visible range, each bar's start and width with the
 * magnifier's wider bars, the bars drawn per pixel column, the price scale and the marks.
 * computeDayChartFrame writes hidden flags and derived codes back into the series. Between
 * drawings it reuses the frame's vectors and the cache's extremes and codes. The frame's helpers
 * then map bar indices and prices to clamped pixels for painting and hit tests.
 */
#include "core/charts/day_chart_frame.h"

#include "core/signals/day_codes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qdx {

namespace {

constexpr double kMaxRow = 1'000'000;

// Non-finite values map to 0, and the rest are clamped to ±kMaxRow before truncation, so a
// degenerate scale cannot overflow the int conversion.
int pixel(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value, -kMaxRow, kMaxRow));
}

} // namespace

MagnifierWindow magnifierAround(int level, int cursor, int firstVisible, int lastBar)
{
    MagnifierWindow window;
    window.level = std::clamp(level, 0, 10);
    if (lastBar < firstVisible)
        return window;
    // For example, cursor 5 with first 0 and last 100 gives lo 0 and hi 14.
    window.lo = std::clamp(cursor - 10, firstVisible, lastBar);
    window.hi = std::clamp(cursor + 9, firstVisible, lastBar);
    return window;
}

int dayVisibleCount(int count, int firstVisible)
{
    // For example, count 100 with firstVisible 90 shows 10 bars; firstVisible 96 (within five of
    // the end) or -1 shows all 100.
    if (firstVisible >= 0 && firstVisible < count - 5)
        return count - firstVisible;
    return count;
}

int DayChartFrame::startX(int i) const
{
    return inView(i) ? pixel(x[std::size_t(i - firstVisible)]) : 0;
}

int DayChartFrame::endX(int i) const
{
    return inView(i) ? pixel(x[std::size_t(i - firstVisible)] + width[std::size_t(i - firstVisible)]) : 0;
}

double DayChartFrame::barWidth(int i) const
{
    return inView(i) ? width[std::size_t(i - firstVisible)] : 0;
}

int DayChartFrame::centreX(int i) const
{
    if (!inView(i))
        return 0;
    const std::size_t k = std::size_t(i - firstVisible);
    return pixel(x[k] + width[k] / 2);
}

int DayChartFrame::y(double price) const
{
    return pixel(layout.priceBaseY() - (price - minPrice) * pixelsPerPrice);
}

int DayChartFrame::barAt(int px) const
{
    // Bars whose rounded span is empty are skipped, and the lowest index whose span holds the
    // column wins.
    for (int i = firstVisible; i < count; ++i) {
        const int start = startX(i);
        const int end = endX(i);
        if (start < end && px >= start && px < end)
            return i;
    }
    return -1;
}

DayChartFrame computeDayChartFrame(DaySeries& series, const DayChartLayout& layout,
                                   const DayChartSwitches& switches, const MagnifierWindow& magnifier,
                                   Region region)
{
    DayChartFrame frame;
    DayFrameCache cache;
    computeDayChartFrame(frame, series, layout, switches, magnifier, region, cache);
    return frame;
}

void computeDayChartFrame(DayChartFrame& frame, DaySeries& series, const DayChartLayout& layout,
                          const DayChartSwitches& switches, const MagnifierWindow& magnifier, Region region,
                          DayFrameCache& cache)
{
    {
        // Rebuilds the frame from defaults but keeps the vectors' storage: they are moved into the
        // fresh frame and cleared, so their capacity survives.
        DayChartFrame fresh;
        fresh.x = std::move(frame.x);
        fresh.width = std::move(frame.width);
        fresh.drawn = std::move(frame.drawn);
        fresh.marks = std::move(frame.marks);
        fresh.animated = std::move(frame.animated);
        fresh.x.clear();
        fresh.width.clear();
        fresh.drawn.clear();
        fresh.marks.clear();
        fresh.animated.clear();
        frame = std::move(fresh);
    }
    frame.layout = layout;
    frame.count = series.count();
    if (!layout.ok || frame.count < 1)
        return;
    const int count = frame.count;
    const int visible = dayVisibleCount(count, series.header.firstVisible);
    frame.firstVisible = count - visible;
    const int first = frame.firstVisible;
    const auto bars = series.bars();
    auto codes = series.codes();

    // Widths: an even share of the plot, or, while the magnifier's bars are
    // wider, what the magnified bars leave.
    const double plotWidth = layout.plotWidth;
    double w = plotWidth / visible;
    int magnified = 0;
    for (int i = first; i < count; ++i)
        magnified += magnifier.contains(i) ? 1 : 0;
    const double magWidth = magnifier.width();
    // For example, a 400 px plot with 100 visible bars gives w 4. At level 5 (10 px) with 20
    // magnified bars, the other 80 share 400 - 200, so w is 2.5.
    if (w < magWidth) {
        const double rest = std::max(plotWidth - magWidth * magnified, 0.0);
        const int others = visible - magnified;
        // When every visible bar is magnified, no other bars are left to divide the rest.
        w = others >= 1 ? rest / others : rest;
    }
    frame.normalWidth = w;

    frame.x.resize(std::size_t(visible));
    frame.width.resize(std::size_t(visible));
    frame.drawn.reserve(std::size_t(std::min(visible, layout.plotWidth + 2)));

    double xAt = layout.plotLeft;
    int lastShownColumn = std::numeric_limits<int>::min();
    for (int i = first; i < count; ++i) {
        const std::size_t k = std::size_t(i - first);
        const double bw = magnifier.contains(i) && magWidth > w ? magWidth : w;
        frame.x[k] = xAt;
        frame.width[k] = bw;
        xAt += bw;
        // At most one drawn bar per pixel column; the latest day and the
        // placeholder are always drawn.
        const int column = pixel(frame.x[k]);
        const bool hidden = i < count - 2 && column == lastShownColumn;
        if (!hidden) {
            lastShownColumn = column;
            frame.drawn.push_back(i);
        }
        codes[std::size_t(i)].hidden = hidden;
    }
    // Bars before the view are also marked hidden, so a flag from an earlier, wider view does not
    // survive.
    for (int i = 0; i < first; ++i)
        codes[std::size_t(i)].hidden = true;

    const DayViewExtremes& extremes = cache.extremes.over(bars, first);
    frame.extremes = extremes;
    frame.ok = true;

    double maxPrice = extremes.maxPrice;
    double minPrice = extremes.minPrice;
    // A flat view gets a 0.02 band: 5.00 becomes 4.99..5.01. A price of 0.005 becomes 0.01..0.015,
    // because the low may not drop to zero or below.
    if (extremes.anyPrice && maxPrice == minPrice) {
        maxPrice += 0.01;
        minPrice = minPrice - 0.01 > 0 ? minPrice - 0.01 : 0.01;
    }
    cache.codes.applyTo(bars, codes, region);

    const int span = layout.priceSpan();
    frame.maxPrice = maxPrice;
    frame.minPrice = minPrice;
    // An image too small for a price area, or no positive price in view,
    // leaves the price area empty rather than drawing it upside down.
    frame.pricesUsable = frame.maxPrice > 0 && frame.minPrice > 0 && frame.maxPrice > frame.minPrice && span > 0;
    if (!frame.pricesUsable)
        return;
    frame.pixelsPerPrice = span / (frame.maxPrice - frame.minPrice);
    // Forty pixels of headroom sit above the highest price; with 2 pixels per price unit, the top
    // row is max + 20.
    frame.priceAtTop = frame.maxPrice + 40 / frame.pixelsPerPrice;
    const double largestGap = std::max(extremes.maxNavigationGap, extremes.maxDirectionGap);
    // Compare mode scales the larger of the two gaps to half the price span.
    if (switches.trendBars == TrendBarsMode::Compare && largestGap > 0)
        frame.deviationScale = (span / 2.0) / largestGap;

    PromotionToggles toggles;
    toggles.longShortArrows = switches.longShortArrows;
    toggles.shortBuySell = switches.shortBuySell;
    toggles.headBottomHints = switches.headBottomHints;
    // Promotion is given only the drawn indices, and its marks are kept in the order it returns
    // them.
    for (const SignalMark& mark : PromoteSignals(bars, codes, frame.drawn, toggles))
        frame.marks.push_back({dayMarkKindOf(mark.kind), mark.index});
    // Animated marks are checked per drawn bar, with at most one per bar.
    for (const int i : frame.drawn)
        if (const auto kind = animatedMarkKind(bars, codes, i, switches))
            frame.animated.push_back({*kind, i});
}

} // namespace qdx
