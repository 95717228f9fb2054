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
#include <vector>

namespace qdx {

// Writes display, promoted (cleared) and breakLevel of codes[i] for every
// bar i present in both spans; the hidden flag belongs to the chart and is
// kept.
void DeriveDayCodes(std::span<const K_DAY_BAR> bars, std::span<DayBarCodes> codes, Region region);

// The derived codes of a series kept between drawings. Deriving walks every
// bar with the breakout rule, which at 50,000 bars costs more than painting
// them, while a drawing for a new size, zoom or scroll changes no code.
// Promotion then rewrites the display of some drawn bars, so every drawing
// starts again from the kept codes.
class DayCodesCache {
public:
    // The bars changed: the next applyTo() derives again.
    void invalidate() { valid_ = false; }
    // Writes display, promoted and breakLevel as DeriveDayCodes would,
    // deriving only after invalidate() or when the bar count or the region
    // differ from the last derivation; hidden flags are kept.
    void applyTo(std::span<const K_DAY_BAR> bars, std::span<DayBarCodes> codes, Region region);
    int derivations() const { return derivations_; }

private:
    std::vector<DayBarCodes> derived_;
    Region region_ = Region::China;
    bool valid_ = false;
    int derivations_ = 0;
};

} // namespace qdx
