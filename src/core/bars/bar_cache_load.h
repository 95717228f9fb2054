#pragma once
// What loading a day or minute cache file did, and the bounded read both
// cache files go through.
#include <QByteArray>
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

} // namespace qdx
