#pragma once
// The minute cache file of one instrument and period, written in save-data
// mode and read in offline mode:
//   f64 version 1.03, i32 price decimals, then n 280-byte minute records.
// It lives at <work dir>/MIN<period>/<kind>.<market>.<code>. Code bytes that
// are not letters, digits, '_' or '-' (the China prefix bytes, '/', '.')
// are written as %XX, so the name always stays inside its directory.
#include "core/bars/bar_cache_load.h"
#include "core/bars/minute_series.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qdx {

class StockTable;

inline constexpr double kMinuteCacheVersion = 1.03;
inline constexpr qsizetype kMinuteCacheHeaderSize = 12;
inline constexpr qsizetype kMinuteCacheMaxSize =
    kMinuteCacheHeaderSize + qsizetype(MinuteSeries::kMaxBars) * qsizetype(K_MIN_BAR::kSize);

// workDir/MIN<period>/<name> (bar_cache_name.h). Empty (a path no caller may
// open) when workDir is not absolute, the period is not positive or the code
// is empty.
QString minuteCachePath(const QString& workDir, int period, const STOCK_NAME& stock);

// The file's content for a series.
QByteArray minuteCacheBytes(const MinuteSeries& series);

// Uses content whose header the series already names: decimals (clamped to
// 0..8), the bars with their texts re-terminated and non-finite values read
// as 0, the last 61 bars in view. False, and the series unchanged, when the
// size is not 12 + 280 × n, n is above the cap, or the version is not 1.03.
bool applyMinuteCacheBytes(MinuteSeries& series, QByteArrayView content);

// Writes the series' file atomically, creating MIN<period> when missing.
// False when nothing was written (no instrument loaded, bad path, I/O error).
bool saveMinuteCache(const QString& workDir, const MinuteSeries& series);

// Looks the code up in the table; when found, empties the series, takes the
// stock record as its header and reads the file of the series' period if
// there is a usable one. A file that is missing or refused leaves the series
// empty (the state of a new chart) for that instrument. The chart redraws in
// every case but an unknown code.
BarCacheResult loadMinuteCache(const QString& workDir, MinuteSeries& series, QByteArrayView code,
                               const StockTable& table, Region region);

} // namespace qdx
