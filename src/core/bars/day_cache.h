#pragma once
// The day cache file of an instrument, written in save-data mode and read in
// offline mode: "DAY/<kind>.<market>.<code>" under the work directory, holding
// f64 version 1.08, i32 price decimals, i32 profit amount, i32 profit rate
// (percent), then every bar of the series as a 280-byte record, the
// placeholder included. The caller decides when (save-data or offline mode).
#include "core/bars/bar_cache_load.h"
#include "core/bars/day_series.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qdx {

class StockTable;

inline constexpr double kDayCacheVersion = 1.08;
inline constexpr qsizetype kDayCacheHeaderSize = 20;
inline constexpr qsizetype kDayCacheMaxSize =
    kDayCacheHeaderSize + qsizetype(DaySeries::kMaxBars) * qsizetype(K_DAY_BAR::kSize);

// workDir/DAY/<name> (bar_cache_name.h); empty when workDir is not absolute or the code is empty.
QString dayCachePath(const QString& workDir, const STOCK_NAME& stock);

// The file's content for a series.
QByteArray dayCacheBytes(const DaySeries& series);

// Uses content whose header the series already names: bars, decimals,
// profit figures, labels rebuilt from each bar's time, first visible bar.
// False, and the series unchanged, when the size is not 20 + 280 × n, n is
// above the cap, or the version is not 1.08.
bool applyDayCacheBytes(DaySeries& series, QByteArrayView content, Region region);

// Writes the series' file atomically, creating DAY when missing. False when
// nothing was written (no instrument loaded, bad path, I/O error).
bool saveDayCache(const QString& workDir, const DaySeries& series);

// Looks the code up in the table; when found, empties the series, takes the
// stock record as its header and reads the file if there is a usable one.
// A file that is missing or refused leaves the series empty (the state of a
// new chart) for that instrument. The chart redraws in every case but an
// unknown code, and the cursor goes to the latest day when bars were read.
BarCacheResult loadDayCache(const QString& workDir, DaySeries& series, QByteArrayView code,
                            const StockTable& table, Region region);

} // namespace qdx
