/*
 * Serialises quote rows into a fixed little-endian header followed by 824-byte records, and reads
 * them back with strict size checks. Saving goes through quoteCacheBytes and an atomic write.
 * Loading checks the file's size, reads a bounded amount and hands the bytes to parseQuoteCache,
 * which rejects the whole file on any mismatch.
 */
#include "core/quotes/quote_cache.h"

#include "core/files/atomic_file.h"
#include "core/files/cache_names.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace qdx {

namespace {

// 12 + 20000 × 824 = 16,480,012 bytes, the largest file ever accepted.
constexpr qsizetype kMaxFileSize = kQuoteCacheHeaderSize + qsizetype(kQuoteCacheMaxRows) * qsizetype(QUOTE_ROW::kSize);

} // namespace

QString quoteCacheFileName(int windowNumber, Region region)
{
    // Window 3 gives "C_WIN3" in China and "WIN3" in Taiwan.
    return (region == Region::China ? QStringLiteral("C_WIN%1") : QStringLiteral("WIN%1")).arg(windowNumber);
}

QString quoteCachePath(const QString& workDir, int windowNumber, Region region)
{
    // A negative window number yields an empty path, which both save and load then refuse.
    if (windowNumber < 0)
        return {};
    return cachePath(workDir, quoteCacheFileName(windowNumber, region));
}

QByteArray quoteCacheBytes(std::span<const QUOTE_ROW> rows)
{
    QByteArray out(kQuoteCacheHeaderSize + qsizetype(rows.size()) * qsizetype(QUOTE_ROW::kSize), Qt::Uninitialized);
    char* p = out.data();
    qToLittleEndian<double>(kQuoteCacheVersion, p);
    qToLittleEndian<int32_t>(int32_t(rows.size()), p + 8);
    p += kQuoteCacheHeaderSize;
    for (const QUOTE_ROW& row : rows) {
        const auto bytes = row.toBytes();
        std::memcpy(p, bytes.data(), QUOTE_ROW::kSize);
        p += QUOTE_ROW::kSize;
    }
    return out;
}

std::optional<std::vector<QUOTE_ROW>> parseQuoteCache(QByteArrayView content)
{
    // The lower bound guarantees that the 12 header bytes exist before they are read.
    if (content.size() < kQuoteCacheHeaderSize || content.size() > kMaxFileSize)
        return std::nullopt;
    const char* p = content.data();
    if (qFromLittleEndian<double>(p) != kQuoteCacheVersion)
        return std::nullopt;
    const int32_t count = qFromLittleEndian<int32_t>(p + 8);
    // Three rows must make exactly 12 + 3 × 824 = 2484 bytes; any extra or missing bytes reject
    // the file.
    if (count < 0 || count > kQuoteCacheMaxRows
        || content.size() != kQuoteCacheHeaderSize + qsizetype(count) * qsizetype(QUOTE_ROW::kSize))
        return std::nullopt;
    std::vector<QUOTE_ROW> rows;
    rows.reserve(std::size_t(count));
    const auto* record = reinterpret_cast<const std::byte*>(p + kQuoteCacheHeaderSize);
    for (int32_t i = 0; i < count; ++i, record += QUOTE_ROW::kSize) {
        std::optional<QUOTE_ROW> row = QUOTE_ROW::fromBytes(std::span<const std::byte, QUOTE_ROW::kSize>(record, QUOTE_ROW::kSize));
        // One bad record discards every row, so a partly read board is never shown.
        if (!row)
            return std::nullopt;
        rows.push_back(*row);
    }
    return rows;
}

bool saveQuoteCache(const QString& path, std::span<const QUOTE_ROW> rows)
{
    if (path.isEmpty())
        return false;
    return writeFileAtomically(path, quoteCacheBytes(rows), true);
}

std::optional<std::vector<QUOTE_ROW>> loadQuoteCache(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading one byte past the limit lets parseQuoteCache reject a file that grew after the size
    // check.
    const QByteArray content = file.read(kMaxFileSize + 1);
    return parseQuoteCache(content);
}

} // namespace qdx
