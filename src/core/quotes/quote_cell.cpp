/*
 * Turns one QUOTE_ROW field into the text and colours of a grid cell. quoteFieldText picks the
 * format from the field's kind. quoteCell then adds the alternating background, the flash
 * brightening and the price colours set by the previous close and the limits, and it blanks cells
 * whose number reads as zero. The change column is handled apart: its arrow comes from the sign,
 * its number is absolute or a percentage, and its zero test runs on the number alone.
 */
#include "core/quotes/quote_cell.h"

#include "core/format/compact_number.h"
#include "core/format/fixed_text.h"
#include "core/text/text_mode.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qdx {

namespace {

namespace F = quote_field;

QString rightAligned(const QString& text, int width)
{
    return text.rightJustified(width, QLatin1Char(' '));
}

// The change's number without its arrow.
QString changeNumber(const QUOTE_ROW& row, const QuoteTextOptions& options)
{
    const double change = row.value(F::Change);
    const double prevClose = row.value(F::PrevClose);
    QString number;
    if (!options.percentView) {
        // Absolute mode drops the sign, because the arrow carries it.
        number = rightAligned(fixedText(std::fabs(change), row.decimals), 6);
    } else if (change == 0 || prevClose <= 0) {
        // No change, or no usable previous close to divide by, shows a fixed zero percent.
        number = QStringLiteral("    0%");
    } else {
        // Percentages get 3 decimals only for rows priced with more than 2. For example, a change
        // of −0.5 on a close of 20 gives 2.5, formatted with 2 decimals, padded to 5 characters,
        // then followed by '%'.
        const int decimals = row.decimals > 2 ? 3 : 2;
        number = rightAligned(fixedText(std::fabs(change) * 100 / prevClose, decimals), 5) + QLatin1Char('%');
    }
    return number;
}

QString changeText(const QUOTE_ROW& row, const QuoteTextOptions& options)
{
    const double change = row.value(F::Change);
    // A row with no change gets two spaces instead of an arrow.
    const QString prefix = change > 0   ? textFor("▲", "▲")
                           : change < 0 ? textFor("▼", "▼")
                                        : QStringLiteral("  ");
    return prefix + changeNumber(row, options);
}

// Whether a number text reads as zero the way the C library would read it:
// leading blanks skipped, then the longest number; no number reads as zero.
bool readsAsZero(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    char digits[48];
    int n = 0;
    // At most 48 characters are copied. The scan stops at the first character that cannot be part
    // of a number, so "12.5%" reads as 12.5.
    for (; i < text.size() && n < int(sizeof digits); ++i, ++n) {
        const char16_t c = text[i].unicode();
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'))
            break;
        digits[n] = char(c);
    }
    double value = 0;
    // If no number parses, value stays 0, so empty or blank text counts as zero.
    std::from_chars(digits, digits + n, value);
    return value == 0;
}

// Price colours against yesterday's close; a price at or beyond a limit
// takes the limit's colours whatever its side of the close.
Bgr upColour(const QuoteTextOptions& options)
{
    return options.displayBoard ? quote_colour::boardUp : quote_colour::up;
}

Bgr downColour(const QuoteTextOptions& options)
{
    return options.displayBoard ? quote_colour::boardDown : bgr::lime;
}

void colourPrice(const QUOTE_ROW& row, double price, const QuoteTextOptions& options, QuoteCell& cell)
{
    const double prevClose = row.value(F::PrevClose);
    // A price equal to the previous close stays white.
    cell.foreground = price > prevClose ? upColour(options) : price < prevClose ? downColour(options) : bgr::white;
    const double up = row.value(F::LimitUp);
    const double down = row.value(F::LimitDown);
    // Limit colours apply only when the price and both limits are positive. For example, a close
    // of 10, a limit-up of 11 and a price of 11 give yellow on maroon.
    if (price > 0 && up > 0 && down > 0) {
        if (price >= up) {
            cell.background = bgr::maroon;
            cell.foreground = bgr::yellow;
        } else if (price <= down) {
            cell.background = bgr::teal;
            cell.foreground = bgr::lime;
        }
    }
}

} // namespace

QString quoteFieldText(const QUOTE_ROW& row, int field, const QuoteTextOptions& options)
{
    const int width = quoteFieldWidth(field);
    // A field out of range reads as 0 instead of indexing past the row's values.
    const double value = field >= 0 && field < kQuoteFieldCount ? row.value(field) : 0.0;
    switch (quoteFieldKind(field)) {
    case QuoteFieldKind::Name:
        return row.stock.displayName(options.region);
    case QuoteFieldKind::Code:
        return QString::fromLatin1(row.stock.rawCodeBytes());
    case QuoteFieldKind::Price:
        return rightAligned(fixedText(value, row.decimals), width);
    case QuoteFieldKind::Change:
        return changeText(row, options);
    case QuoteFieldKind::Volume:
    case QuoteFieldKind::Amount:
        // In percent view only the Volume and Amount fields themselves become compact; other
        // fields of these kinds stay whole numbers.
        if (options.percentView && (field == F::Volume || field == F::Amount))
            return CompactNumber(value, options.region, width);
        return rightAligned(fixedText(value, 0), width);
    case QuoteFieldKind::Other:
        // Of the other fields, only Average has a text; the rest stay blank.
        if (field == F::Average)
            return rightAligned(fixedText(value, 0), width);
        return {};
    }
    return {};
}

QuoteCell quoteCell(const QUOTE_ROW& row, int field, int gridRow, const QuoteTextOptions& options)
{
    QuoteCell cell;
    // The first stock is grid row 1, so it takes the odd-row colour.
    cell.background = gridRow % 2 != 0 ? quote_colour::oddRow : quote_colour::evenRow;
    cell.foreground = bgr::white;
    if (field < 0 || field >= kQuoteFieldCount)
        return cell;
    // A counter of 5 gives level 3, which adds 3 to each colour channel.
    const int level = quoteFlashLevel(row.flash[std::size_t(field)]);
    if (level > 0)
        cell.background = Bgr::fromRgb(cell.background.red() + level, cell.background.green() + level,
                                       cell.background.blue() + level);
    cell.text = quoteFieldText(row, field, options);
    bool blankIfZero = false;
    switch (quoteFieldKind(field)) {
    case QuoteFieldKind::Price:
        colourPrice(row, row.value(field), options, cell);
        blankIfZero = true;
        break;
    case QuoteFieldKind::Change:
        // A last price equal to the previous close takes the rise colour.
        cell.foreground = row.value(F::Last) >= row.value(F::PrevClose) ? upColour(options) : downColour(options);
        // Read after the arrow, as the number alone.
        if (readsAsZero(changeNumber(row, options)))
            cell.text.clear();
        // Returns early to skip the general zero test below. That test would meet the arrow first,
        // find no number and always blank the cell.
        return cell;
    case QuoteFieldKind::Volume:
        // Volume is never blanked at zero.
        cell.foreground = bgr::yellow;
        break;
    case QuoteFieldKind::Amount:
    case QuoteFieldKind::Other:
        blankIfZero = true;
        break;
    case QuoteFieldKind::Name:
    case QuoteFieldKind::Code:
        break;
    }
    if (blankIfZero && readsAsZero(cell.text))
        cell.text.clear();
    return cell;
}

int quoteFlashLevel(int counter)
{
    // Counters of 2 or less give no brightening; a counter of 10 gives level 8.
    return std::max(counter - 2, 0);
}

} // namespace qdx
