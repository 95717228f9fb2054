// The trading page over 5,000 days: a rebuild (day codes derived again, then
// the account run) after every day payload, and a method change, which runs
// the account only. Both must stay far inside one frame (target: 2 ms).
#include "core/market/stock_kind.h"
#include "core/performance/trading_table.h"
#include "random_walk.h"

#include <benchmark/benchmark.h>

#include <random>
#include <span>

namespace {

constexpr int kDays = 5'000;

// A Taiwan stock with a random walk and a signal on about one day in four.
qdx::TradingTable tradingTable()
{
    qdx::STOCK_NAME stock;
    stock.setCode("2330");
    stock.setRawCode("2330");
    stock.kind = qdx::kKindListed;
    stock.market = 13;
    stock.decimals = 2;
    qdx::TradingTable table(qdx::Region::Taiwan);
    table.setStock(stock);
    qdx::DaySeries& series = table.series();
    series.ResetBars(kDays + 1);
    std::span<qdx::K_DAY_BAR> days = series.bars().first(kDays);
    qdx::bench::walk(days, 5);
    std::mt19937 random(11);
    static constexpr char codes[] = "BSAPHFbs";
    for (int i = 0; i < kDays; ++i) {
        qdx::K_DAY_BAR& bar = series[i];
        bar.time = 1'000'000'000 + i * 86400;
        bar.closeMinusDecision = bar.close - bar.decision;
        if (random() % 4 == 0)
            bar.state[0] = codes[random() % 8];
    }
    return table;
}

void BM_TradingRebuild5000Days(benchmark::State& state)
{
    qdx::TradingTable table = tradingTable();
    for (auto _ : state) {
        table.rebuild();
        benchmark::DoNotOptimize(table.result().total);
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_TradingRebuild5000Days)->Unit(benchmark::kMicrosecond);

void BM_TradingMethodChange5000Days(benchmark::State& state)
{
    qdx::TradingTable table = tradingTable();
    table.rebuild();
    int method = 0;
    for (auto _ : state) {
        table.setMethod(qdx::GainCalcMethod{method});
        method = (method + 1) % qdx::GainCalcMethod::kCount;
        benchmark::DoNotOptimize(table.result().total);
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_TradingMethodChange5000Days)->Unit(benchmark::kMicrosecond);

// The texts of one screen of rows, as the grid asks for them after a change.
void BM_TradingVisibleCells(benchmark::State& state)
{
    qdx::TradingTable table = tradingTable();
    table.rebuild();
    for (auto _ : state) {
        for (int row = 0; row < 40; ++row)
            for (int column = 0; column < qdx::TradingTable::kColumns; ++column)
                benchmark::DoNotOptimize(table.cell(row, column));
    }
    state.SetItemsProcessed(state.iterations() * 40 * qdx::TradingTable::kColumns);
}
BENCHMARK(BM_TradingVisibleCells)->Unit(benchmark::kMicrosecond);

} // namespace
