// Arbitrary bytes as a minute cache file. When the low three bits of the
// first byte are 001 (one input in eight) they are also loaded through a real
// file in a scratch work directory, then saved and loaded again: that path
// costs a dozen system calls, so it runs often enough to stay covered without
// holding every input to its pace. The rest of the input is the file. A file is either refused or read as whole records within the cap,
// with finite values and terminated texts; what was read saves and reads
// back to the same records.
#include "core/bars/bar_text.h"
#include "core/bars/minute_cache.h"
#include "core/market/stock_table.h"

#include "fuzz_check.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>

using qdx::fuzz::check;

namespace {

constexpr int kPeriod = 5;

template <std::size_t N>
void checkText(const std::array<char, N>& field)
{
    check(qdx::barText(field).size() < qsizetype(N));
}

void checkBar(const qdx::K_MIN_BAR& bar)
{
    for (double v : {bar.open, bar.high, bar.low, bar.close, bar.decision, bar.navigation, bar.invLevel,
                     bar.invTendency, bar.invTrend, bar.closeMinusDecision, bar.breakLevel})
        check(std::isfinite(v));
    checkText(bar.timeText);
    checkText(bar.valueText);
    checkText(bar.state);
    checkText(bar.signalText);
}

const qdx::StockTable& table()
{
    static const qdx::StockTable built = [] {
        qdx::STOCK_NAME s;
        s.setCode("\x90IF2406");
        s.kind = 4;
        s.market = 1;
        qdx::StockTable t;
        t.startTable(1);
        t.append(s);
        t.markLoaded();
        return t;
    }();
    return built;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView bytes = qdx::fuzz::restOf(data, size);
    // Read straight from the bytes: all or nothing.
    qdx::MinuteSeries direct(kPeriod);
    const QByteArray untouched = qdx::minuteCacheBytes(direct);
    const bool used = qdx::applyMinuteCacheBytes(direct, bytes);
    const int records = used ? int((bytes.size() - qdx::kMinuteCacheHeaderSize) / 280) : 0;
    if (used) {
        check((bytes.size() - qdx::kMinuteCacheHeaderSize) % 280 == 0);
        check(records <= qdx::MinuteSeries::kMaxBars);
        check(direct.count() == std::max(1, records));
        check(direct.header.decimals >= 0 && direct.header.decimals <= 8);
        for (const qdx::K_MIN_BAR& bar : direct.bars())
            checkBar(bar);
    } else {
        check(qdx::minuteCacheBytes(direct) == untouched);
    }
    if ((data[0] & 7) != 1)
        return 0;

    const QString dir = qdx::fuzz::scratchDir();
    if (dir.isEmpty())
        return 0;
    const qdx::STOCK_NAME& stock = table().at(0);
    const QString path = qdx::minuteCachePath(dir, kPeriod, stock);
    check(!path.isEmpty() && path.startsWith(dir + "/MIN5/"));
    QDir().mkpath(dir + "/MIN5");
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(bytes.data(), bytes.size()) == bytes.size());
    }
    qdx::MinuteSeries series(kPeriod);
    const qdx::BarCacheResult load =
        qdx::loadMinuteCache(dir, series, stock.codeBytes(), table(), qdx::Region::China);
    check(load.redraw && (load.status == qdx::BarCacheLoad::Loaded) == used);
    if (!used) {
        check(series.count() == qdx::MinuteSeries::kInitialBars);
        return 0;
    }
    check(series.count() == direct.count());
    check(series.header.firstVisible == (series.count() < 62 ? 0 : series.count() - 61));

    // Saving what was read and reading it again gives the same records.
    check(qdx::saveMinuteCache(dir, series));
    qdx::MinuteSeries again(kPeriod);
    check(qdx::loadMinuteCache(dir, again, stock.codeBytes(), table(), qdx::Region::China).status
          == qdx::BarCacheLoad::Loaded);
    check(again.count() == series.count() && again.header.decimals == series.header.decimals);
    for (int i = 0; i < series.count(); ++i)
        check(again[i].toBytes() == series[i].toBytes());
    return 0;
}
