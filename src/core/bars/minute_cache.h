#pragma once
// The minute cache file of one instrument and period, written in save-data
// mode and read in offline mode:
//   f64 version 1.03, i32 price decimals, then n 280-byte minute records.
// It lives at <work dir>/MIN<period>/<kind><market><code>. Code bytes that
// are not letters, digits, '_' or '-' (the China prefix bytes, '/', '.')
// are written as %XX, so the name always stays inside its directory.
#include "core/bars/minute_series.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace qdx {

inline constexpr double kMinuteCacheVersion = 1.03;
inline constexpr qsizetype kMinuteCacheHeaderBytes = 12;
inline constexpr qsizetype kMinuteCacheMaxBytes =
    kMinuteCacheHeaderBytes + qsizetype(K_MIN_BAR::kSize) * MinuteSeries::kMaxBars;

// workDir/MIN<period>/<name> (bar_cache_name.h). Empty (a path no caller may
// open) when workDir is not absolute, the period is not positive or the code
// is empty.
QString minuteCachePath(const QString& workDir, int period, const STOCK_NAME& stock);

QByteArray encodeMinuteCache(const MinuteSeries& series);

struct MinuteCacheContent {
    int decimals = 0;   // clamped to 0..8
    std::vector<K_MIN_BAR> bars;
};
// The content of a file, or nothing when its length is not the header plus
// whole records, it holds more than MinuteSeries::kMaxBars records, or its
// version is not 1.03. Texts are re-terminated and non-finite values read 0.
std::optional<MinuteCacheContent> decodeMinuteCache(QByteArrayView bytes);

// Writes the series' file atomically, creating MIN<period> when missing.
// False when nothing was written (no instrument loaded, bad path, I/O error).
bool SaveMinuteCache(const MinuteSeries& series, const QString& workDir);

enum class MinuteCacheLoad {
    NoStock,    // the code is not in the stock table; the series is unchanged
    NoFile,     // header set from the stock record; no readable file
    Rejected,   // header set; the file's size or version does not fit
    Loaded,     // header and bars from the file
};

// Offline mode: the header becomes the stock record of the code with its
// flags, then the file's decimals and bars replace the series when the file
// fits; the last 61 bars are in view. The chart redraws in every case.
MinuteCacheLoad LoadMinuteCache(MinuteSeries& series, QByteArrayView code, const StockTable& table,
                                Region region, const QString& workDir);

} // namespace qdx
