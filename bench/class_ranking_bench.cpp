// The class ranking counts every record of the stock table each time its
// window is shown, then counts the chosen lists and sorts: with 20,000
// instruments this must stay well below one 60 Hz frame (16.7 ms).
#include "core/lists/class_ranking.h"
#include "core/market/stock_table.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qdx;

constexpr int kInstruments = 20'000;
constexpr int kClasses = 22;
constexpr int kGroups = 8;

void BM_ClassRankingRecount(benchmark::State& state)
{
    StockTable table;
    table.startTable(kInstruments);
    for (int i = 0; i < kInstruments; ++i) {
        STOCK_NAME r;
        r.setCode(QByteArray::number(100000 + i));
        r.classNo = static_cast<uint8_t>(1 + i % kClasses);
        r.classGroupNo = static_cast<uint8_t>(1 + i % kGroups);
        table.append(r);
    }
    table.markLoaded();
    ClassLists classes;
    for (int c = 0; c < kClasses; ++c)
        classes.detailed.append({QByteArray::number(c), "class"});
    for (int g = 0; g < kGroups; ++g)
        classes.general.append({QByteArray::number(g), "group"});
    std::vector<STOCK_NAME> buy;
    std::vector<STOCK_NAME> sell;
    for (int i = 0; i < kInstruments; i += 40) {
        buy.push_back(table.at(i));
        sell.push_back(table.at(i + 1));
    }
    for (auto _ : state) {
        ClassRanking ranking;
        ranking.setClasses(classes, table, Region::China);
        ranking.countSlot(ranking.takeSlot(), buy);
        ranking.countSlot(ranking.takeSlot(), sell);
        benchmark::DoNotOptimize(ranking.ranked(ClassLevel::Detailed));
        benchmark::DoNotOptimize(ranking.ranked(ClassLevel::General));
    }
    state.counters["instruments"] = kInstruments;
}
BENCHMARK(BM_ClassRankingRecount)->Unit(benchmark::kMillisecond);

} // namespace
