#pragma once
// How one row of a workspace window's stock name list looks: its text, the
// letter of the stock's signal state, the colour ramp that letter draws, the
// state mark and the mini candle of list-quote mode. Pure geometry and
// colours, so the widget only paints what these return.
#include "core/config/region.h"
#include "core/format/bgr_colour.h"
#include "core/market/stock_name.h"

#include <QRect>
#include <QString>
#include <optional>

namespace qdx {

// The per-row quote kept for each list row while list-quote mode is on.
struct ROW_QUOTE {
    double open = 0;
    double high = 0;
    double low = 0;
    double latest = 0;
    double reference = 0;     // yesterday's close
    double upperLimit = 0;
    double lowerLimit = 0;
    uint8_t decimals = 0;     // the row's decimals, copied when the row is identified
    friend bool operator==(const ROW_QUOTE&, const ROW_QUOTE&) = default;
};

// The letter shown for a signal state (1-10, 12, 13); a blank for any other.
char stateLetter(uint8_t signalState);
// The ramp colour a letter chooses; the button face colour for a blank or an
// unknown letter.
Bgr rampColour(char letter);
inline constexpr Bgr kButtonFace = Bgr::fromRgb(240, 240, 240);

// The row text without its letter: China "<market label><code without its
// prefix byte, right-aligned to 6> <name>", Taiwan "<kind label><code
// right-aligned to 4> <name>".
QString nameListRowText(const STOCK_NAME& stock, Region region);

// The ramp a letter draws in a cell.
struct RampShape {
    enum class Form { None, Band, WedgeLeft, WedgeRight };
    Form form = Form::None;
    int length = 0;        // lines drawn, one per pixel column
    int step = 1;          // colour shift from one line to the next
    bool lighten = true;   // the shift's direction
};
// anchor: the cell width, or in list-quote mode the width of "123456789";
// digitWidth: the width of "8" + 2.
RampShape rampShape(char letter, int anchor, int digitWidth, bool quoteMode);
// The colour of ramp line i.
Bgr rampLineColour(Bgr base, const RampShape& shape, int line);

// The circle drawn at the left edge for 'F' and 'H' (filled) and 'D' and 'U'
// (hollow).
enum class StateMark { None, Filled, Hollow };
StateMark stateMark(char letter);

// The mini candle of list-quote mode inside a row rectangle, or nothing when
// the quote's prices are incomplete or inconsistent.
struct MiniCandle {
    enum class Direction { Up, Down, Flat };
    Direction direction = Direction::Flat;
    QRect box;             // the candle's column and its full height
    int wickX = 0;
    int wickWidth = 1;     // 3 when the box is wider than 10 pixels
    bool wick = false;     // false when high equals low: the body is a line in the middle
    int bodyTop = 0;
    int bodyBottom = 0;    // inclusive; at least one pixel high
};
// unit: half the width of "8", made odd by the caller's font.
std::optional<MiniCandle> miniCandle(const ROW_QUOTE& quote, const QRect& row, int unit);

} // namespace qdx
