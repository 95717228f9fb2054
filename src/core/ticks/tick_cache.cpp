/*
 * Saves and loads a tick series as one file per instrument and chart half: tickCacheBytes and
 * parseTickCache are the byte-level pair, while saveTickCache and loadTickCache add the path, the
 * atomic write and the stock table lookup. Both sides take the path from tickCachePath and the
 * header size from headerSize, so a ".dn" file is written and read with its 16-byte code field.
 */
#include "core/ticks/tick_cache.h"

#include "core/bars/bar_cache_load.h"
#include "core/bars/bar_cache_name.h"
#include "core/files/atomic_file.h"
#include "core/market/stock_table.h"

#include <QDir>
#include <QtEndian>
#include <cstring>

namespace qdx {

namespace {
const QString kTickDirectory = QStringLiteral("TICK");

// A Lower file has 848 bytes before its slots, the other kinds 832.
qsizetype headerSize(TickCacheFile file)
{
    return kTickCacheHeaderSize + (file == TickCacheFile::Lower ? kTickCacheCodeSize : 0);
}
} // namespace

QString tickCachePath(const QString& workDir, const STOCK_NAME& stock, TickCacheFile file)
{
    const QString name = barCacheFileName(stock);
    if (name.isEmpty() || workDir.isEmpty() || !QDir::isAbsolutePath(workDir))
        return {};
    const QString suffix = file == TickCacheFile::Upper   ? QStringLiteral(".up")
                           : file == TickCacheFile::Lower ? QStringLiteral(".dn")
                                                          : QString();
    // For name N, Upper gives workDir/TICK/N.up and Large gives workDir/TICK/N.
    return QDir(workDir).filePath(kTickDirectory + QLatin1Char('/') + name + suffix);
}

QByteArray tickCacheBytes(const TickSeries& series, TickCacheFile file, QByteArrayView upperCode)
{
    QByteArray out;
    out.reserve(headerSize(file) + series.capacity() * qsizetype(TICK_SLOT::kSize));
    uchar version[8];
    qToLittleEndian<double>(kTickCacheVersion, version);
    out.append(reinterpret_cast<const char*>(version), 8);
    if (file == TickCacheFile::Lower) {
        QByteArray code(kTickCacheCodeSize, '\0');
        // At most 15 code bytes are copied into the zeroed field, so the last byte stays NUL even
        // for a longer code.
        const qsizetype n = std::min<qsizetype>(upperCode.size(), kTickCacheCodeSize - 1);
        std::memcpy(code.data(), upperCode.data(), size_t(n));
        out.append(code);
    }
    const auto row = series.quote.toBytes();
    out.append(reinterpret_cast<const char*>(row.data()), qsizetype(row.size()));
    // Every slot of the series is written, so the slot count can be recovered from the file
    // length.
    for (const TICK_SLOT& slot : series.slots) {
        const auto bytes = slot.toBytes();
        out.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    return out;
}

std::optional<TickCacheContent> parseTickCache(QByteArrayView bytes, TickCacheFile file)
{
    const qsizetype header = headerSize(file);
    if (bytes.size() < header || bytes.size() > kTickCacheMaxSize)
        return std::nullopt;
    // A Large file of 952 bytes has 120 bytes of slots, giving three 40-byte slots; 950 bytes is
    // rejected.
    if ((bytes.size() - header) % qsizetype(TICK_SLOT::kSize) != 0)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    // Exact equality works because the writer stores the same constant.
    if (qFromLittleEndian<double>(p) != kTickCacheVersion)
        return std::nullopt;
    TickCacheContent content;
    qsizetype at = 8;
    if (file == TickCacheFile::Lower) {
        const QByteArrayView field = bytes.sliced(at, kTickCacheCodeSize - 1);
        const qsizetype nul = field.indexOf('\0');
        // Only the first 15 bytes are read, and the code ends at the first NUL.
        content.upperCode = field.first(nul < 0 ? field.size() : nul).toByteArray();
        at += kTickCacheCodeSize;
    }
    const auto* row = reinterpret_cast<const std::byte*>(bytes.data() + at);
    content.quote = TickQuote::fromBytes(std::span<const std::byte, TickQuote::kSize>(row, TickQuote::kSize));
    at += qsizetype(TickQuote::kSize);
    const qsizetype n = (bytes.size() - at) / qsizetype(TICK_SLOT::kSize);
    content.slots.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const auto* slot = reinterpret_cast<const std::byte*>(bytes.data() + at + i * qsizetype(TICK_SLOT::kSize));
        content.slots.push_back(TICK_SLOT::fromBytes(std::span<const std::byte, TICK_SLOT::kSize>(slot, TICK_SLOT::kSize)));
    }
    return content;
}

bool saveTickCache(const QString& workDir, const TickSeries& series, TickCacheFile file, QByteArrayView upperCode)
{
    const QString path = tickCachePath(workDir, series.stock(), file);
    if (path.isEmpty())
        return false;
    return writeFileAtomically(path, tickCacheBytes(series, file, upperCode), true);
}

bool loadTickCache(const QString& workDir, TickSeries& series, QByteArrayView code, const StockTable& table,
                   TickCacheFile file, QByteArray* upperCode)
{
    // An empty code is refused without a lookup, and each failure below returns before the series
    // is touched.
    const STOCK_NAME* stock = code.isEmpty() ? nullptr : table.FindStockByExactCode(code);
    if (!stock)
        return false;
    QByteArray bytes;
    if (readBarCacheFile(tickCachePath(workDir, *stock, file), kTickCacheMaxSize, bytes) != BarCacheLoad::Loaded)
        return false;
    std::optional<TickCacheContent> content = parseTickCache(bytes, file);
    if (!content)
        return false;
    series.quote = content->quote;
    // The name comes from the table's current record rather than from the file, and the flash
    // counters restart at zero so no field starts out flashing.
    series.quote.stock = *stock;
    series.quote.flash.fill(0);
    series.slots = std::move(content->slots);
    series.hasData = true;
    if (upperCode)
        *upperCode = content->upperCode;
    return true;
}

} // namespace qdx
