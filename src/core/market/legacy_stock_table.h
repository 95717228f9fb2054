#pragma once
// The legacy stock table: reply type 3 and the file "StockName.dat" (the same
// text). Every record ends with '.': code,name,kind,market,decimals, the code
// taken as sent. The number of '.' bytes sizes the table; bytes after the last
// '.' are not a record.
#include "core/market/stock_table_load.h"

#include <QByteArrayView>

namespace qdx {

class StockTable;
class WatchLists;

// Replaces the table (and ends any multi-part load in progress), then runs
// the completion steps without building the kind lists. A text without any
// '.' holds no record and is ignored.
StockLoadResult LoadLegacyStockTable(StockTable& table, WatchLists* watchLists,
                                     QByteArrayView text, const StockLoadOptions& options);

} // namespace qdx
