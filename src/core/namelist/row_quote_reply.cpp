/*
 * Splits a reply into ';' groups and applies each one to one row of the list. Each group's items
 * are read in order. E sets the kind, which carries over to later groups in the same reply. A
 * looks up the row, B sets the divisor, and N sets the base from which the other letters are
 * offsets. applyRowQuotes tallies what each group did and records the rows updated.
 */
#include "core/namelist/row_quote_reply.h"

#include "core/quotes/quote_numbers.h"
#include "core/text/tagged_items.h"

#include <algorithm>

namespace qdx {

namespace {

// What lasts from group to group within one reply: the server may name the
// kind once for a run of groups of the same kind.
struct ReplyState {
    // Starts at 0, so a group before any E matches only rows of kind 0.
    int64_t kind = 0;
};

struct GroupState {
    // The row stays -1 until an A item names a listed row, and price items seen before that are
    // ignored.
    int row = -1;
    double divisor = 1.0;
    int64_t base = 0;      // the latest price item, base of the offsets
    bool baseSeen = false;
};

// A linear scan where the first match wins, so a duplicate row never receives quotes.
int findRow(std::span<const STOCK_NAME> rows, int64_t kind, QByteArrayView rawCode)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].kind == kind && rows[i].rawCodeBytes() == rawCode)
            return int(i);
    }
    return -1;
}

void applyOffset(ROW_QUOTE& quote, const GroupState& group, char letter, int64_t offset)
{
    // Offsets that arrive before N are dropped, since there is no base yet.
    if (!group.baseSeen)
        return;
    // With N 1234, B 2 and O 34, the divisor is 100 and open is (1234 - 34) / 100 = 12.00.
    const double price = (double(group.base) - double(offset)) / group.divisor;
    switch (letter) {
    case 'O': quote.open = price; break;
    case 'H': quote.high = price; break;
    case 'L': quote.low = price; break;
    case 'R': quote.reference = price; break;
    case 'U': quote.upperLimit = price; break;
    case 'D': quote.lowerLimit = price; break;
    default: break;
    }
}

enum class Outcome { Applied, NotListed, Malformed, Empty };

Outcome applyGroup(QByteArrayView text, std::span<const STOCK_NAME> rows, std::span<ROW_QUOTE> quotes,
                   ReplyState& reply, int& updatedRow)
{
    // An oversized group is counted as Malformed without reading any of its items.
    if (text.size() > kRowQuoteMaxGroup)
        return Outcome::Malformed;
    GroupState group;
    bool named = false;
    for (const TaggedItem item : TaggedItems(text)) {
        const char letter = item.tag;
        const QByteArrayView value = item.value;
        if (letter == 'E') {
            // An unreadable E value leaves the previous kind in force.
            if (const auto kind = readQuoteInteger(value))
                reply.kind = *kind;
        } else if (letter == 'A') {
            named = true;
            group.row = findRow(rows, reply.kind, value);
            // An unlisted A ends the group at once, and its later items are not read.
            if (group.row < 0)
                return Outcome::NotListed;
            quotes[std::size_t(group.row)].decimals = rows[std::size_t(group.row)].decimals;
        } else if (letter == 'B') {
            if (const auto decimals = readQuoteInteger(value))
                group.divisor = tenToThe(std::clamp<int64_t>(*decimals, 0, kRowQuoteMaxDecimals));
        } else if (group.row >= 0) {
            const auto number = readQuoteInteger(value);
            // An unreadable number skips just that item.
            if (!number)
                continue;
            ROW_QUOTE& quote = quotes[std::size_t(group.row)];
            if (letter == 'N') {
                group.base = *number;
                group.baseSeen = true;
                quote.latest = double(*number) / group.divisor;
            } else {
                applyOffset(quote, group, letter, *number);
            }
        }
    }
    if (group.row < 0)
        return named ? Outcome::NotListed : Outcome::Empty;
    updatedRow = group.row;
    return Outcome::Applied;
}

} // namespace

RowQuoteResult applyRowQuotes(QByteArrayView text, std::span<const STOCK_NAME> rows,
                              std::span<ROW_QUOTE> quotes)
{
    RowQuoteResult result;
    // An empty list, or quotes of a different size than the rows, gives all-zero counts without
    // reading the text.
    if (rows.empty() || rows.size() != quotes.size())
        return result;
    ReplyState reply;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(';', start);
        // The last group needs no trailing ';'.
        if (end < 0)
            end = text.size();
        const QByteArrayView group = text.sliced(start, end - start);
        // A trailing ';' ends the loop because start reaches the size. Two ';' in a row give an
        // empty group, which counts as Empty.
        start = end + 1;
        int row = -1;
        switch (applyGroup(group, rows, quotes, reply, row)) {
        case Outcome::Applied:
            ++result.applied;
            result.updatedRows.push_back(row);
            break;
        case Outcome::NotListed: ++result.notListed; break;
        case Outcome::Malformed: ++result.malformed; break;
        case Outcome::Empty: break;
        }
    }
    return result;
}

} // namespace qdx
