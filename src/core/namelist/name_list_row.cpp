/*
 * Turns a row's stock record and quote into what the widget paints. The state byte maps to a
 * letter, and the letter picks the ramp colour, the ramp's form and length, and the circle mark.
 * Each ramp line's colour is shifted from the base colour by a fixed step per line. The row text
 * is laid out differently for China and for other regions. The mini candle maps open, high, low
 * and latest prices onto the row's height.
 */
#include "core/namelist/name_list_row.h"

#include "core/market/stock_kind.h"

#include <algorithm>
#include <iterator>
#include <cmath>

namespace qdx {

char stateLetter(uint8_t signalState)
{
    static constexpr char kLetters[] = {' ', 'b', 's', 'H', 'F', 'U', 'D', 'B', 'S', 'c', 'p', ' ', 'C', 'P'};
    // Values past the table, like 0 and 11 inside it, show a blank.
    return signalState < std::size(kLetters) ? kLetters[signalState] : ' ';
}

Bgr rampColour(char letter)
{
    constexpr Bgr fuchsia = Bgr::fromRgb(255, 0, 255);
    constexpr Bgr lime = Bgr::fromRgb(0, 255, 0);
    constexpr Bgr aqua = Bgr::fromRgb(0, 255, 255);
    // Letters sharing a colour are grouped; any letter not listed, the blank included, gets the
    // button face colour.
    switch (letter) {
    case 'b': case 'F': case 'D': case 'c': return fuchsia;
    case 's': case 'p': return lime;
    case 'H': case 'U': return bgr::black;
    case 'B': case 'C': return bgr::yellow;
    case 'S': case 'P': return aqua;
    default: return kButtonFace;
    }
}

QString nameListRowText(const STOCK_NAME& stock, Region region)
{
    const QByteArrayView code = stock.codeBytes();
    const QString name = stock.displayName(region);
    if (region == Region::China) {
        // The China label comes from the code's first byte, or from 0 for an empty code. The rest
        // of the code follows right-aligned to 6 columns.
        const QString label = code.isEmpty() ? MarketLabel(0, false)
                                             : MarketLabel(static_cast<uint8_t>(code[0]), false);
        const QString rest = code.isEmpty() ? QString() : QString::fromLatin1(code.sliced(1));
        return label + rest.rightJustified(6, QLatin1Char(' ')) + QLatin1Char(' ') + name;
    }
    // Other regions prefix the kind's letter and right-align the whole code to 4 columns.
    return PrefixLetter(stock.kind) + QString::fromLatin1(code).rightJustified(4, QLatin1Char(' '))
           + QLatin1Char(' ') + name;
}

RampShape rampShape(char letter, int anchor, int digitWidth, bool quoteMode)
{
    RampShape shape;
    const bool small = letter == 'b' || letter == 's' || letter == 'c' || letter == 'p';
    const bool large = letter == 'B' || letter == 'S' || letter == 'C' || letter == 'P';
    // Only the eight letters b, s, c, p, B, S, C, P draw a ramp; any other returns Form::None with
    // length 0.
    if (!small && !large)
        return shape;
    if (letter == 'b' || letter == 'B' || letter == 's' || letter == 'S')
        shape.form = RampShape::Form::Band;
    else if (letter == 'c' || letter == 'C')
        shape.form = RampShape::Form::WedgeLeft;
    else
        shape.form = RampShape::Form::WedgeRight;
    // In quote mode, anchor 90 gives a small ramp of 63 lines, and a large one with digitWidth 10
    // gives 80. Otherwise, anchor 100 and digitWidth 10 give 30 for small and 45 for large.
    if (quoteMode)
        shape.length = small ? int(0.7 * anchor) : anchor - digitWidth;
    else
        shape.length = small ? (anchor - digitWidth) / 3 : (anchor - digitWidth) / 2;
    shape.length = std::max(shape.length, 0);
    const int span = (letter == 'b' || letter == 'B' || letter == 'c' || letter == 'C') ? 200 : 140;
    // A zero length gives step 1 and avoids dividing by zero. For example, 'b' with length 30
    // gives 200/30 = 6, and 's' with length 30 gives 140/30 = 4.
    shape.step = shape.length < 1 ? 1 : std::max(span / shape.length, 1);
    // Only 'b' and 'B' lighten; every other ramp darkens.
    shape.lighten = letter == 'b' || letter == 'B';
    return shape;
}

Bgr rampLineColour(Bgr base, const RampShape& shape, int line)
{
    // Factor 1: the shift is in whole channel steps, so a ramp runs from the
    // state colour at its anchor towards white (buy bands) or black.
    return ShiftColour(base, line * shape.step, shape.lighten, 0, 255, 1.0);
}

StateMark stateMark(char letter)
{
    switch (letter) {
    case 'F': case 'H': return StateMark::Filled;
    case 'D': case 'U': return StateMark::Hollow;
    default: return StateMark::None;
    }
}

std::optional<MiniCandle> miniCandle(const ROW_QUOTE& q, const QRect& row, int unit)
{
    // A zero price counts as missing.
    const bool complete = q.open != 0 && q.high != 0 && q.low != 0 && q.latest != 0;
    const bool finite = std::isfinite(q.open) && std::isfinite(q.high) && std::isfinite(q.low)
                        && std::isfinite(q.latest);
    // The prices must nest, low ≤ open, latest ≤ high, or the scaling below would draw outside the
    // box.
    if (!complete || !finite || unit < 1 || q.low > q.open || q.open > q.high || q.low > q.latest
        || q.latest > q.high)
        return std::nullopt;
    MiniCandle candle;
    candle.direction = q.latest > q.open   ? MiniCandle::Direction::Up
                       : q.latest < q.open ? MiniCandle::Direction::Down
                                           : MiniCandle::Direction::Flat;
    // The box covers 10% to 90% of the row height. A row at top 0 with height 20 gives y0 2 and y1
    // 18.
    const int y0 = row.top() + int(0.1 * row.height());
    const int y1 = y0 + int(0.8 * row.height());
    candle.box = QRect(QPoint(row.left() + unit, y0), QPoint(row.left() + 2 * unit, y1));
    candle.wickWidth = candle.box.width() > 10 ? 3 : 1;
    candle.wickX = candle.box.left() + candle.box.width() / 2;
    if (q.high > q.low) {
        candle.wick = true;
        const double span = q.high - q.low;
        // High maps to y0 and low to y1. With high 10, low 8, open 9 and latest 10, the span is 2,
        // a = 2 + 8 = 10 and b = 2, so the body runs from 2 to 10.
        const int a = y0 + int((q.high - q.open) / span * (y1 - y0));
        const int b = y0 + int((q.high - q.latest) / span * (y1 - y0));
        candle.bodyTop = std::min(a, b);
        candle.bodyBottom = std::max(a, b);
    } else {
        // When high equals low there is no range to scale, so the body is a line at the middle.
        candle.bodyTop = candle.bodyBottom = (y0 + y1) / 2;
    }
    return candle;
}

} // namespace qdx
