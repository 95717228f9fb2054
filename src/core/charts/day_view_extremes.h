#pragma once
// The extremes the day chart's scales need over the bars in view: prices
// and their labels, volume, the main-force ratio, the trend-bar gaps and
// every value a sub-pane can show. One pass over the bars finds them all;
// the cache keeps them while neither the bars nor the first bar in view
// change, so a drawing for a new size, zoom or switch does not walk a long
// series again.
#include "core/bars/k_day_bar.h"

#include <array>
#include <cstdint>
#include <span>

namespace qdx {

// The values the sub-panes draw, read from one bar.
enum class DayPaneValue {
    HeadBottomTrend,
    LongShortTrend,
    Retail,
    MidHolder,
    LargeHolder,
    MainForce,
    InvTrend,
    InvEnergy,
    InvAverage,
};
inline constexpr std::size_t kDayPaneValueCount = 9;

double dayPaneValue(const K_DAY_BAR& bar, DayPaneValue value);

// Largest |v| and (lo, hi) over the finite values; all 0 when none is.
struct ValueExtent {
    double largest = 0;
    double lo = 0, hi = 0;
    bool seen = false;
};

struct DayViewExtremes {
    // Price scale: highs, decision and navigation lines above; lows and the
    // positive lines below. Not finite when no bar has a usable value.
    double maxPrice = 0, minPrice = 0;
    bool anyPrice = false;
    double highest = 0, lowest = 0;   // for the labels; 0 without one
    int highLabelIndex = -1, lowLabelIndex = -1;   // first of equal extremes
    int64_t maxVolume = 0;
    double maxRatio = 0, minRatio = 0;
    double maxNavigationGap = 0, maxDirectionGap = 0;   // |close − line|
    std::array<ValueExtent, kDayPaneValueCount> panes{};

    const ValueExtent& pane(DayPaneValue value) const { return panes[std::size_t(value)]; }
};

// The extremes over bars[first..], first clamped into the bars.
DayViewExtremes dayViewExtremes(std::span<const K_DAY_BAR> bars, int first);

class DayExtremesCache {
public:
    // The bars changed: the next over() walks them again.
    void invalidate() { valid_ = false; }
    const DayViewExtremes& over(std::span<const K_DAY_BAR> bars, int first);
    int passes() const { return passes_; }

private:
    DayViewExtremes extremes_;
    std::size_t count_ = 0;
    int first_ = -1;
    bool valid_ = false;
    int passes_ = 0;
};

} // namespace qdx
