/*
 * Writes and reads an instrument's day cache file. dayCachePath places it under the work
 * directory, dayCacheBytes lays out a 20-byte little-endian header followed by one fixed-size
 * record per bar, and saveDayCache writes those bytes atomically. Loading runs the other way:
 * loadDayCache resolves the instrument through startBarCacheLoad, reads the file under a size cap
 * and hands the bytes to applyDayCacheBytes. That function checks the size and version before it
 * changes the series.
 */
#include "core/bars/day_cache.h"

#include "core/bars/bar_cache_name.h"
#include "core/bars/day_labels.h"
#include "core/files/atomic_file.h"
#include "core/market/stock_table.h"

#include <QDir>
#include <QtEndian>

#include <cstring>

namespace qdx {

namespace {

const QString kDayDirectory = QStringLiteral("DAY");

} // namespace

QString dayCachePath(const QString& workDir, const STOCK_NAME& stock)
{
    const QString name = barCacheFileName(stock);
    // A relative or empty work directory gives no path, so nothing is written to or read from a
    // place that depends on the current directory.
    if (name.isEmpty() || workDir.isEmpty() || !QDir::isAbsolutePath(workDir))
        return {};
    return QDir(workDir).filePath(kDayDirectory + QLatin1Char('/') + name);
}

QByteArray dayCacheBytes(const DaySeries& series)
{
    // Every byte is written below, so the buffer starts uninitialised. With 3 bars and 280-byte
    // records, the size is 20 + 3 × 280 = 860.
    QByteArray out(kDayCacheHeaderSize + qsizetype(series.count()) * qsizetype(K_DAY_BAR::kSize), Qt::Uninitialized);
    char* p = out.data();
    // Header layout: bytes 0–7 hold the f64 version, 8 the decimals, 12 the profit amount and 16
    // the profit rate.
    qToLittleEndian(kDayCacheVersion, p);
    qToLittleEndian<int32_t>(series.header.decimals, p + 8);
    qToLittleEndian<int32_t>(series.profitAmount, p + 12);
    qToLittleEndian<int32_t>(series.profitRate, p + 16);
    p += kDayCacheHeaderSize;
    const auto bars = series.bars();
    const auto codes = series.codes();
    for (std::size_t i = 0; i < bars.size(); ++i, p += K_DAY_BAR::kSize) {
        // Each bar is serialised with the code at the same index of codes().
        const auto record = bars[i].toBytes(codes[i]);
        std::memcpy(p, record.data(), K_DAY_BAR::kSize);
    }
    return out;
}

bool saveDayCache(const QString& workDir, const DaySeries& series)
{
    const QString path = dayCachePath(workDir, series.header.stock);
    if (path.isEmpty())
        return false;
    return writeFileAtomically(path, dayCacheBytes(series), true);
}

bool applyDayCacheBytes(DaySeries& series, QByteArrayView content, Region region)
{
    const qsizetype size = content.size();
    // Every refusal happens before the series is touched. For example, 300 bytes pass (n = 1),
    // while 299 or 301 fail the record-multiple check.
    if (size < kDayCacheHeaderSize || size > kDayCacheMaxSize
        || (size - kDayCacheHeaderSize) % qsizetype(K_DAY_BAR::kSize) != 0)
        return false;
    const char* p = content.data();
    // The version is compared exactly as a double, so only a file written with this same constant
    // passes.
    if (qFromLittleEndian<double>(p) != kDayCacheVersion)
        return false;
    const int n = static_cast<int>((size - kDayCacheHeaderSize) / qsizetype(K_DAY_BAR::kSize));

    series.header.setDecimals(qFromLittleEndian<int32_t>(p + 8));
    series.profitAmount = qFromLittleEndian<int32_t>(p + 12);
    series.profitRate = qFromLittleEndian<int32_t>(p + 16);
    series.ResetBars(n);
    // Labels are rebuilt from the times: the file may hold labels of another
    // form (or none), and a label must never run past its field.
    const DayLabelStyle labels = slashLabelStyle(region, series.header.flags);
    const auto* record = reinterpret_cast<const std::byte*>(p + kDayCacheHeaderSize);
    for (int i = 0; i < n; ++i, record += K_DAY_BAR::kSize) {
        K_DAY_BAR bar = K_DAY_BAR::fromBytes(std::span<const std::byte, K_DAY_BAR::kSize>(record, K_DAY_BAR::kSize));
        writeDayLabel(bar.dateText, bar.time, labels);
        series[i] = bar;
    }
    // Shows the last 80 bars: 100 bars give a first visible bar of 20, and 50 bars give 0.
    series.header.firstVisible = n > 80 ? n - 80 : 0;
    return true;
}

BarCacheResult loadDayCache(const QString& workDir, DaySeries& series, QByteArrayView code,
                            const StockTable& table, Region region)
{
    BarCacheResult result;
    const STOCK_NAME* stock = startBarCacheLoad(series, code, table, region);
    if (!stock)
        return result;
    // Once the instrument is known the chart redraws, even when the file turns out missing or
    // refused.
    result.redraw = true;

    QByteArray content;
    result.status = readBarCacheFile(dayCachePath(workDir, *stock), kDayCacheMaxSize, content);
    if (result.status != BarCacheLoad::Loaded)
        return result;
    // Bytes that were read but fail the size or version check are reported as Rejected, not as a
    // read failure.
    if (!applyDayCacheBytes(series, content, region)) {
        result.status = BarCacheLoad::Rejected;
        return result;
    }
    result.cursorToLatest = true;
    return result;
}

} // namespace qdx
