#pragma once
// Small numeric rules shared by the bar series, the charts and the studies.
#include "core/config/region.h"
#include <cstdint>

namespace qdx {


// The value written as decimal text with 15 significant digits and read
// back. Ratios and levels are compared after this round trip so that values
// computed a little differently land on the same side of a threshold.
double roundTrip15(double value);

// x × scale rounded half away from zero, divided by scale. x is returned
// unchanged when scale < 1, x is 0, or x × scale does not fit a 64-bit
// integer (including non-finite input).
double RoundToDecimals(double x, double scale);

struct TickFloor {
    double price = 0;
    double tick = 0;   // 0 where prices are not put on a grid (China region)
};

// The price cut down to the exchange's tick grid: unchanged in the China
// region; in the Taiwan region the tick depends on the price band and on
// whether the instrument is a warrant.
TickFloor FloorToTick(double price, bool warrant, Region region);

// 10 to the power of decimals, with decimals clamped to 0..8.
double priceScale(int decimals);
int clampDecimals(int decimals);

} // namespace qdx
