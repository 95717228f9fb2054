// The stock picker's type-ahead over a table of 20,000 instruments: one
// search per keystroke must answer within 5 ms (the time per
// iteration below), and preparing the candidates (names decoded, initials
// looked up) is paid once per new stock table.
#include "picker_table.h"
#include "core/picker/stock_picker_search.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using qdx::bench::chinaTable;
using qdx::bench::kStocks;

void BM_PickerKeystroke(benchmark::State& state, const char* typed)
{
    const std::vector<qdx::STOCK_NAME> table = chinaTable();
    qdx::StockPickerSearch search(qdx::Region::China);
    search.setCandidates(table);
    const QString text = QString::fromUtf8(typed);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto results = search.run(text);
        found = results ? results->size() : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["results"] = double(found);
    state.counters["candidates"] = kStocks;
}
BENCHMARK_CAPTURE(BM_PickerKeystroke, digit, "6")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PickerKeystroke, code_ending, "0001")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PickerKeystroke, initial, "P")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PickerKeystroke, initials, "ZGSY")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PickerKeystroke, name, "银行")->Unit(benchmark::kMicrosecond);

void BM_PickerPrepareTable(benchmark::State& state)
{
    const std::vector<qdx::STOCK_NAME> table = chinaTable();
    qdx::StockPickerSearch search(qdx::Region::China);
    for (auto _ : state) {
        search.setCandidates(table);
        benchmark::DoNotOptimize(search.candidateCount());
    }
    state.counters["candidates"] = kStocks;
}
BENCHMARK(BM_PickerPrepareTable)->Unit(benchmark::kMillisecond);

} // namespace
