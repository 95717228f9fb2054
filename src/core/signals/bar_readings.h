#pragma once
// Readings computed from stored bar values where the charts show them. Every
// division is guarded: a reading whose divisor is not positive is not shown
// (nothing) or reads 0, as each function says.
#include "core/bars/k_day_bar.h"
#include "core/bars/k_min_bar.h"

#include <cstdint>
#include <optional>
#include <span>

namespace qdx {

// (close - line) * 100 / line in percent; nothing when line is not positive
// (0 means the server sent no line) or the result is not finite.
std::optional<double> lineDeviation(double close, double line);

inline std::optional<double> decisionDeviation(const K_DAY_BAR& bar) { return lineDeviation(bar.close, bar.decision); }
inline std::optional<double> navigationDeviation(const K_DAY_BAR& bar) { return lineDeviation(bar.close, bar.navigation); }
inline std::optional<double> directionDeviation(const K_DAY_BAR& bar) { return lineDeviation(bar.close, bar.direction); }
inline std::optional<double> decisionDeviation(const K_MIN_BAR& bar) { return lineDeviation(bar.close, bar.decision); }
inline std::optional<double> navigationDeviation(const K_MIN_BAR& bar) { return lineDeviation(bar.close, bar.navigation); }

// Head/bottom trend: the navigation deviation when close and navigation are
// positive, else 0. A value >= 0 reads as a head, a negative one as a bottom
// of its absolute value.
double headBottomTrend(double close, double navigation);
inline double headBottomTrend(const K_DAY_BAR& bar) { return headBottomTrend(bar.close, bar.navigation); }
inline double headBottomTrend(const K_MIN_BAR& bar) { return headBottomTrend(bar.close, bar.navigation); }

// Long/short trend of a day bar: invEnergy - invAverage + invTrend
// + closeMinusDecision / close * 100 when close > 0, else 0.
double longShortTrend(const K_DAY_BAR& bar);

// Holding gain in whole percent, truncated toward zero (a gain a rounding
// error below a whole percent counts as that percent): from the open of the
// first visible bar to the close of the latest trading day (the bar before
// the placeholder). 0 when either price is not positive or either bar does
// not exist; cut to the int range.
int holdingGain(std::span<const K_DAY_BAR> bars, int firstVisible);

// Sum of mainForce over bars i, i-1, ..., i-4 (fewer at the start), in 64
// bits so peer values cannot overflow it. 0 for an index outside the series.
int64_t mainSum5(std::span<const K_DAY_BAR> bars, int i);

} // namespace qdx
