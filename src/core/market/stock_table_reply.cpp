/*
 * Applies stock table replies part by part. parseStockTableReplyHeader reads the three leading
 * numbers, and LoadStockTableReply checks them against the table's PartProgress. It then walks the
 * body by the form's separator and hands each record text to addShortRecord or addLongRecord,
 * which append to the table. Part 0 resets the table and progress, each later part must be exactly
 * the next one, and the last part runs completeStockTableLoad as a reply load.
 */
#include "core/market/stock_table_reply.h"

#include "core/market/industry_groups.h"

#include "core/market/stock_kind.h"
#include "core/market/stock_record_fields.h"
#include "core/market/stock_table.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

namespace qdx {

namespace {

constexpr char kShortFormSeparator = '\x01';
constexpr char kLongFormSeparator = '.';
constexpr qsizetype kPaddedNameBytes = 8;

// Blank marks an empty text between separators, which is counted neither as added nor as skipped.
enum class RecordOutcome { Added, Skipped, Blank };

// code,name,kind,market,decimals
RecordOutcome addShortRecord(StockTable& table, QByteArrayView text)
{
    if (text.isEmpty())
        return RecordOutcome::Blank;
    const auto record = parseCodeFirstRecord(text);
    return record && table.append(*record) ? RecordOutcome::Added : RecordOutcome::Skipped;
}

// kind,market,classNo,decimals,raw code,name
RecordOutcome addLongRecord(StockTable& table, QByteArrayView text, const StockLoadOptions& options)
{
    if (text.isEmpty())
        return RecordOutcome::Blank;
    if (text.size() > kMaxStockRecordBytes)
        return RecordOutcome::Skipped;
    const auto fields = splitFields(text, 6);
    if (fields.size() < 6)
        return RecordOutcome::Skipped;
    const auto kind = parseDecimalIn(fields[0], 0, 0xFFFF);
    const auto market = parseDecimalIn(fields[1], 0, 0xFF);
    const auto classNo = parseDecimalIn(fields[2], 0, 0xFF);
    const auto decimals = parseDecimalIn(fields[3], 0, kMaxDecimals);
    const QByteArrayView raw = fields[4];
    if (!kind || !market || !classNo || !decimals || !isAcceptableRawCode(raw))
        return RecordOutcome::Skipped;
    // The stocks-only filter runs before the known-kind check, and both count the record as
    // skipped.
    if (options.stocksOnly && *kind != kKindShanghai && *kind != kKindShenzhen)
        return RecordOutcome::Skipped;
    if (!isKnownKind(*kind))
        return RecordOutcome::Skipped;

    STOCK_NAME record;
    record.kind = static_cast<uint16_t>(*kind);
    record.market = static_cast<uint8_t>(*market);
    record.classNo = static_cast<uint8_t>(*classNo);
    record.decimals = static_cast<uint8_t>(*decimals);
    record.priceScale = *priceScaleFor(*decimals);
    record.setRawCode(raw);

    if (options.region == Region::China) {
        // Taiwan kinds have no market prefix of their own; given the bare raw
        // code they would read as a Shanghai code, so China mode refuses them.
        const auto prefix = chinaPrefixByte(*kind, *market);
        // The raw code must leave one byte for the prefix, so it may hold at most kMaxCodeBytes -
        // 1 bytes.
        if (!prefix || raw.size() > qsizetype(STOCK_NAME::kMaxCodeBytes) - 1)
            return RecordOutcome::Skipped;
        char code[STOCK_NAME::kCodeSize];
        code[0] = static_cast<char>(*prefix);
        std::copy(raw.begin(), raw.end(), code + 1);
        record.setCode(QByteArrayView(code, raw.size() + 1));
    } else {
        record.setCode(raw);
    }

    QByteArrayView nameField = fields[5];
    // The name ends at its first NUL byte, if it has one.
    if (const qsizetype nul = nameField.indexOf('\0'); nul >= 0)
        nameField = nameField.first(nul);
    // A name "ABC" becomes "ABC" followed by five spaces; names of 8 bytes or more are kept as
    // they are here.
    if (nameField.size() < kPaddedNameBytes) {
        char padded[kPaddedNameBytes];
        std::fill(std::begin(padded), std::end(padded), ' ');
        std::copy(nameField.begin(), nameField.end(), padded);
        record.setName(QByteArrayView(padded, kPaddedNameBytes));
    } else {
        record.setName(nameField);
    }
    record.classGroupNo = classGroupOf(*classNo, options.classTexts, options.groupTexts);
    return table.append(record) ? RecordOutcome::Added : RecordOutcome::Skipped;
}

bool isNextPart(const StockTable::PartProgress& progress, const StockTableReplyHeader& header,
                bool shortForm)
{
    // The form, total and part count must all match, and the index must be exactly one past the
    // last: with 3 parts, receiving part 0 and then part 2 refuses part 2.
    return progress.active && progress.shortForm == shortForm && progress.total == header.total
           && progress.parts == header.parts && header.index == progress.lastIndex + 1;
}

} // namespace

std::optional<StockTableReplyHeader> parseStockTableReplyHeader(QByteArrayView payload)
{
    StockTableReplyHeader header;
    // Fills total, parts and index in that order, each ending at its comma: "500,2,0,..." gives
    // 500, 2 and 0, with a body offset of 8.
    int* const numbers[] = {&header.total, &header.parts, &header.index};
    qsizetype offset = 0;
    for (int* number : numbers) {
        const qsizetype comma = payload.indexOf(',', offset);
        if (comma < 0)
            return std::nullopt;
        // Any int is allowed here, negative ones included; the caller does the range checks.
        const auto value = parseDecimalIn(payload.sliced(offset, comma - offset),
                                          std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
        if (!value)
            return std::nullopt;
        *number = *value;
        offset = comma + 1;
    }
    header.bodyOffset = offset;
    return header;
}

StockLoadResult LoadStockTableReply(StockTable& table, WatchLists* watchLists,
                                    QByteArrayView payload, bool shortForm,
                                    const StockLoadOptions& options)
{
    StockLoadResult result;
    const auto header = parseStockTableReplyHeader(payload);
    if (!header || header->total <= 0 || header->total > StockTable::kMaxRecords
        || header->parts <= 0 || header->index < 0 || header->index >= header->parts)
        return result;

    StockTable::PartProgress& progress = table.partProgress();
    // Part 0 always starts over, discarding any table or load in progress.
    if (header->index == 0) {
        table.startTable(header->total);
        progress = {true, shortForm, header->total, header->parts, 0};
    } else if (isNextPart(progress, *header, shortForm)) {
        progress.lastIndex = header->index;
    } else {
        return result;
    }
    result.status = StockLoadStatus::Applied;

    const char separator = shortForm ? kShortFormSeparator : kLongFormSeparator;
    const QByteArrayView body = payload.sliced(header->bodyOffset);
    qsizetype start = 0;
    // Using <= lets a trailing separator or an empty body produce one final empty text, which
    // counts as Blank. Once the table holds total records the loop stops, and any remaining texts
    // are neither read nor counted.
    while (start <= body.size() && !table.isFull()) {
        qsizetype end = body.indexOf(separator, start);
        if (end < 0)
            end = body.size();
        const QByteArrayView text = body.sliced(start, end - start);
        const RecordOutcome outcome = shortForm ? addShortRecord(table, text)
                                                : addLongRecord(table, text, options);
        if (outcome == RecordOutcome::Added)
            ++result.applied;
        else if (outcome == RecordOutcome::Skipped)
            ++result.skipped;
        start = end + 1;
    }

    // The last part completes the load even if fewer than total records were added.
    if (header->index + 1 >= header->parts) {
        progress.active = false;
        completeStockTableLoad(table, watchLists, options, true, result);
    }
    return result;
}

} // namespace qdx
