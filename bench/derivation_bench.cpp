// Client-side derivations over bars and the minute full-load parser.
// The derivations run before every drawing: day codes with the breakout rule
// and the minute breakout rule over 10,000 bars each, reported per bar
// (the whole series must stay well inside a 16 ms frame). The full-load
// parse of a ~140 KB payload is measured against a bare memcpy of the same
// bytes in the same run.
#include "core/signals/breakouts.h"
#include "core/signals/day_codes.h"
#include "core/bars/minute_forms.h"
#include "core/market/stock_table.h"
#include "random_walk.h"

#include <benchmark/benchmark.h>

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kBars = 10'000;

using qdx::bench::walk;

std::vector<qdx::K_DAY_BAR> dayBars()
{
    std::vector<qdx::K_DAY_BAR> bars(kBars);
    walk(bars, 7);
    std::mt19937 random(11);
    static constexpr char codes[] = "BSAPHFbs";
    for (qdx::K_DAY_BAR& bar : bars)
        if (random() % 4 == 0)
            bar.state[0] = codes[random() % 8];
    return bars;
}

void perBar(benchmark::State& state, int bars)
{
    state.SetItemsProcessed(state.iterations() * bars);
    state.counters["per_bar"] =
        benchmark::Counter(bars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DeriveDayCodesWithBreakouts(benchmark::State& state)
{
    const std::vector<qdx::K_DAY_BAR> bars = dayBars();
    std::vector<qdx::DayBarCodes> codes(bars.size());
    const auto region = state.range(0) ? qdx::Region::Taiwan : qdx::Region::China;
    for (auto _ : state) {
        qdx::DeriveDayCodes(bars, codes, region);
        benchmark::DoNotOptimize(codes.data());
    }
    perBar(state, kBars);
}
BENCHMARK(BM_DeriveDayCodesWithBreakouts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MinuteBreakouts(benchmark::State& state)
{
    std::vector<qdx::K_MIN_BAR> bars(kBars);
    walk(bars, 13);
    const auto region = state.range(0) ? qdx::Region::Taiwan : qdx::Region::China;
    for (auto _ : state) {
        qdx::MarkBreakouts(bars, region);
        benchmark::DoNotOptimize(bars.data());
    }
    perBar(state, kBars);
}
BENCHMARK(BM_MinuteBreakouts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

template <typename T>
void appendLe(QByteArray& out, T value)
{
    char bytes[sizeof value];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof value);
}

struct FullLoadFixture {
    qdx::StockTable table;
    qdx::STOCK_NAME stock;
    qdx::SeriesContext context;
    QByteArray payload;
    int bars = 0;

    FullLoadFixture()
    {
        stock.setCode("2330");
        stock.kind = 96;
        table.startTable(1);
        table.append(stock);
        table.markLoaded();
        context.table = &table;
        context.shown = &stock;

        // As many ~100-byte bars as fit in 140,000 bytes, the expansion
        // buffer a reply can fill.
        std::mt19937 random(5);
        QByteArray bar;
        payload = "2330;10;2;";
        appendLe(payload, uint16_t(0));
        while (true) {
            bar.clear();
            appendLe(bar, int32_t(1709631060 + 600 * bars));
            const double close = 100 + (random() % 1000) / 100.0;
            for (double v : {close - 0.5, close + 0.75, close - 0.85, close})
                appendLe(bar, v);
            for (int k = 0; k < 8; ++k)
                appendLe(bar, int32_t(random() % 200000) - 100000);
            bar += QByteArray::number(close, 'f', 2) + ';' + QByteArray::number(close - 0.37, 'f', 2) + ';'
                + QByteArray::number(close + 0.21, 'f', 2) + ';' + (bars % 7 ? "" : "LSS") + ';';
            if (payload.size() + bar.size() > 140'000 || bars == 65'535)
                break;
            payload += bar;
            ++bars;
        }
        qToLittleEndian(uint16_t(bars), payload.data() + 10);
    }
};

const FullLoadFixture& fullLoad()
{
    static const FullLoadFixture fixture;
    return fixture;
}

void BM_MinuteFullParse(benchmark::State& state)
{
    const FullLoadFixture& f = fullLoad();
    qdx::MinuteSeries series(10);
    for (auto _ : state) {
        const auto result = qdx::applyMinuteFull(series, f.payload, f.context);
        if (result.barsApplied != f.bars)
            state.SkipWithError("the payload did not parse whole");
        benchmark::DoNotOptimize(series.bars().data());
    }
    state.SetBytesProcessed(state.iterations() * f.payload.size());
    state.counters["bars"] = f.bars;
}
BENCHMARK(BM_MinuteFullParse)->Unit(benchmark::kMicrosecond);

// The floor the parse is compared with: copying the same bytes once.
void BM_MinuteFullMemcpyBaseline(benchmark::State& state)
{
    const FullLoadFixture& f = fullLoad();
    std::vector<char> out(std::size_t(f.payload.size()));
    for (auto _ : state) {
        std::memcpy(out.data(), f.payload.constData(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * f.payload.size());
}
BENCHMARK(BM_MinuteFullMemcpyBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
