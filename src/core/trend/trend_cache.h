#pragma once
// The trend strip's offline cache, "Weight.dat" ("CWeight.dat" in the China
// region) in the work directory, scrambled like the other offline data
// files. Content, little-endian: f64 version 1.02, then one 16-byte record
// (i32 time, trend, dragon, phoenix) per slot of the buffer.
#include "core/config/region.h"
#include "core/trend/trend_series.h"

#include <QByteArray>
#include <QString>

namespace qdx {

inline constexpr double kTrendCacheVersion = 1.02;
inline constexpr qsizetype kTrendCacheRecordSize = 16;
inline constexpr qsizetype kTrendCacheMaxSize = 8 + TrendSeries::kMaxCapacity * kTrendCacheRecordSize;

QString trendCacheFileName(Region region);

// The held samples, then zeroed records up to the capacity, so the file
// keeps the buffer's size (and the charts their scale) without writing
// slots that hold stale copies of dropped samples.
QByteArray trendCacheBytes(const TrendSeries& series);

// Refills the series from a file's (unscrambled) bytes: used only when the
// size is 8 plus whole records and the version is 1.02. All-zero records are
// empty slots and are skipped. False, leaving the series alone, otherwise.
bool loadTrendCache(TrendSeries& series, QByteArrayView bytes);

} // namespace qdx
