/*
 * Stores a minute series as one cache file: a 12-byte header (version, decimals) followed by one
 * 280-byte record per bar. minuteCacheBytes and applyMinuteCacheBytes are inverses over that
 * layout. saveMinuteCache and loadMinuteCache wrap them with the path rules, the atomic writer and
 * the shared cache-load helpers.
 */
#include "core/bars/minute_cache.h"

#include "core/bars/bar_cache_name.h"
#include "core/files/atomic_file.h"
#include "core/market/stock_table.h"

#include <QDir>
#include <QtEndian>

#include <cstring>

namespace qdx {

QString minuteCachePath(const QString& workDir, int period, const STOCK_NAME& stock)
{
    const QString name = barCacheFileName(stock);
    if (name.isEmpty() || period <= 0 || workDir.isEmpty() || !QDir::isAbsolutePath(workDir))
        return {};
    // cleanPath drops a trailing slash, so a work dir of "/w/" and period 5 give "/w/MIN5/"
    // followed by the name.
    return QDir::cleanPath(workDir) + QStringLiteral("/MIN") + QString::number(period) + u'/' + name;
}

QByteArray minuteCacheBytes(const MinuteSeries& series)
{
    // Left uninitialized because every byte is written below: 8 bytes of version, 4 of decimals,
    // then each full record.
    QByteArray out(kMinuteCacheHeaderSize + qsizetype(K_MIN_BAR::kSize) * series.count(), Qt::Uninitialized);
    char* at = out.data();
    qToLittleEndian(kMinuteCacheVersion, at);
    qToLittleEndian(static_cast<int32_t>(series.header.decimals), at + 8);
    at += kMinuteCacheHeaderSize;
    for (const K_MIN_BAR& bar : series.bars()) {
        const auto record = bar.toBytes();
        std::memcpy(at, record.data(), record.size());
        at += record.size();
    }
    return out;
}

bool applyMinuteCacheBytes(MinuteSeries& series, QByteArrayView content)
{
    const qsizetype size = content.size();
    // Checked before any read. A 852-byte file (12 + 280 × 3) holds 3 bars, while 853 is refused.
    // The cap also keeps n within int.
    if (size < kMinuteCacheHeaderSize || size > kMinuteCacheMaxSize
        || (size - kMinuteCacheHeaderSize) % qsizetype(K_MIN_BAR::kSize) != 0)
        return false;
    // An exact comparison works because the writer stores this same constant.
    if (qFromLittleEndian<double>(content.data()) != kMinuteCacheVersion)
        return false;
    const int n = static_cast<int>((size - kMinuteCacheHeaderSize) / qsizetype(K_MIN_BAR::kSize));

    series.header.setDecimals(qFromLittleEndian<int32_t>(content.data() + 8));
    series.ResetBars(n);
    const auto* record = reinterpret_cast<const std::byte*>(content.data() + kMinuteCacheHeaderSize);
    for (int i = 0; i < n; ++i, record += K_MIN_BAR::kSize)
        series[i] = K_MIN_BAR::fromBytes(std::span<const std::byte, K_MIN_BAR::kSize>(record, K_MIN_BAR::kSize));
    const int count = series.count();
    // Shows the last 61 bars: with 100 bars the view starts at 39, and with 61 or fewer it starts
    // at 0.
    series.header.firstVisible = count < 62 ? 0 : count - 61;
    return true;
}

bool saveMinuteCache(const QString& workDir, const MinuteSeries& series)
{
    const QString path = minuteCachePath(workDir, series.period(), series.header.stock);
    if (path.isEmpty())
        return false;
    return writeFileAtomically(path, minuteCacheBytes(series), true);
}

BarCacheResult loadMinuteCache(const QString& workDir, MinuteSeries& series, QByteArrayView code,
                               const StockTable& table, Region region)
{
    BarCacheResult result;
    const STOCK_NAME* stock = startBarCacheLoad(series, code, table, region);
    if (!stock)
        return result;
    // Set once the code is known, so a missing or refused file still redraws the emptied series.
    result.redraw = true;

    QByteArray content;
    result.status =
        readBarCacheFile(minuteCachePath(workDir, series.period(), *stock), kMinuteCacheMaxSize, content);
    // The file was read but its content failed the checks, so the result reports Rejected instead
    // of Loaded.
    if (result.status == BarCacheLoad::Loaded && !applyMinuteCacheBytes(series, content))
        result.status = BarCacheLoad::Rejected;
    return result;
}

} // namespace qdx
