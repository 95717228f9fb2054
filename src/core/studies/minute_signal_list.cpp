/*
 * Parses the server's minute signal list payloads into a record vector of fixed length. The
 * five-field header is checked against the owner. A k = 0 payload sizes and restarts the list, and
 * continuations fill records in order from next_ until all n have arrived. Each record's items are
 * read by tag letter into small inline texts.
 */
#include "core/studies/minute_signal_list.h"

#include "core/bars/peer_numbers.h"
#include "core/codec/byte_reader.h"
#include "core/market/stock_record_fields.h"
#include "core/text/tagged_items.h"

#include <cstring>

namespace qdx {

namespace {

// The next ';'-ended field, or the rest when no ';' follows.
QByteArrayView nextField(ByteReader& reader)
{
    QByteArrayView field;
    if (reader.readToken(';', field))
        return field;
    // Without a further ';', the rest of the payload is one field. The reader is moved to its end
    // so the caller's loop stops.
    field = reader.rest();
    reader.skip(field.size());
    return field;
}

} // namespace

void readSignalRecord(QByteArrayView text, MinuteSignalRecord& record)
{
    for (const TaggedItem item : TaggedItems(text)) {
        const QByteArrayView value = item.value;
        // Over-long values are skipped rather than truncated, so the field keeps its earlier
        // value.
        if (value.size() >= kMaxSignalItemBytes)
            continue;
        switch (item.tag) {
        case 't':
            // A time that does not read as a 32-bit integer leaves the record's time unchanged.
            if (const auto time = readInt32(value))
                record.time = *time;
            break;
        case 'S': record.state = SignalText(value); break;
        case 'O': record.open = SignalText(value); break;
        case 'H': record.high = SignalText(value); break;
        case 'L': record.low = SignalText(value); break;
        case 'N': record.close = SignalText(value); break;
        case 'T': record.turning = SignalText(value); break;
        case 'A': record.exit = SignalText(value); break;
        default: break;
        }
    }
}

SignalListStatus MinuteSignalList::apply(QByteArrayView payload, const SignalListOwner& owner)
{
    ByteReader reader(payload);
    QByteArrayView fields[5];
    for (QByteArrayView& field : fields)
        if (!reader.readToken(';', field))
            return SignalListStatus::Malformed;
    // Each header number must read within its range: kind up to 0xFFFF, period 1..60, and n and k
    // at most kMaxMinuteSignalRecords.
    const auto kind = parseDecimalIn(fields[0], 0, 0xFFFF);
    const auto period = parseDecimalIn(fields[2], 1, 60);
    const auto n = parseDecimalIn(fields[3], 0, kMaxMinuteSignalRecords);
    const auto k = parseDecimalIn(fields[4], 0, kMaxMinuteSignalRecords);
    if (!kind || !period || !n || !k)
        return SignalListStatus::Malformed;
    if (*kind != owner.kind || fields[1] != owner.rawCode || *period != owner.period)
        return SignalListStatus::Ignored;
    // k = 0 always restarts, even after completion; n = 0 is an empty list that is complete at
    // once.
    if (*k == 0) {
        records_.assign(static_cast<std::size_t>(*n), MinuteSignalRecord{});
        period_ = *period;
        next_ = 0;
        lastStart_ = 0;
        complete_ = *n == 0;
        if (complete_)
            return SignalListStatus::Complete;
    } else if (complete_ || period_ != *period || *n != static_cast<int>(records_.size()) || *k != next_) {
        // A continuation must carry on exactly where the list stands: another
        // length would write past the records, a gap would leave empty ones
        // in a list taken as complete.
        return SignalListStatus::Ignored;
    }
    if (*k >= *n)
        return SignalListStatus::Malformed;
    // lastStart_ tells the model whether this payload began a new list (0), so it can drop its
    // cached rows.
    lastStart_ = *k;
    // Records beyond n in the payload are left unread. A payload that ends early leaves the list
    // Partial, waiting for a continuation starting at next_.
    while (!reader.atEnd() && next_ < *n) {
        const QByteArrayView text = nextField(reader);
        readSignalRecord(text, records_[static_cast<std::size_t>(next_)]);
        ++next_;
    }
    complete_ = next_ == *n;
    return complete_ ? SignalListStatus::Complete : SignalListStatus::Partial;
}

void MinuteSignalList::clear()
{
    records_.clear();
    period_ = 0;
    next_ = 0;
    lastStart_ = 0;
    complete_ = false;
}

} // namespace qdx
