/*
 * Loads the legacy '.'-terminated stock text into the table. The table is sized by the count of
 * records, and each record is parsed with parseCodeFirstRecord and appended. The shared completion
 * step then runs.
 */
#include "core/market/legacy_stock_table.h"

#include "core/market/stock_record_fields.h"
#include "core/market/stock_table.h"

#include <algorithm>

namespace qdx {

StockLoadResult LoadLegacyStockTable(StockTable& table, WatchLists* watchLists,
                                     QByteArrayView text, const StockLoadOptions& options)
{
    StockLoadResult result;
    const qsizetype records = text.count('.');
    if (records == 0)
        return result;
    result.status = StockLoadStatus::Applied;
    table.partProgress().active = false;
    table.startTable(static_cast<int>(std::min<qsizetype>(records, StockTable::kMaxRecords)));

    qsizetype start = 0;
    for (qsizetype end = text.indexOf('.', start); end >= 0; end = text.indexOf('.', start)) {
        // Once the table is full, the remaining records are neither applied nor counted as
        // skipped.
        if (table.isFull())
            break;
        const auto record = parseCodeFirstRecord(text.sliced(start, end - start));
        if (record && table.append(*record))
            ++result.applied;
        else
            ++result.skipped;
        // Moving past the '.' means two dots in a row hand the parser an empty record.
        start = end + 1;
    }
    completeStockTableLoad(table, watchLists, options, false, result);
    return result;
}

} // namespace qdx
