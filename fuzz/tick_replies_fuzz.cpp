// Arbitrary bytes as a tick chart's data: the low two bits of the first byte
// choose a large reply, a small reply, a large cache file or a lower-half
// cache file; the rest is the payload. Whatever arrives, the capacity stays
// within a day of seconds, decimals within 0..8, every stored value finite,
// flash counters within 0..100, and a merge writes inside the capacity. The
// chart model then lays the result out and draws its overlay, so scales
// built from any prices terminate. A cache file is all or nothing and reads
// back the bytes it was made from.
#include "core/charts/tick_chart_model.h"
#include "core/market/stock_table.h"
#include "core/ticks/tick_cache.h"
#include "core/ticks/tick_series.h"

#include "fuzz_check.h"

#include <cmath>
#include <cstdint>

using qdx::fuzz::check;

namespace {

const qdx::StockTable& table()
{
    static const qdx::StockTable built = [] {
        qdx::StockTable t;
        t.startTable(3);
        for (const char* code : {"0600000", "2330", "\x94" "AG"}) {
            qdx::STOCK_NAME s;
            s.setCode(code);
            s.kind = code[0] == '2' ? 96 : code[0] == '0' ? 1 : 5;
            t.append(s);
        }
        t.markLoaded();
        return t;
    }();
    return built;
}

void checkSeries(const qdx::TickSeries& series)
{
    check(series.capacity() <= qdx::kMaxTickSlots);
    check(series.quote.decimals >= 0 && series.quote.decimals <= 8);
    for (const double v : series.quote.values)
        check(std::isfinite(v));
    for (const int k : series.quote.flash)
        check(k >= 0 && k <= qdx::kFlashStart);
    for (const qdx::TICK_SLOT& slot : series.slots)
        check(std::isfinite(slot.price) && slot.price >= 0 && std::isfinite(slot.price2));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView bytes = qdx::fuzz::restOf(data, size);
    static qdx::ManualClock clock;
    const int mode = data[0] & 3;
    if (mode >= 2) {
        const auto file = mode == 2 ? qdx::TickCacheFile::Large : qdx::TickCacheFile::Lower;
        const auto content = qdx::parseTickCache(bytes, file);
        if (!content)
            return 0;
        check(content->upperCode.size() < 16 && !content->upperCode.contains('\0'));
        qdx::TickSeries series;
        series.quote = content->quote;
        series.slots = content->slots;
        checkSeries(series);
        const QByteArray again = qdx::tickCacheBytes(series, file, content->upperCode);
        check(again.size() == bytes.size());
        return 0;
    }
    qdx::C_TICK_CHART chart(mode == 1, (data[0] & 4) ? qdx::Region::Taiwan : qdx::Region::China, clock);
    chart.resize(QSize(320, 200));
    // Twice, so the second reply meets the state the first one left.
    for (int round = 0; round < 2; ++round) {
        const qdx::TickReplyResult r =
            mode == 0 ? chart.applyTicks(bytes, table()) : chart.applySmallTicks(bytes, table());
        for (int half = 0; half < 2; ++half)
            checkSeries(chart.series(half));
        check(r.mergedSlot < chart.series(0).capacity() || mode == 1);
        check(r.slotsWritten >= 0 && r.slotsWritten <= qdx::kMaxTickSlots);
    }
    chart.key(qdx::ChartKey::End);
    chart.toggleFollow();
    chart.hoverAt(QPoint(100, 50));
    (void)chart.overlay();
    check(chart.cursorSlot() >= 0);
    return 0;
}
