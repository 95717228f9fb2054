#include "core/bars/minute_cache.h"

#include "core/bars/bar_cache_name.h"
#include "core/bars/bar_math.h"
#include "core/files/atomic_file.h"
#include "core/market/stock_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace qdx {

QString minuteCachePath(const QString& workDir, int period, const STOCK_NAME& stock)
{
    const QString name = barCacheFileName(stock);
    if (name.isEmpty() || period <= 0 || workDir.isEmpty() || !QDir::isAbsolutePath(workDir))
        return {};
    return QDir::cleanPath(workDir) + QStringLiteral("/MIN") + QString::number(period) + u'/' + name;
}

QByteArray encodeMinuteCache(const MinuteSeries& series)
{
    QByteArray out(kMinuteCacheHeaderBytes + qsizetype(K_MIN_BAR::kSize) * series.count(), Qt::Uninitialized);
    char* at = out.data();
    qToLittleEndian(kMinuteCacheVersion, at);
    qToLittleEndian(static_cast<int32_t>(series.header.decimals), at + 8);
    at += kMinuteCacheHeaderBytes;
    for (const K_MIN_BAR& bar : series.bars.bars()) {
        const auto record = bar.toBytes();
        std::memcpy(at, record.data(), record.size());
        at += record.size();
    }
    return out;
}

std::optional<MinuteCacheContent> decodeMinuteCache(QByteArrayView bytes)
{
    const qsizetype body = bytes.size() - kMinuteCacheHeaderBytes;
    if (body < 0 || body % qsizetype(K_MIN_BAR::kSize) != 0)
        return std::nullopt;
    const qsizetype n = body / qsizetype(K_MIN_BAR::kSize);
    if (n > MinuteSeries::kMaxBars)
        return std::nullopt;
    if (qFromLittleEndian<double>(bytes.data()) != kMinuteCacheVersion)
        return std::nullopt;
    MinuteCacheContent content;
    content.decimals = clampDecimals(qFromLittleEndian<int32_t>(bytes.data() + 8));
    content.bars.reserve(std::size_t(n));
    const auto* records = reinterpret_cast<const std::byte*>(bytes.data() + kMinuteCacheHeaderBytes);
    for (qsizetype i = 0; i < n; ++i)
        content.bars.push_back(K_MIN_BAR::fromBytes(
            std::span<const std::byte, K_MIN_BAR::kSize>(records + i * qsizetype(K_MIN_BAR::kSize),
                                                         K_MIN_BAR::kSize)));
    return content;
}

bool SaveMinuteCache(const MinuteSeries& series, const QString& workDir)
{
    const QString path = minuteCachePath(workDir, series.period, series.header.stock);
    if (path.isEmpty())
        return false;
    return writeFileAtomically(path, encodeMinuteCache(series), true);
}

MinuteCacheLoad LoadMinuteCache(MinuteSeries& series, QByteArrayView code, const StockTable& table,
                                Region region, const QString& workDir)
{
    const STOCK_NAME* stock = table.FindStockByExactCode(code);
    if (!stock)
        return MinuteCacheLoad::NoStock;
    series.header.stock = *stock;
    series.header.flags = deriveCodeFlags(*stock, region);

    const QString path = minuteCachePath(workDir, series.period, *stock);
    // Only a regular file of a possible size is read: a FIFO would block and
    // a huge file would be read whole for nothing.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return MinuteCacheLoad::NoFile;
    if (info.size() > kMinuteCacheMaxBytes)
        return MinuteCacheLoad::Rejected;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return MinuteCacheLoad::NoFile;
    const QByteArray bytes = file.read(kMinuteCacheMaxBytes + 1);
    std::optional<MinuteCacheContent> content = decodeMinuteCache(bytes);
    if (!content)
        return MinuteCacheLoad::Rejected;

    series.header.setDecimals(content->decimals);
    series.bars.ResetBars(static_cast<int>(content->bars.size()));
    std::copy(content->bars.begin(), content->bars.end(), series.bars.bars().begin());
    const int count = series.count();
    series.header.firstVisible = count < 62 ? 0 : count - 61;
    return MinuteCacheLoad::Loaded;
}

} // namespace qdx
