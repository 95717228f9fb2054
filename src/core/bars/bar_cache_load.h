#pragma once
// What loading a day or minute cache file did, and the bounded read both
// cache files go through.
#include "core/bars/series_header.h"
#include "core/market/stock_table.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace qdx {

enum class BarCacheLoad {
    UnknownStock,   // the code is not in the stock table: the series is untouched
    NoFile,         // no readable file: the series is empty, for that instrument
    Rejected,       // wrong size, version or count: likewise
    Loaded,         // header, decimals and bars from the file
};

struct BarCacheResult {
    BarCacheLoad status = BarCacheLoad::UnknownStock;
    bool redraw = false;           // the chart draws again whether or not bars were read
    bool cursorToLatest = false;   // place the cursor on the latest bar after drawing
};

// Reads the whole of a regular file of at most maxSize bytes into content.
// Loaded when content holds the file; NoFile when there is no regular file
// to open (a FIFO or a device would block or never end); Rejected when it
// is larger than maxSize or changed size while it was read.
BarCacheLoad readBarCacheFile(const QString& path, qint64 maxSize, QByteArray& content);

// The start of loading either cache: the instrument must be in the table
// (null, and the series untouched, when it is not); the series is then
// emptied and takes that instrument's header, so bars of the instrument shown
// before never stay under it when the file is missing or refused.
template <typename Series>
const STOCK_NAME* startBarCacheLoad(Series& series, QByteArrayView code, const StockTable& table,
                                    Region region)
{
    const STOCK_NAME* stock = table.FindStockByExactCode(code);
    if (!stock)
        return nullptr;
    series.clear();
    series.header.stock = *stock;
    series.header.flags = deriveCodeFlags(*stock, region);
    return stock;
}

} // namespace qdx
