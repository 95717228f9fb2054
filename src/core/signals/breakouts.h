#pragma once
// Over-bought and over-sold breakouts: when the highs (lows) of the two bars
// before bar i rose (fell) by enough, a bar that reaches the level those
// moves project is marked 'U' ('D') with that level. Ratios and levels are
// compared after the 15-digit round trip, so a value computed a hair below a
// threshold lands on it.
#include "core/bars/k_day_bar.h"
#include "core/bars/k_min_bar.h"
#include "core/config/app_config.h"

#include <cstddef>
#include <optional>
#include <span>

namespace qdx {

struct Breakout {
    char display = ' ';   // 'U' or 'D'
    double level = 0;
};

// The day rule for bar i (i >= 3; nothing for smaller i). The China region
// tries three up and three down levels with the gate 10%, the Taiwan region
// two each with the gate 7%. The caller skips bars that carry a signal.
std::optional<Breakout> dayBreakoutAt(std::span<const K_DAY_BAR> bars, std::size_t i, Region region);

// The minute rule over a whole series: `display` of every bar from index 3
// on becomes ' ', 'U' or 'D' (with `breakLevel`); bars 0 to 2 are left as
// they are. A flat bar (open = close = high = low) among the two before bar
// i suppresses both tests.
void MarkBreakouts(std::span<K_MIN_BAR> bars, Region region);

} // namespace qdx
