/*
 * Finds, in one pass over the bars in view, the price bounds, label positions, volume, ratio, gap
 * and sub-pane extents that the day chart's scales use. dayPaneValue maps a pane selector to a bar
 * reading. dayViewExtremes walks from the clamped first index and skips non-finite values so they
 * never reach a scale, and widen grows each pane's extent. DayExtremesCache recomputes only when
 * it has been invalidated or the bar count or first index changes, and counts each recomputation
 * in passes.
 */
#include "core/charts/day_view_extremes.h"

#include "core/signals/bar_readings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qdx {

double dayPaneValue(const K_DAY_BAR& bar, DayPaneValue value)
{
    switch (value) {
    case DayPaneValue::HeadBottomTrend: return headBottomTrend(bar);
    case DayPaneValue::LongShortTrend: return longShortTrend(bar);
    case DayPaneValue::Retail: return bar.retail;
    case DayPaneValue::MidHolder: return bar.midHolder;
    case DayPaneValue::LargeHolder: return bar.largeHolder;
    case DayPaneValue::MainForce: return bar.mainForce;
    case DayPaneValue::InvTrend: return bar.invTrend;
    case DayPaneValue::InvEnergy: return bar.invEnergy;
    case DayPaneValue::InvAverage: return bar.invAverage;
    }
    // Only reached for a value outside the listed enumerators, which reads 0.
    return 0;
}

namespace {

void widen(ValueExtent& extent, double v)
{
    if (!std::isfinite(v))
        return;
    extent.largest = std::max(extent.largest, std::fabs(v));
    // The first finite value sets lo and hi directly, so the zero defaults never widen the range:
    // values 3 and −2 give lo −2, hi 3, largest 3.
    extent.lo = extent.seen ? std::min(extent.lo, v) : v;
    extent.hi = extent.seen ? std::max(extent.hi, v) : v;
    extent.seen = true;
}

} // namespace

DayViewExtremes dayViewExtremes(std::span<const K_DAY_BAR> bars, int first)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    DayViewExtremes e;
    double maxPrice = -inf, minPrice = inf, highest = -inf, lowest = inf;
    bool anyRatio = false;
    const int count = int(bars.size());
    // A first index at or past the end runs no iterations and leaves every default in place.
    for (int i = std::clamp(first, 0, count); i < count; ++i) {
        const K_DAY_BAR& bar = bars[std::size_t(i)];
        if (std::isfinite(bar.high))
            maxPrice = std::max(maxPrice, bar.high);
        // Both lines always raise the top, but only a positive line lowers the bottom, so a zero
        // (absent) line does not drag the scale down to 0.
        for (const double line : {bar.decision, bar.navigation}) {
            if (!std::isfinite(line))
                continue;
            maxPrice = std::max(maxPrice, line);
            if (line > 0)
                minPrice = std::min(minPrice, line);
        }
        if (std::isfinite(bar.low))
            minPrice = std::min(minPrice, bar.low);
        // The strict comparison keeps the index of the first of equal highs, and likewise for lows
        // below.
        if (std::isfinite(bar.high) && bar.high > highest) {
            highest = bar.high;
            e.highLabelIndex = i;
        }
        if (std::isfinite(bar.low) && bar.low < lowest) {
            lowest = bar.low;
            e.lowLabelIndex = i;
        }
        e.maxVolume = std::max<int64_t>(e.maxVolume, bar.volume);
        if (std::isfinite(bar.mainRatio)) {
            // The first finite ratio seeds both bounds, so the zero defaults do not count.
            e.maxRatio = anyRatio ? std::max(e.maxRatio, bar.mainRatio) : bar.mainRatio;
            e.minRatio = anyRatio ? std::min(e.minRatio, bar.mainRatio) : bar.mainRatio;
            anyRatio = true;
        }
        // Gaps count only where the line is non-zero.
        if (bar.navigation != 0 && std::isfinite(bar.close - bar.navigation))
            e.maxNavigationGap = std::max(e.maxNavigationGap, std::fabs(bar.close - bar.navigation));
        if (bar.direction != 0 && std::isfinite(bar.close - bar.direction))
            e.maxDirectionGap = std::max(e.maxDirectionGap, std::fabs(bar.close - bar.direction));

        widen(e.panes[std::size_t(DayPaneValue::HeadBottomTrend)], headBottomTrend(bar));
        widen(e.panes[std::size_t(DayPaneValue::LongShortTrend)], longShortTrend(bar));
        widen(e.panes[std::size_t(DayPaneValue::Retail)], bar.retail);
        widen(e.panes[std::size_t(DayPaneValue::MidHolder)], bar.midHolder);
        widen(e.panes[std::size_t(DayPaneValue::LargeHolder)], bar.largeHolder);
        widen(e.panes[std::size_t(DayPaneValue::MainForce)], bar.mainForce);
        widen(e.panes[std::size_t(DayPaneValue::InvTrend)], bar.invTrend);
        widen(e.panes[std::size_t(DayPaneValue::InvEnergy)], bar.invEnergy);
        widen(e.panes[std::size_t(DayPaneValue::InvAverage)], bar.invAverage);
    }
    e.anyPrice = std::isfinite(maxPrice) && std::isfinite(minPrice);
    // Non-finite results from an empty walk become 0, and anyPrice tells the caller whether both
    // bounds were found.
    e.maxPrice = std::isfinite(maxPrice) ? maxPrice : 0;
    e.minPrice = std::isfinite(minPrice) ? minPrice : 0;
    e.highest = std::isfinite(highest) ? highest : 0;
    e.lowest = std::isfinite(lowest) ? lowest : 0;
    return e;
}

const DayViewExtremes& DayExtremesCache::over(std::span<const K_DAY_BAR> bars, int first)
{
    // The key is only validity, count and first index: changed bar contents with the same count
    // need invalidate() first.
    if (!valid_ || count_ != bars.size() || first_ != first) {
        extremes_ = dayViewExtremes(bars, first);
        count_ = bars.size();
        first_ = first;
        valid_ = true;
        ++passes_;
    }
    return extremes_;
}

} // namespace qdx
