// Arbitrary bytes as a trend strip reply (first byte odd) or as its cache
// file (even): the series stays within its capacity and window range, every
// chart layout of it stays inside the image, and a loaded cache writes and
// reads back to the same samples.
#include "core/trend/trend_cache.h"
#include "core/trend/trend_layout.h"
#include "core/trend/trend_series.h"

#include "fuzz_check.h"

using qdx::fuzz::check;

namespace {

void checkSeries(const qdx::TrendSeries& series)
{
    check(series.count() <= series.capacity() && series.capacity() <= qdx::TrendSeries::kMaxCapacity);
    check(series.capacity() == 0 || (series.window() >= series.minimumWindow() && series.window() <= series.capacity()));
    for (const qdx::TrendChart chart : {qdx::TrendChart::Trend, qdx::TrendChart::DragonPhoenix}) {
        const qdx::TrendChartLayout layout = qdx::layoutTrendChart(series, chart, 300, 64, 12);
        for (const auto& line : layout.lines)
            for (const QPointF& p : line)
                check(p.x() >= 0 && p.x() <= layout.plotWidth && p.y() >= 0 && p.y() <= layout.plotHeight);
        check(!layout.zeroY || (*layout.zeroY >= 0 && *layout.zeroY <= layout.plotHeight));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView bytes = qdx::fuzz::restOf(data, size);
    qdx::TrendSeries series;
    if (data[0] & 1) {
        // Twice, so a reply also meets a held series (append or replace).
        series.apply(bytes);
        series.stepWindow(-1);
        series.apply(bytes);
        checkSeries(series);
        return 0;
    }
    if (!qdx::loadTrendCache(series, bytes))
        return 0;
    checkSeries(series);
    const QByteArray saved = qdx::trendCacheBytes(series);
    check(saved.size() == bytes.size());
    qdx::TrendSeries again;
    check(qdx::loadTrendCache(again, saved) && again.samples() == series.samples());
    return 0;
}
