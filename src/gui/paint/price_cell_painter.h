#pragma once
// One price in a grid cell, coloured against its reference price and the two
// limit prices, optionally followed by the change, an etched separator and up
// to two extra whole numbers. Grids, charts and lists all draw prices through
// it so a price looks the same everywhere.
#include "core/format/bgr_colour.h"

#include <QPainter>
#include <QRect>
#include <optional>

namespace qdx {

struct PriceCellSwitches {
    bool change = false;       // the change against the reference follows the price
    bool percent = false;      // the change as a percentage of the reference
    bool separators = false;   // a silver and a gray line right after the price
    bool bold = false;
    // Extra values, each written "%.0f" in yellow after a blank when set.
    std::optional<double> firstExtra;
    std::optional<double> secondExtra;
};

struct PriceCellColours {
    Bgr up = bgr::red;
    Bgr down = bgr::lime;
    Bgr limitUpText = bgr::yellow;
    Bgr limitUpBackground = bgr::maroon;
    Bgr limitDownText = bgr::lime;
    Bgr limitDownBackground = bgr::teal;
};

// Draws the cell starting at the rectangle's left edge, the text vertically
// centred, and returns the width in pixels written; draws nothing and returns
// 0 for a price that is not positive (or not finite).
//
// Colour: up above the reference, gray at it, down below; at or above a
// positive upper limit the limit-up text colour on the limit-up background,
// at or below a positive lower limit the limit-down pair. The price is
// written "%.<decimals>f", right-aligned to width characters when width > 0;
// the change is "▲" or "▼" and |change| at the same decimals (in percent mode
// |change| × 100 ÷ reference at 2 decimals and "%"), or two blanks when the
// price equals the reference. The painter's pen, brush and font are restored.
int DrawPriceCell(QPainter& canvas, const QRect& rectangle, double price, double reference,
                  double upperLimit, double lowerLimit, int decimals, int width,
                  const PriceCellSwitches& switches, const PriceCellColours& colours);

} // namespace qdx
