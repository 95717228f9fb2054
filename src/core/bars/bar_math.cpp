/*
 * Implements the bar rounding rules: a 15-digit text round trip, rounding to a decimal scale,
 * Taiwan tick flooring, and clamped decimal powers.
 */
#include "core/bars/bar_math.h"

#include "core/config/app_config.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qdx {

double roundTrip15(double value)
{
    if (!std::isfinite(value))
        return value;
    char text[32];
    // 32 bytes hold 15 significant digits with sign, point and exponent. If parsing fails, back
    // keeps the input. For example, 0.1 + 0.2 prints as "0.3" and reads back as 0.3.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    double back = value;
    std::from_chars(text, written.ptr, back);
    return back;
}

double RoundToDecimals(double x, double scale)
{
    if (scale < 1 || x == 0 || !std::isfinite(x) || !std::isfinite(scale))
        return x;
    const double scaled = x * scale;
    // 2^63: beyond it the conversion to a 64-bit integer is undefined.
    constexpr double limit = 9223372036854775808.0;
    if (!(std::fabs(scaled) < limit))
        return x;
    // 12.3456 at scale 100 becomes 1234.56, rounds to 1235 and gives 12.35. -0.125 becomes -12.5,
    // which rounds away from zero to -13, giving -0.13.
    return static_cast<double>(std::llround(scaled)) / scale;
}

namespace {

double taiwanTick(double price, bool warrant)
{
    struct Band { double from; double ordinary; double warrant; };
    static constexpr Band bands[] = {
        {1000, 5, 5}, {500, 1, 5}, {100, 0.5, 1}, {50, 0.1, 0.5}, {10, 0.05, 0.1}, {5, 0.01, 0.05},
    };
    // Bands run from high to low, and the first band whose lower bound the price reaches wins.
    // 57.3 falls in the 50 band, with tick 0.1 (0.5 for a warrant); below 5 the tick is 0.01.
    for (const Band& band : bands)
        if (price >= band.from)
            return warrant ? band.warrant : band.ordinary;
    return 0.01;
}

} // namespace

TickFloor FloorToTick(double price, bool warrant, Region region)
{
    if (region != Region::Taiwan || !std::isfinite(price))
        return {price, 0};
    const double tick = taiwanTick(price, warrant);
    const double perUnit = 1 / tick;
    // The round trip keeps a product such as 572.9999999999999 from flooring one tick low. 57.37
    // with tick 0.1 gives 573.7, which floors to 573, giving 57.3.
    const double steps = std::floor(roundTrip15(price * perUnit));
    return {steps / perUnit, tick};
}

int clampDecimals(int decimals)
{
    return decimals < 0 ? 0 : (decimals > 8 ? 8 : decimals);
}

double priceScale(int decimals)
{
    static constexpr double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    return powers[clampDecimals(decimals)];
}

} // namespace qdx
