/*
 * Applies the tagged real-time update to the board's visible rows. ApplyUpdate splits the message
 * at ';' and applyRecord walks each record's tagged items in order. E and B set a kind and price
 * divisor that carry over to later records of the same message, A picks the row, and the other
 * tags go to applyItem. Most prices arrive as integer offsets from the record's N (last) value and
 * are turned into prices with the divisor. Each record that found a row gets its change
 * recomputed, and the visible rows are refreshed once at the end.
 */
#include "core/quotes/quote_update.h"

#include "core/quotes/quote_board_model.h"
#include "core/quotes/quote_numbers.h"
#include "core/text/tagged_items.h"

#include <algorithm>

namespace qdx {

double quoteAmountMultiplier(const STOCK_NAME& stock)
{
    // For example, kind 1 or 2 with market 0 gives 10000, kind 1 with market 1 gives 100, and kind
    // 3 gives 10000 on any market.
    const bool tenThousands = ((stock.kind == 1 || stock.kind == 2) && stock.market == 0) || stock.kind == 3;
    return tenThousands ? 10000.0 : 100.0;
}

namespace {

namespace F = quote_field;

constexpr int kLevels = 5;

// What lasts from record to record within one message.
struct MessageState {
    // 1.0 until a B item arrives. It then stays in force for the rest of the message, including
    // later records without their own B.
    double divisor = 1.0;
    // 0 until an E item. Only used, clamped, when an A item looks up its row.
    int64_t kind = 0;
};

// What one record has seen so far.
struct RecordState {
    QUOTE_ROW* row = nullptr;
    // The raw integer of the N item, before division. Offsets are subtracted from it in the same
    // units.
    int64_t last = 0;
    bool lastSeen = false;
};

// A price sent as an offset from the record's last price; nothing when the
// last price has not come yet in this record or the price would be zero.
std::optional<double> relativePrice(const RecordState& record, const MessageState& message, int64_t offset)
{
    if (!record.lastSeen)
        return std::nullopt;
    // For example, last 12345, offset 45 and divisor 100 give (12345 − 45) / 100 = 123.00. A
    // negative offset gives a price above the last.
    const double price = (double(record.last) - double(offset)) / message.divisor;
    // An offset equal to the last value gives zero, which is treated as no price rather than
    // stored.
    if (price == 0)
        return std::nullopt;
    return price;
}

// Up to five "'"-separated levels; a level that is no number ends the list.
int readLevels(QByteArrayView text, std::array<double, kLevels>& out, bool integer)
{
    int count = 0;
    qsizetype start = 0;
    // Using <= lets an empty item after a trailing quote be read. That empty item then fails to
    // parse and ends the list, so "5'" yields one level and empty text yields none.
    while (count < kLevels && start <= text.size()) {
        qsizetype end = text.indexOf('\'', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView item = text.sliced(start, end - start);
        start = end + 1;
        if (integer) {
            const auto value = readQuoteInteger(item);
            if (!value)
                break;
            out[std::size_t(count++)] = double(*value);
        } else {
            const auto value = readQuoteDecimal(item);
            if (!value)
                break;
            out[std::size_t(count++)] = *value;
        }
    }
    return count;
}

void applyPriceLevels(RecordState& record, const MessageState& message, QByteArrayView text,
                      int (*fieldOf)(int))
{
    std::array<double, kLevels> offsets{};
    // Price offsets are read as integers. Volumes, in applyVolumeLevels, are read as decimals.
    const int count = readLevels(text, offsets, true);
    // Only the first level is checked for a usable price. If it passes, every parsed level is
    // stored. For example, last 1000, divisor 100 and offsets "0'5'10" set bid 1..3 to 10.00, 9.95
    // and 9.90.
    if (count == 0 || !record.lastSeen || record.last < 1 || !relativePrice(record, message, int64_t(offsets[0])))
        return;
    for (int k = 0; k < count; ++k)
        record.row->set(fieldOf(k + 1), (double(record.last) - offsets[std::size_t(k)]) / message.divisor, true);
}

void applyVolumeLevels(RecordState& record, QByteArrayView text, int (*fieldOf)(int))
{
    std::array<double, kLevels> volumes{};
    const int count = readLevels(text, volumes, false);
    // Levels past the parsed count keep their old values, so a shorter list does not clear deeper
    // levels.
    for (int k = 0; k < count; ++k)
        record.row->set(fieldOf(k + 1), volumes[std::size_t(k)], true);
}

// One item of a record with a row. An item whose value is no number is
// ignored.
void applyItem(RecordState& record, const MessageState& message, char tag, QByteArrayView value)
{
    QUOTE_ROW& row = *record.row;
    switch (tag) {
    case 'N':
        // For example, "N1250" with divisor 100 sets the last price to 12.50 and makes 1250 the
        // base for the offsets that follow in this record.
        if (const auto n = readQuoteInteger(value)) {
            record.last = *n;
            record.lastSeen = true;
            row.set(F::Last, double(*n) / message.divisor, true);
        }
        return;
    case 'R': case 'U': case 'D': case 'O': case 'H': case 'L': {
        const auto offset = readQuoteInteger(value);
        // Depends on N having come earlier in the same record. An R/U/D/O/H/L item placed before N
        // is dropped.
        const std::optional<double> price = offset ? relativePrice(record, message, *offset) : std::nullopt;
        if (!price)
            return;
        switch (tag) {
        // The previous close and both limits are stored without starting a flash. The open, high
        // and low flash when they change.
        case 'R': row.set(F::PrevClose, *price, false); break;
        case 'U': row.set(F::LimitUp, *price, false); break;
        case 'D': row.set(F::LimitDown, *price, false); break;
        case 'O': row.set(F::Open, *price, true); break;
        case 'H': row.set(F::High, *price, true); break;
        default: row.set(F::Low, *price, true); break;
        }
        return;
    }
    case 'V': case 'W': case 'M': case 'I': {
        const auto number = readQuoteDecimal(value);
        if (!number)
            return;
        switch (tag) {
        case 'V': row.set(F::Volume, *number, true); break;
        case 'W': row.set(F::LastVolume, *number, false); break;
        // For example, M12.5 for a kind-3 stock stores 125000.
        case 'M': row.set(F::Amount, *number * quoteAmountMultiplier(row.stock), true); break;
        default: row.set(F::OpenInterest, *number, true); break;
        }
        return;
    }
    case 'a': applyPriceLevels(record, message, value, bidPriceField); return;
    case 'b': applyVolumeLevels(record, value, bidVolumeField); return;
    case 'c': applyPriceLevels(record, message, value, askPriceField); return;
    case 'd': applyVolumeLevels(record, value, askVolumeField); return;
    default: return;   // a tag this terminal does not know
    }
}

enum class RecordOutcome { Applied, NotVisible, Malformed, Empty };

RecordOutcome applyRecord(C_QUOTE& board, MessageState& message, QByteArrayView text)
{
    // Checked before any item is parsed, so an oversized record changes nothing, not even the
    // message's kind or divisor.
    if (text.size() > kQuoteMaxUpdateRecord)
        return RecordOutcome::Malformed;
    RecordState record;
    bool named = false;
    for (const TaggedItem item : TaggedItems(text)) {
        const char tag = item.tag;
        const QByteArrayView value = item.value;
        // E and B are handled whatever the row state. They can therefore change the message state
        // even in a record whose row is never found.
        if (tag == 'E') {
            if (const auto kind = readQuoteInteger(value))
                message.kind = *kind;
        } else if (tag == 'A') {
            named = true;
            // Clamps the 64-bit kind to -1..65535 before narrowing it to int.
            record.row = board.visibleRowByKindRawCode(int(std::clamp<int64_t>(message.kind, -1, 65535)), value);
            // Returns at once, so any E or B items later in this record are not read and do not
            // reach the following records.
            if (!record.row)
                return RecordOutcome::NotVisible;
        } else if (tag == 'B') {
            if (const auto d = readQuoteInteger(value)) {
                const int64_t decimals = std::clamp<int64_t>(*d, 0, kQuoteMaxDecimals);
                message.divisor = tenToThe(decimals);
                // The divisor always changes, but decimals are written to the row only when A came
                // before B in this record.
                if (record.row)
                    record.row->decimals = int32_t(decimals);
            }
        } else if (record.row) {
            applyItem(record, message, tag, value);
        }
    }
    // A record without any A item, such as one carrying only E or B, counts as Empty and is not
    // tallied.
    if (!record.row)
        return named ? RecordOutcome::NotVisible : RecordOutcome::Empty;
    QUOTE_ROW& row = *record.row;
    const double last = row.value(F::Last);
    const double prevClose = row.value(F::PrevClose);
    // Recomputed after every record. Because set ignores an unchanged value, it only flashes when
    // the difference moves. For example, last 12.50 and previous close 12.00 give 0.50. If either
    // price is 0 or below, the change is 0.
    row.set(F::Change, last > 0 && prevClose > 0 ? last - prevClose : 0.0, true);
    return RecordOutcome::Applied;
}

} // namespace

QuoteApplyResult C_QUOTE::ApplyUpdate(QByteArrayView text)
{
    QuoteApplyResult result;
    // With no rows, nothing is parsed, no counts are made and no refresh happens.
    if (rows_.empty())
        return result;
    // A fresh divisor and kind for each message, so one message's B and E never affect the next.
    MessageState message;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(';', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView record = text.sliced(start, end - start);
        // An empty record, such as after a trailing ';', still goes through applyRecord and comes
        // back as Empty.
        start = end + 1;
        switch (applyRecord(*this, message, record)) {
        case RecordOutcome::Applied: ++result.applied; break;
        case RecordOutcome::NotVisible: ++result.skipped; break;
        case RecordOutcome::Malformed: ++result.malformed; break;
        case RecordOutcome::Empty: break;
        }
    }
    // One refresh per message, after every record has been applied.
    RefreshVisible();
    return result;
}

} // namespace qdx
