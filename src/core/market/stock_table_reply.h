#pragma once
// The stock table replies: type 237 (short form) and type 238 (long form).
// Both begin with "total,parts,index," and may come in several parts; part 0
// starts a new table and the last part finishes it.
//
// Short form records, separated by 0x01: code,name,kind,market,decimals. The
// code is taken as sent; nothing is prefixed, padded or filtered.
// Long form records, separated by '.': kind,market,classNo,decimals,raw,name.
// The code is the China prefix byte plus the raw code in China mode, the raw
// code in Taiwan mode; names shorter than 8 bytes are padded with spaces to 8.
#include "core/market/stock_table_load.h"

#include <QByteArrayView>
#include <optional>

namespace qdx {

class StockTable;
class WatchLists;

// The header of both forms.
struct StockTableReplyHeader {
    int total = 0;   // records of the whole table
    int parts = 0;   // parts the table is sent in
    int index = 0;   // zero-based index of this part
    qsizetype bodyOffset = 0;
};

// None when a number or its comma is missing.
std::optional<StockTableReplyHeader> parseStockTableReplyHeader(QByteArrayView payload);

// Applies one part. Ignored, with the table unchanged: a header without its
// three numbers, a total of 0 or less or above StockTable::kMaxRecords, a
// part index outside the parts, and a later part that is not the next part
// of the table in progress (no part 0, a part skipped or repeated, another
// total, part count or form).
StockLoadResult LoadStockTableReply(StockTable& table, WatchLists* watchLists,
                                    QByteArrayView payload, bool shortForm,
                                    const StockLoadOptions& options);

} // namespace qdx
