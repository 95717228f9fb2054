#pragma once
// The quote board's cache file: the rows of one workspace window as they
// were when it closed in save-data mode, shown again offline.
//   0   double  version 1.04
//   8   int32   row count n
//   12  n × 824 QUOTE_ROW records
// A file is used only when its size is exactly that of its count, the count
// is within bounds and every record reads back sane.
#include "core/config/app_config.h"
#include "core/quotes/quote_row.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace qdx {

inline constexpr double kQuoteCacheVersion = 1.04;
inline constexpr qsizetype kQuoteCacheHeaderSize = 12;
// More rows than any stock list holds; bounds the file read.
inline constexpr int kQuoteCacheMaxRows = 20000;

// "C_WIN<n>" in China, "WIN<n>" in Taiwan.
QString quoteCacheFileName(int windowNumber, Region region);
// The file's path in the work directory; empty when either is unusable.
QString quoteCachePath(const QString& workDir, int windowNumber, Region region);

QByteArray quoteCacheBytes(std::span<const QUOTE_ROW> rows);
// The rows of a cache file's content; nothing for another version, a size
// that does not match the count, too many rows or a record with a
// non-finite value.
std::optional<std::vector<QUOTE_ROW>> parseQuoteCache(QByteArrayView content);

// Written atomically, the folder created when missing.
bool saveQuoteCache(const QString& path, std::span<const QUOTE_ROW> rows);
// Nothing for a missing, unreadable, oversized or malformed file; its size
// is checked before it is read.
std::optional<std::vector<QUOTE_ROW>> loadQuoteCache(const QString& path);

} // namespace qdx
