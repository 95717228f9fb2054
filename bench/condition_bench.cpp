// The demo server's condition search: one condition evaluated over the rows
// of a 20,000-instrument universe (ten days of quantities and signals each).
// Rows are built once per simulated interval, so a search costs only this.
#include "condition_evaluator.h"
#include "core/conditions/condition_text.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace qdx;

namespace {

std::vector<ConditionRow> randomRows(int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> price(5, 500);
    std::vector<ConditionRow> rows(static_cast<size_t>(count));
    for (ConditionRow& row : rows) {
        for (ConditionDay& day : row.days) {
            day.present = true;
            for (float& q : day.quantity)
                q = price(random);
            day.signals = uint16_t(random() & 0x3FF);
        }
    }
    return rows;
}

void BM_ConditionSearch20k(benchmark::State& state)
{
    static const std::vector<ConditionRow> rows = randomRows(20'000);
    // Ten groups, the most a slot holds, mixing days, numbers and signals.
    const CompiledCondition condition(*parseCondition(
        "(C0>d1)&(V0>V1)|(B0)&(Y0>n2)|(c0)&(C0>r0)&(P0>Q0)|(f1)&(E0>n150)&(W0<n-1.5)"));
    size_t found = 0;
    for (auto _ : state) {
        found = matchingRows(condition, rows).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_ConditionSearch20k)->Unit(benchmark::kMillisecond);

} // namespace
