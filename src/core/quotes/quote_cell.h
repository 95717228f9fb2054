#pragma once
// The text and colours of one quote board cell, decided from the row alone,
// so the view only fills a rectangle and writes a text.
#include "core/config/app_config.h"
#include "core/format/bgr_colour.h"
#include "core/quotes/quote_row.h"

#include <QString>

namespace qdx {

struct QuoteTextOptions {
    Region region = Region::China;   // decodes names, picks the compact units
    bool percentView = false;        // change in percent, volume and amount compact
    bool displayBoard = false;       // a wall display: rises fuchsia, falls aqua
};

struct QuoteCell {
    QString text;      // already blank when a price, change or amount reads as zero
    Bgr background;
    Bgr foreground;
    friend bool operator==(const QuoteCell&, const QuoteCell&) = default;
};

namespace quote_colour {
inline constexpr Bgr up = Bgr::fromRgb(255, 63, 63);
inline constexpr Bgr oddRow = Bgr::fromRgb(20, 0, 20);    // grid rows 1, 3, ... and the grid lines
inline constexpr Bgr evenRow = Bgr::fromRgb(40, 0, 40);
inline constexpr Bgr boardUp = Bgr::fromRgb(255, 0, 255);     // fuchsia
inline constexpr Bgr boardDown = Bgr::fromRgb(0, 255, 255);   // aqua
} // namespace quote_colour

// The text of field in this row before blanking: numbers right-aligned to
// the field's caption width, the change with its arrow (or two blanks).
QString quoteFieldText(const QUOTE_ROW& row, int field, const QuoteTextOptions& options);

// The cell of field in the row shown on grid row gridRow (1 for the first
// body row). A field id outside 0..36 gives an empty cell.
QuoteCell quoteCell(const QUOTE_ROW& row, int field, int gridRow, const QuoteTextOptions& options);

// How much brighter a flashing cell is drawn: its counter less the step of
// the tick that comes first, so a flash started at 100 shows 98 levels up
// and stays visible for 49 ticks.
int quoteFlashLevel(int counter);

} // namespace qdx
