#pragma once
// The tick cache of an instrument, written in save-data mode and read in
// offline mode: "TICK/<kind>.<market>.<code>" under the work directory (the
// bar caches' safe name), ".up" or ".dn" appended for the halves of a small
// chart. Writing and reading build the name the same way, so what one writes
// the other finds. Content, little-endian and packed:
//   f64 version 1.04
//   16 bytes: the upper half's code, NUL-terminated (".dn" files only)
//   824 bytes: the quote row
//   40·n bytes: n slots, n the capacity of the day
#include "core/config/region.h"
#include "core/ticks/tick_series.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace qdx {

class StockTable;

inline constexpr double kTickCacheVersion = 1.04;
inline constexpr qsizetype kTickCacheHeaderSize = 8 + qsizetype(TickQuote::kSize);   // 832
inline constexpr qsizetype kTickCacheCodeSize = 16;
inline constexpr qsizetype kTickCacheMaxSize =
    kTickCacheHeaderSize + kTickCacheCodeSize + qsizetype(kMaxTickSlots) * qsizetype(TICK_SLOT::kSize);

enum class TickCacheFile { Large, Upper, Lower };

// workDir/TICK/<name>[.up|.dn]; empty when workDir is not absolute or the
// code is empty.
QString tickCachePath(const QString& workDir, const STOCK_NAME& stock, TickCacheFile file);

// The file's bytes. upperCode goes into a ".dn" file.
QByteArray tickCacheBytes(const TickSeries& series, TickCacheFile file, QByteArrayView upperCode = {});

struct TickCacheContent {
    TickQuote quote;
    std::vector<TICK_SLOT> slots;
    QByteArray upperCode;   // ".dn" files: NUL-bounded, at most 15 bytes
};
// Nothing unless the version is 1.04 and the rest is the header and whole
// slots, at most kMaxTickSlots of them.
std::optional<TickCacheContent> parseTickCache(QByteArrayView bytes, TickCacheFile file);

bool saveTickCache(const QString& workDir, const TickSeries& series, TickCacheFile file,
                   QByteArrayView upperCode = {});

// Looks the code up in the table (a code not found reads nothing); reads the
// file and, when it is usable, fills the series with the table's record (its
// name as the table has it now), the row's values and the slots, marked as
// having data. Flash counters from the file are dropped. upperCode receives
// a ".dn" file's code.
bool loadTickCache(const QString& workDir, TickSeries& series, QByteArrayView code, const StockTable& table,
                   TickCacheFile file, QByteArray* upperCode = nullptr);

} // namespace qdx
