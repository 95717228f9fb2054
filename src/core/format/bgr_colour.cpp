#include "core/format/bgr_colour.h"

#include <algorithm>
#include <cmath>

namespace qdx {

Bgr ShiftColour(Bgr colour, int step, bool lighten, int floor, int cap, double factor)
{
    // Any d beyond ±255 moves every channel to a bound; limiting it first keeps
    // the conversion to int defined for absurd steps and factors.
    const double scaled = static_cast<double>(step) * factor;
    const int d = std::isnan(scaled) ? 0 : static_cast<int>(std::clamp(scaled, -512.0, 512.0));
    const auto shift = [&](int channel) {
        int shifted = channel;
        if (lighten)
            shifted = channel + d > cap ? cap : channel + d;
        else
            shifted = channel - d < floor ? floor : channel - d;
        return std::clamp(shifted, 0, 255);
    };
    return Bgr::fromRgb(shift(colour.red()), shift(colour.green()), shift(colour.blue()));
}

} // namespace qdx
