#pragma once
// The tick chart's fixed colours and the colour rule of its prices.
#include "core/format/bgr_colour.h"

#include <optional>

namespace qdx {

namespace tickcolour {
inline constexpr Bgr background = Bgr::fromRgb(20, 0, 20);
inline constexpr Bgr secondLine = Bgr::fromRgb(220, 120, 0);
inline constexpr Bgr hourLine = Bgr::fromRgb(120, 0, 0);
inline constexpr Bgr up = Bgr::fromRgb(255, 63, 63);
} // namespace tickcolour

struct PriceColours {
    Bgr text = bgr::white;
    std::optional<Bgr> background;
    friend bool operator==(const PriceColours&, const PriceColours&) = default;
};

// At or above a positive limit-up: yellow on maroon; at or below a positive
// limit-down: lime on teal; otherwise RGB(255,63,63) above the close, white
// equal to it, lime below, gray for no price.
PriceColours tickPriceColours(double price, double close, double limitUp = 0, double limitDown = 0);

} // namespace qdx
