#pragma once
// The stock table file: the table as count x 76-byte STOCK_NAME records, no
// header. Written in save-data mode after a complete reply load (before the
// China run sort) and read back in offline mode. On disk it goes through the
// cache files' scrambling like every other cache file; the functions here
// work on the plain records.
#include "core/market/stock_name.h"
#include "core/market/stock_table_load.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <span>

namespace qdx {

class StockTable;
class WatchLists;

// "ChinaSNameNew.dat" in China, "SNameNew.dat" in Taiwan.
QString stockTableFileName(Region region);

QByteArray stockTableFileImage(std::span<const STOCK_NAME> records);

// Replaces the table from a file image and runs the completion steps (the
// kind lists stay empty: the file does not rebuild them). Ignored, with the
// table unchanged: an empty image, a size that is not a multiple of 76, or
// more than StockTable::kMaxRecords records. Each record is checked like
// server data (terminated texts, an acceptable code and raw code, decimals
// 0-8 with the price scale that follows from them, a state 0-13); a record
// that fails is skipped.
StockLoadResult LoadStockTableFile(StockTable& table, WatchLists* watchLists,
                                   QByteArrayView image, const StockLoadOptions& options);

} // namespace qdx
