/*
 * Turns the instrument universe into stock table replies. Each instrument first becomes a
 * long-form or short-form record. In the multi-part forms, the records are split into numbered
 * parts, each with a "total,parts,index," header, trying ever larger part counts until every
 * part's text fits the size cap. The legacy form instead joins all records into a single reply
 * with no header.
 */
#include "stock_table_replies.h"

#include "core/link/protocol_numbers.h"

namespace qdx {

namespace {

constexpr char kLongSeparator = '.';
constexpr char kShortSeparator = '\x01';
constexpr char kLegacyTerminator = '.';

// total counts the records of the whole table, not bytes; for example, the second of 4 parts of a
// 1,000-record table starts "1000,4,1,".
QByteArray header(qsizetype total, int parts, int index)
{
    return QByteArray::number(total) + ',' + QByteArray::number(parts) + ',' + QByteArray::number(index) + ',';
}

// Records [begin, end) joined by the separator (none after the last).
QByteArray joined(const std::vector<QByteArray>& records, size_t begin, size_t end, char separator)
{
    QByteArray text;
    for (size_t i = begin; i < end; ++i) {
        if (i != begin)
            text += separator;
        text += records[i];
    }
    return text;
}

// Splits the records into the fewest parts, at least kMinStockTableParts,
// of equal record counts whose texts all fit kMaxStockTablePartBytes.
std::vector<StockTableReply> multiPart(uint8_t type, const std::vector<QByteArray>& records, char separator)
{
    const size_t total = records.size();
    for (int parts = kMinStockTableParts;; ++parts) {
        std::vector<StockTableReply> replies;
        bool fits = true;
        // An attempt stops building at the first part that is over the cap, and the outer loop
        // retries with one part more. With no records, the minimum four parts carry only their
        // headers.
        for (int index = 0; index < parts && fits; ++index) {
            // Integer division spreads the records evenly: 10 records in 4 parts give the ranges
            // [0,2), [2,5), [5,7) and [7,10).
            const size_t begin = total * static_cast<size_t>(index) / static_cast<size_t>(parts);
            const size_t end = total * static_cast<size_t>(index + 1) / static_cast<size_t>(parts);
            QByteArray payload = header(static_cast<qsizetype>(total), parts, index)
                                 + joined(records, begin, end, separator);
            fits = payload.size() <= kMaxStockTablePartBytes;
            replies.push_back({type, std::move(payload)});
        }
        // A part of one record always fits, so this ends by parts == total.
        if (fits || static_cast<size_t>(parts) >= total)
            return replies;
    }
}

} // namespace

QByteArray longFormRecord(const Instrument& instrument)
{
    return QByteArray::number(instrument.kind) + ',' + QByteArray::number(instrument.market) + ','
           + QByteArray::number(instrument.classNo) + ',' + QByteArray::number(instrument.decimals) + ','
           + instrument.rawCode + ',' + instrument.name;
}

QByteArray shortFormRecord(const Instrument& instrument)
{
    return instrument.code + ',' + instrument.name + ',' + QByteArray::number(instrument.kind) + ','
           + QByteArray::number(instrument.market) + ',' + QByteArray::number(instrument.decimals);
}

std::vector<StockTableReply> stockTableReplies(const InstrumentUniverse& universe, StockTableForm form)
{
    const auto& instruments = universe.instruments();
    std::vector<QByteArray> records;
    records.reserve(instruments.size());
    for (const Instrument& instrument : instruments)
        records.push_back(form == StockTableForm::Long ? longFormRecord(instrument) : shortFormRecord(instrument));

    switch (form) {
    case StockTableForm::Long:
        return multiPart(toByte(ReplyType::StockTableLong), records, kLongSeparator);
    case StockTableForm::Short:
        return multiPart(toByte(ReplyType::StockTableShort), records, kShortSeparator);
    case StockTableForm::Legacy:
        break;
    }
    // Legacy form: every record, the last included, ends with the terminator, and the whole table
    // goes in one reply whatever its size.
    QByteArray text;
    for (const QByteArray& record : records)
        text += record + kLegacyTerminator;
    return {{toByte(ReplyType::StockTableLegacy), text}};
}

} // namespace qdx
