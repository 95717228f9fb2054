// The trading page over 5,000 days: a rebuild (day codes derived again, then
// the account run) after every day payload, and a method change, which runs
// the account only. Both must stay far inside one frame (target: 2 ms).
#include "core/market/stock_kind.h"
#include "core/performance/trading_table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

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
    std::mt19937 random(5);
    std::uniform_real_distribution<double> step(-0.02, 0.021);
    std::uniform_real_distribution<double> part(0, 1);
    static constexpr char codes[] = "BSAPHFbs";
    double close = 100;
    for (int i = 0; i < kDays; ++i) {
        qdx::K_DAY_BAR& bar = series[i];
        const double open = close;
        close = open * (1 + step(random));
        bar.time = 1'000'000'000 + i * 86400;
        bar.open = open;
        bar.close = close;
        bar.high = std::max(open, close) * (1 + 0.01 * part(random));
        bar.low = std::min(open, close) * (1 - 0.01 * part(random));
        bar.decision = open * (1 + 0.04 * (part(random) - 0.5));
        bar.navigation = open * (1 + 0.04 * (part(random) - 0.5));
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
