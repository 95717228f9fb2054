// The positional quote snapshot: "code,decimals,v1,...,v31;" per visible row.
#include "core/quotes/quote_board_model.h"
#include "core/quotes/quote_numbers.h"

#include <algorithm>
#include <array>

namespace qdx {

namespace {

struct SnapshotSlot {
    int field;
    bool integer;   // volumes and amounts are whole numbers
    bool flashes;   // the close, last-trade volume, limits and open interest never flash
};

// The values after the decimals, in the order the server writes them.
constexpr std::array<SnapshotSlot, 31> kSlots = {{
    {7, false, true}, {5, false, true}, {6, false, true}, {1, false, true},
    {4, true, true}, {8, false, false}, {3, true, false}, {11, true, true},
    {34, false, false}, {35, false, false}, {30, true, false},
    {9, false, true}, {12, true, true}, {13, false, true}, {14, true, true},
    {15, false, true}, {16, true, true}, {17, false, true}, {18, true, true},
    {19, false, true}, {20, true, true},
    {10, false, true}, {21, true, true}, {22, false, true}, {23, true, true},
    {24, false, true}, {25, true, true}, {26, false, true}, {27, true, true},
    {28, false, true}, {29, true, true},
}};

std::optional<double> readSlot(QByteArrayView text, bool integer)
{
    if (!integer)
        return readQuoteDecimal(text);
    if (const auto value = readQuoteInteger(text))
        return double(*value);
    return std::nullopt;
}

enum class RecordOutcome { Applied, NotVisible, Malformed };

RecordOutcome applyRecord(C_QUOTE& board, QByteArrayView record)
{
    qsizetype start = 0;
    auto nextField = [&](QByteArrayView& field) {
        if (start > record.size())
            return false;
        qsizetype end = record.indexOf(',', start);
        if (end < 0)
            end = record.size();
        field = record.sliced(start, end - start);
        start = end + 1;
        return true;
    };
    QByteArrayView field;
    nextField(field);
    QUOTE_ROW* row = board.visibleRowByCode(field);
    if (!row)
        return RecordOutcome::NotVisible;
    // Everything is read before anything is stored: a record with a field
    // that is no number is refused whole and leaves the row as it was.
    std::optional<int64_t> decimals;
    if (nextField(field)) {
        decimals = readQuoteInteger(field);
        if (!decimals)
            return RecordOutcome::Malformed;
    }
    std::array<double, kSlots.size()> values{};
    std::size_t count = 0;
    while (decimals && count < kSlots.size() && nextField(field)) {
        const std::optional<double> value = readSlot(field, kSlots[count].integer);
        if (!value)
            return RecordOutcome::Malformed;
        values[count++] = *value;
    }
    if (decimals)
        row->decimals = int32_t(std::clamp<int64_t>(*decimals, 0, kQuoteMaxDecimals));
    for (std::size_t i = 0; i < count; ++i)
        row->set(kSlots[i].field, values[i], kSlots[i].flashes);
    // A record that ends early keeps what it set and leaves the change as it was.
    if (count < kSlots.size())
        return RecordOutcome::Applied;
    const double last = row->value(quote_field::Last);
    const double prevClose = row->value(quote_field::PrevClose);
    row->set(quote_field::Change, last > 0 && prevClose > 0 ? last - prevClose : 0.0, true);
    return RecordOutcome::Applied;
}

} // namespace

QuoteApplyResult C_QUOTE::ApplySnapshot(QByteArrayView text)
{
    QuoteApplyResult result;
    if (rows_.empty())
        return result;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(';', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView record = text.sliced(start, end - start);
        start = end + 1;
        if (record.isEmpty())
            continue;
        switch (applyRecord(*this, record)) {
        case RecordOutcome::Applied: ++result.applied; break;
        case RecordOutcome::NotVisible: ++result.skipped; break;
        case RecordOutcome::Malformed: ++result.malformed; break;
        }
    }
    RefreshVisible();
    return result;
}

} // namespace qdx
