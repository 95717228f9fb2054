#pragma once
// The display codes of a day series, rebuilt from the server's state codes
// before every full drawing. A position machine turns reference signals into
// shown signals: the first 'B' or 'S' only settles the position, a repeated
// 'B' while long (or 'S' while short) shows nothing, and on the two bars
// after a signal a strong continuation shows as an add signal 'b' or 's'.
// Bars without a signal then get the over-bought/over-sold breakout rule.
#include "core/bars/k_day_bar.h"
#include "core/config/app_config.h"

#include <span>

namespace qdx {

// Writes display, promoted (cleared) and breakLevel of codes[i] for every
// bar i present in both spans; the hidden flag belongs to the chart and is
// kept.
void DeriveDayCodes(std::span<const K_DAY_BAR> bars, std::span<DayBarCodes> codes, Region region);

} // namespace qdx
