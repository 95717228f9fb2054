/*
 * Reads and writes the stock table file as back-to-back fixed-size STOCK_NAME records.
 * stockTableFileImage concatenates each record's bytes. LoadStockTableFile rejects a malformed
 * image before touching the table, then rebuilds the table record by record through
 * checkFileRecord and finishes with completeStockTableLoad as a non-reply load.
 */
#include "core/market/stock_table_file.h"

#include "core/market/stock_kind.h"
#include "core/market/stock_record_fields.h"
#include "core/market/stock_table.h"

namespace qdx {

namespace {

constexpr uint8_t kMaxSignalState = 13;

bool checkFileRecord(STOCK_NAME& record)
{
    // The stored priceScale is not taken from the file: it is recomputed from decimals, and a
    // decimals value with no scale rejects the record.
    const auto scale = priceScaleFor(record.decimals);
    if (!scale || !isAcceptableCode(record.codeBytes()))
        return false;
    // An empty raw code is allowed, but a non-empty one must pass the raw code check.
    if (!record.rawCodeBytes().isEmpty() && !isAcceptableRawCode(record.rawCodeBytes()))
        return false;
    record.priceScale = *scale;
    // An out-of-range state is reset to 0 instead of dropping the record.
    if (record.signalState > kMaxSignalState)
        record.signalState = 0;
    return true;
}

} // namespace

QString stockTableFileName(Region region)
{
    return region == Region::China ? QStringLiteral("ChinaSNameNew.dat")
                                   : QStringLiteral("SNameNew.dat");
}

QByteArray stockTableFileImage(std::span<const STOCK_NAME> records)
{
    QByteArray image;
    image.reserve(qsizetype(records.size() * STOCK_NAME::kSize));
    for (const STOCK_NAME& record : records) {
        const auto bytes = record.toBytes();
        image.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    return image;
}

StockLoadResult LoadStockTableFile(StockTable& table, WatchLists* watchLists,
                                   QByteArrayView image, const StockLoadOptions& options)
{
    StockLoadResult result;
    constexpr qsizetype recordSize = qsizetype(STOCK_NAME::kSize);
    // With 76-byte records, a 760-byte image gives 10 records, while 761 bytes is refused.
    if (image.isEmpty() || image.size() % recordSize != 0
        || image.size() / recordSize > StockTable::kMaxRecords)
        return result;
    result.status = StockLoadStatus::Applied;
    const int records = static_cast<int>(image.size() / recordSize);
    // Ends any multi-part reply in progress, so a later reply part cannot continue into this
    // table.
    table.partProgress().active = false;
    // The capacity equals the record count, so every record that passes the check fits.
    table.startTable(records);
    const auto* bytes = reinterpret_cast<const std::byte*>(image.data());
    for (int i = 0; i < records; ++i) {
        STOCK_NAME record = STOCK_NAME::fromBytes(
            std::span<const std::byte, STOCK_NAME::kSize>(bytes + qsizetype(i) * recordSize,
                                                          STOCK_NAME::kSize));
        if (checkFileRecord(record) && table.append(record))
            ++result.applied;
        else
            ++result.skipped;
    }
    completeStockTableLoad(table, watchLists, options, false, result);
    return result;
}

} // namespace qdx
