// Tick chart costs at 1920 x 1080 with a day of 16,200 one-second slots: a
// full drawing (scales, panel and base picture) against a bare fill of an
// image of the same size, a replace reply parsed into the slots, a merge of
// one slot (which must not reallocate), and the 60 ms fading step with the
// overlay it asks for.
#include "offscreen_app.h"
#include "core/charts/tick_chart_model.h"
#include "core/market/stock_table.h"
#include "gui/charts/tick_chart_renderer.h"

#include <QImage>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace qdx;

namespace {

// 16,200 one-second slots cover 4.5 hours.
constexpr int kSlots = 16'200;

const StockTable& table()
{
    // Built once. startTable, append and markLoaded run in that order, giving a table with one
    // loaded instrument.
    static const StockTable built = [] {
        StockTable t;
        STOCK_NAME s;
        s.setCode("0600000");
        s.setRawCode("600000");
        s.kind = 1;
        s.market = 1;
        t.startTable(1);
        t.append(s);
        t.markLoaded();
        return t;
    }();
    return built;
}

QByteArray values()
{
    return "2,10.00,10.10,10.50,9.80,10.20,5000,12,123,10.19,100,10.18,200,10.17,300,10.16,400,10.15,500,"
           "10.21,150,10.22,250,10.23,350,10.24,450,10.25,550,11.00,9.00,7,10.05,0,0";
}

// A random-walk day of one-second slots starting at 09:00.
QByteArray dayReply()
{
    // Header: code, values, then two counts. The replace reply sets both to kSlots; the merge
    // reply below keeps the second at kSlots and sets the first to 1.
    QByteArray out = "0600000;" + values() + ';' + QByteArray::number(kSlots) + ';' + QByteArray::number(kSlots) + ';';
    double price = 10;
    uint32_t seed = 12345;
    for (int i = 0; i < kSlots; ++i) {
        // A linear congruential step. (seed >> 16) % 5 - 2 moves the price by -0.02 to +0.02 (a
        // result of 4 adds 0.02), clamped to 9 to 11.
        seed = seed * 1103515245u + 12345u;
        price = std::clamp(price + (int((seed >> 16) % 5) - 2) * 0.01, 9.0, 11.0);
        TICK_SLOT slot;
        // Slot times are consecutive seconds, one per slot.
        slot.time = 1709629200u + uint32_t(i);
        slot.price = price;
        // price2 stays a third as far from 10 as price; for example, 10.30 gives 10.10.
        slot.price2 = 10 + (price - 10) / 3;
        slot.volume = int32_t((seed >> 8) % 900);
        // Each slot follows the text header as raw wire bytes.
        const auto bytes = wireTickBytes(slot);
        out.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    return out;
}

struct Bench {
    // Members are built before this body runs, in declaration order: the clock before the chart
    // that holds it, and the chart before the renderer that holds it. The clock and chart members
    // must stay in that order.
    Bench()
    {
        bench::ensureGuiApplication();
        chart.resize(QSize(1920, 1080));
        chart.applyTicks(dayReply(), table());
    }
    ManualClock clock;
    C_TICK_CHART chart{false, Region::China, clock, tickChartMeasure()};
    TickChartRenderer renderer{chart};
    QImage image{QSize(1920, 1080), QImage::Format_RGB32};
};

void BM_TickChartFullRedraw(benchmark::State& state)
{
    Bench bench;
    for (auto _ : state) {
        // Toggling the view each iteration makes every render a full drawing, not a reused
        // picture.
        bench.chart.setPercentView(!bench.chart.percentView());   // the panel and scales again
        bench.renderer.render(bench.image);
        benchmark::DoNotOptimize(bench.image.constBits());
    }
    state.counters["drawn"] = double(bench.renderer.slotsPainted());
    // A full redraw must paint all 16,200 slots.
    if (bench.renderer.slotsPainted() != kSlots)
        state.SkipWithError("not every slot was drawn");
}
BENCHMARK(BM_TickChartFullRedraw)->Unit(benchmark::kMillisecond);

void BM_TickReplyReplace(benchmark::State& state)
{
    const QByteArray reply = dayReply();
    TickSeries series;
    for (auto _ : state) {
        // The same series takes the whole reply in every iteration.
        const TickReplyResult r = applyTickReply(series, reply, table());
        benchmark::DoNotOptimize(r.slotsWritten);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * reply.size());
}
BENCHMARK(BM_TickReplyReplace)->Unit(benchmark::kMillisecond);

void BM_TickMergeAndRedraw(benchmark::State& state)
{
    Bench bench;
    // The slot buffer's address is kept so that a reallocation during the merges shows up after
    // the loop.
    const TICK_SLOT* slots = bench.chart.series().slots.data();
    QByteArray merge = "0600000;" + values() + ";1;" + QByteArray::number(kSlots) + ';';
    TICK_SLOT slot;
    // The merged slot has the time of the day's last slot, kSlots - 1 seconds after the first.
    slot.time = 1709629200u + kSlots - 1;
    slot.price = 10.5;
    slot.price2 = 10.1;
    slot.volume = 7;
    const auto bytes = wireTickBytes(slot);
    merge.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    for (auto _ : state) {
        bench.chart.applyTicks(merge, table());
        bench.renderer.render(bench.image);
        benchmark::DoNotOptimize(bench.image.constBits());
    }
    if (bench.chart.series().slots.data() != slots)
        state.SkipWithError("a merge reallocated the slots");
}
BENCHMARK(BM_TickMergeAndRedraw)->Unit(benchmark::kMillisecond);

void BM_TickFlashStep(benchmark::State& state)
{
    Bench bench;
    // The full-drawing count is recorded before the steps; the check after the loop fails if any
    // step added a drawing.
    const int drawings = bench.chart.fullDrawings();
    for (auto _ : state) {
        // Each step moves the clock by 60 ms, one fading step.
        bench.clock.advanceMs(60);
        if (!bench.chart.flashing())
            bench.chart.series().quote.flash.fill(kFlashStart);
        bench.chart.periodicStep();
        const ChartOverlay overlay = bench.chart.overlay();
        benchmark::DoNotOptimize(overlay.texts.size());
    }
    if (bench.chart.fullDrawings() != drawings)
        state.SkipWithError("a step drew the chart again");
}
BENCHMARK(BM_TickFlashStep)->Unit(benchmark::kMillisecond);

} // namespace
