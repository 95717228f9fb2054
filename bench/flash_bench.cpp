// The flash chart: the high-frequency simulation over 100,000 transactions
// and a full redraw at 1920 x 1080 at density 1 (100 transactions per pixel
// column: all 100,000 in the window when the chart has the full width),
// against the bare image fill of the chart benchmarks (BM_ImageFill1920x1080).
#include "flash_rows.h"
#include "offscreen_app.h"
#include "core/flash/flash_chart_model.h"
#include "core/flash/hf_simulation.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/flash_chart_renderer.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace qdx;

namespace {

constexpr int kTransactions = 100'000;

using bench::benchRows;
using bench::benchSetup;
using bench::benchStock;

void BM_FlashSimulation100k(benchmark::State& state)
{
    TransactionStore store;
    store.setInstrument(benchStock());
    const std::vector<TRANSACTION_ROW> rows = benchRows(kTransactions);
    store.appendForTest(rows, 100, 2, 15 * 3600);
    HfSimulator simulator(benchSetup(), HfInstrument::of(benchStock(), QString()), 0);
    for (auto _ : state) {
        simulator.run(store.mutableRows());
        benchmark::DoNotOptimize(simulator.summary().realized);
    }
    state.counters["messages"] = double(simulator.messages().size());
}
BENCHMARK(BM_FlashSimulation100k)->Unit(benchmark::kMillisecond);

void BM_FlashChartRedraw100k(benchmark::State& state)
{
    bench::ensureGuiApplication();
    C_TRANSACTION_LIST chart(measureFlashText);
    chart.resize(QSize(1920, 1080));
    chart.setMode(int(state.range(0)));
    chart.reset(benchStock(), QString());
    chart.setStrategy(benchSetup());
    chart.store().appendForTest(benchRows(kTransactions), 100, 2, 0);
    chart.reload();
    chart.setDensity(1);
    FlashChartRenderer renderer(chart);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        renderer.render(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["painted"] = renderer.transactionsPainted();
}
// Mode 3: the chart alone over the full width; mode 0: chart and both lists.
BENCHMARK(BM_FlashChartRedraw100k)->ArgName("mode")->Arg(3)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
