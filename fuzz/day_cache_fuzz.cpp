// Arbitrary bytes as a day cache file. Bit 0 of the first byte picks the
// region, bit 1 whether the bytes go through a real file and the loader or
// straight to the bytes-level reader; the rest is the file. A file is either
// refused (series unchanged) or read whole, and writing the series again
// gives a file of the same length.
#include "core/bars/day_cache.h"
#include "core/market/stock_table.h"

#include "fuzz_check.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdint>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const qdx::Region region = qdx::fuzz::regionOf(data);
    const bool throughFile = data[0] & 2;
    const QByteArrayView bytes = qdx::fuzz::restOf(data, size);

    qdx::STOCK_NAME stock;
    stock.setCode("ATXF");
    stock.setRawCode("TXF");
    stock.setName("TXF");
    stock.kind = 160;

    qdx::DaySeries series;
    bool used = false;
    if (throughFile) {
        static qdx::StockTable table = [&] {
            qdx::StockTable t;
            t.startTable(1);
            t.append(stock);
            t.markLoaded();
            return t;
        }();
        const QString dir = qdx::fuzz::scratchDir();
        if (dir.isEmpty())
            return 0;
        check(QDir(dir).mkpath("DAY"));
        {
            QFile file(qdx::dayCachePath(dir, stock));
            check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            check(file.write(bytes.data(), bytes.size()) == bytes.size());
        }
        const qdx::BarCacheResult result = qdx::loadDayCache(dir, series, "ATXF", table, region);
        check(result.status != qdx::BarCacheLoad::UnknownStock && result.redraw);
        check(series.header.stock == stock);
        used = result.status == qdx::BarCacheLoad::Loaded;
    } else {
        series.header.stock = stock;
        series.header.flags = qdx::deriveCodeFlags(stock, region);
        const QByteArray before = qdx::dayCacheBytes(series);
        used = qdx::applyDayCacheBytes(series, bytes, region);
        if (!used)
            check(qdx::dayCacheBytes(series) == before);
    }

    check(series.codes().size() == static_cast<std::size_t>(series.count()));
    check(series.header.decimals >= 0 && series.header.decimals <= 8);
    if (!used) {
        check(series.count() == qdx::DaySeries::kInitialBars);
        return 0;
    }
    const qsizetype records = (bytes.size() - qdx::kDayCacheHeaderSize) / qsizetype(qdx::K_DAY_BAR::kSize);
    check(series.count() == (records > 0 ? records : 1));
    check(series.header.firstVisible == (series.count() > 80 ? series.count() - 80 : 0));
    for (const qdx::K_DAY_BAR& bar : series.bars()) {
        check(std::isfinite(bar.open) && std::isfinite(bar.close) && std::isfinite(bar.mainRatio));
        check(bar.dateText.back() == '\0' && bar.state.back() == '\0');
    }
    if (records > 0)
        check(qdx::dayCacheBytes(series).size() == bytes.size());
    return 0;
}
