#include "core/signals/bar_readings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qdx {

std::optional<double> lineDeviation(double close, double line)
{
    if (!(line > 0))
        return std::nullopt;
    const double deviation = (close - line) * 100 / line;
    if (!std::isfinite(deviation))
        return std::nullopt;
    return deviation;
}

double headBottomTrend(double close, double navigation)
{
    if (!(close > 0) || !(navigation > 0))
        return 0;
    return lineDeviation(close, navigation).value_or(0);
}

double longShortTrend(const K_DAY_BAR& bar)
{
    if (!(bar.close > 0))
        return 0;
    const double trend = bar.invEnergy - bar.invAverage + bar.invTrend + bar.closeMinusDecision / bar.close * 100;
    return std::isfinite(trend) ? trend : 0;
}

int holdingGain(std::span<const K_DAY_BAR> bars, int firstVisible)
{
    if (bars.size() < 2 || firstVisible < 0 || std::size_t(firstVisible) >= bars.size())
        return 0;
    const double open = bars[std::size_t(firstVisible)].open;
    const double close = bars[bars.size() - 2].close;
    if (!(open > 0) || !(close > 0))
        return 0;
    // A gain a rounding error below a whole percent counts as that percent:
    // 10 -> 10.7 computes as 6.9999999999999929 and must read 7, not 6. The
    // tolerance is far above the error of the three operations and far below
    // the step between the gains of realistic prices.
    double gain = (close - open) * 100 / open;
    const double nearest = std::round(gain);
    if (std::fabs(gain - nearest) <= 1e-12 * std::max(1.0, std::fabs(gain)))
        gain = nearest;
    gain = std::trunc(gain);
    if (!std::isfinite(gain))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(gain, lowest, highest));
}

int64_t mainSum5(std::span<const K_DAY_BAR> bars, int i)
{
    if (i < 0 || std::size_t(i) >= bars.size())
        return 0;
    int64_t sum = 0;
    for (int k = i; k >= 0 && k > i - 5; --k)
        sum += bars[std::size_t(k)].mainForce;
    return sum;
}

} // namespace qdx
