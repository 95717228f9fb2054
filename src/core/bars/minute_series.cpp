/*
 * Resets a minute series to zero bars, capped at kMaxBars, and shifts it down by one bar for a new
 * minute while the forecast bar stays last.
 */
#include "core/bars/minute_series.h"

#include <algorithm>

namespace qdx {

MinuteSeries::MinuteSeries(int periodMinutes) : period_(periodMinutes)
{
    clear();
}

void MinuteSeries::clear()
{
    header = SeriesHeader{};
    ResetBars(kInitialBars);
}

void MinuteSeries::ResetBars(int n)
{
    store_.ResetBars(std::min(n, kMaxBars));
}

bool MinuteSeries::shiftForNewMinute()
{
    const int n = count();
    if (n <= 2)
        return false;
    auto& bars = store_.bars();
    // Bar n-1, the forecast, lies outside the moved range.
    std::move(bars.begin() + 1, bars.begin() + (n - 1), bars.begin());
    bars[static_cast<std::size_t>(n - 2)] = K_MIN_BAR{};
    return true;
}

} // namespace qdx
