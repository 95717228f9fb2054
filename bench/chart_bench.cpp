// Day chart drawing at 1920 x 1080: a full drawing (frame + base picture)
// with 80, 5,000 and 50,000 bars and five sub-pane slots, against a bare
// fill of an image of the same size; a cursor move with the hover panel; and
// a pulse step, which must not paint the base picture again.
#include "offscreen_app.h"
#include "core/charts/day_chart_model.h"
#include "core/charts/minute_chart_interaction.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/day_chart_renderer.h"
#include "gui/charts/minute_chart_renderer.h"
#include "gui/paint/bgr_qcolor.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace qdx;

namespace {

const QSize kSize(1920, 1080);

// A random-walk day series with every line and pane value filled and a
// signal every 37 days.
void fillSeries(DaySeries& series, int days)
{
    series.header.setDecimals(2);
    series.ResetBars(days + 1);
    double price = 50;
    for (int i = 0; i < days; ++i) {
        K_DAY_BAR& bar = series[i];
        bar.time = 946'684'800 + i * 86400;
        const double move = std::sin(i * 0.37) * 0.8 + std::cos(i * 0.11) * 0.5;
        bar.open = price;
        price = std::max(5.0, price + move);
        bar.close = price;
        bar.high = std::max(bar.open, bar.close) + 0.4;
        bar.low = std::min(bar.open, bar.close) - 0.4;
        bar.decision = (bar.high + bar.low + bar.close) / 3;
        bar.navigation = price - std::sin(i * 0.05);
        bar.direction = price - std::cos(i * 0.03);
        bar.volume = 10'000 + (i * 7919) % 50'000;
        bar.retail = (i * 31) % 200 - 100;
        bar.midHolder = (i * 17) % 160 - 80;
        bar.largeHolder = (i * 13) % 120 - 60;
        bar.mainForce = (i * 11) % 100 - 50;
        bar.mainRatio = bar.mainForce;
        bar.invEnergy = std::sin(i * 0.2) * 100;
        bar.invAverage = std::sin(i * 0.1) * 80;
        bar.invTrend = std::cos(i * 0.15) * 50;
        bar.state[0] = i % 37 == 0 ? (i % 74 == 0 ? 'B' : 'S') : (i % 37 == 1 ? 'b' : ' ');
    }
    series[days] = series[days - 1];
    series[days].time = 0;
    series.header.firstVisible = 0;
}

struct Bench {
    explicit Bench(int days) : chart(Region::China, clock, measureChartText), renderer(chart)
    {
        bench::ensureGuiApplication();
        DayChartSwitches switches;
        switches.combine(2);   // trend and energy: five slots
        switches.priceLine = true;
        chart.setSwitches(switches);
        fillSeries(chart.series(), days);
        chart.resize(kSize);
        chart.reload();
        renderer.render(image);
    }
    ManualClock clock;
    C_K_CHART chart;
    DayChartRenderer renderer;
    QImage image{kSize, QImage::Format_RGB32};
};

// What the chart view does on a repaint: the base picture, then the overlay.
void paintOverlay(QImage& target, const QImage& base, const ChartOverlay& overlay)
{
    QPainter painter(&target);
    painter.drawImage(0, 0, base);
    painter.setPen(Qt::gray);
    if (overlay.cursorX)
        painter.drawLine(*overlay.cursorX, 0, *overlay.cursorX, target.height());
    if (overlay.panel)
        painter.fillRect(*overlay.panel, Qt::black);
    painter.setFont(chartFont(overlay.fontPointSize));
    for (const OverlayText& text : overlay.texts) {
        painter.setPen(toQColor(text.colour));
        painter.drawText(text.at + QPoint(0, 12), text.text);
    }
    for (const PulseMark& mark : overlay.marks)
        painter.fillRect(mark.at.x() - mark.size / 2, mark.at.y(), mark.size, std::max(mark.height, 1), Qt::blue);
}

void BM_ImageFill1920x1080(benchmark::State& state)
{
    QImage image(kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ImageFill1920x1080)->Unit(benchmark::kMillisecond);

// A full drawing as a switch change, a resize or a scroll makes it: the
// frame and the base picture again, with the bars unchanged.
void BM_DayChartFullRedraw(benchmark::State& state)
{
    Bench bench(int(state.range(0)));
    const int derivations = bench.chart.codeDerivations();
    for (auto _ : state) {
        bench.chart.setSwitches(bench.chart.switches());
        bench.renderer.render(bench.image);
        benchmark::DoNotOptimize(bench.image.constBits());
    }
    state.counters["drawn"] = double(bench.renderer.barsPainted());
    if (bench.chart.codeDerivations() != derivations)
        state.SkipWithError("a drawing derived the codes again");
}
BENCHMARK(BM_DayChartFullRedraw)->Arg(80)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// New bars arrived (a load or a live tail): the codes are derived again over
// the whole series before the drawing.
void BM_DayChartDataRedraw(benchmark::State& state)
{
    Bench bench(int(state.range(0)));
    for (auto _ : state) {
        bench.chart.reload();
        bench.renderer.render(bench.image);
        benchmark::DoNotOptimize(bench.image.constBits());
    }
}
BENCHMARK(BM_DayChartDataRedraw)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_DayChartCursorMove(benchmark::State& state)
{
    Bench bench(5000);
    QImage target(kSize, QImage::Format_RGB32);
    const DayChartLayout& layout = bench.chart.frame().layout;
    int x = layout.plotLeft + 1;
    for (auto _ : state) {
        x = x + 7 < layout.plotRight() ? x + 7 : layout.plotLeft + 1;
        bench.chart.hoverAt(QPoint(x, layout.plotTop + 100));
        paintOverlay(target, bench.image, bench.chart.overlay());
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_DayChartCursorMove)->Unit(benchmark::kMillisecond);

void BM_DayChartPulse(benchmark::State& state)
{
    Bench bench(5000);
    QImage target(kSize, QImage::Format_RGB32);
    const int drawings = bench.chart.fullDrawings();
    for (auto _ : state) {
        bench.clock.advanceMs(40);
        bench.chart.pulse();
        paintOverlay(target, bench.image, bench.chart.overlay());
        benchmark::DoNotOptimize(target.constBits());
    }
    if (bench.chart.fullDrawings() != drawings)
        state.SkipWithError("a pulse drew the chart again");
}
BENCHMARK(BM_DayChartPulse)->Unit(benchmark::kMillisecond);

// A full minute drawing, as a new live tail or a zoom makes it: the marks,
// breakouts and notice over the series, the geometry of the bars in view and
// the base picture with every sub-pane on (trend, four energies, inventory).
void BM_MinuteChartFullRedraw(benchmark::State& state)
{
    bench::ensureGuiApplication();
    const int count = int(state.range(0));
    MinuteChartInteraction chart(1, Region::China, measureMinuteChartText);
    MinuteChartSwitches& switches = chart.model().switches;
    switches.decisionLine = switches.arrows = switches.headBottom = switches.navigationBars = true;
    switches.trendPane = switches.energyPane = switches.inventoryPane = switches.priceLine = true;
    switches.inventoryMode = 4;
    MinuteSeries& series = chart.model().series();
    series.header.setDecimals(2);
    series.ResetBars(count);
    double price = 50;
    const char* codes[] = {"S", "B", "PSS", "LBB", "LS", "PB"};
    for (int i = 0; i < count; ++i) {
        K_MIN_BAR& bar = series[i];
        const double move = std::sin(i * 0.37) * 0.3 + std::cos(i * 0.11) * 0.2;
        bar.open = price;
        price = std::max(5.0, price + move);
        bar.close = price;
        bar.high = std::max(bar.open, bar.close) + 0.1;
        bar.low = std::min(bar.open, bar.close) - 0.1;
        bar.decision = (bar.high + bar.low + bar.close) / 3;
        bar.navigation = price - std::sin(i * 0.05);
        bar.invRetail = (i * 31) % 200 - 100;
        bar.invMid = (i * 17) % 160 - 80;
        bar.invLarge = (i * 13) % 120 - 60;
        bar.invMain = (i * 11) % 100 - 50;
        bar.invTrend = std::cos(i * 0.15) * 50;
        bar.invTendency = std::sin(i * 0.1) * 80;
        if (i % 37 == 0)
            bar.state[0] = codes[(i / 37) % 6][0];
    }
    QImage image(kSize, QImage::Format_RGB32);
    MinuteChartRenderer renderer(chart);
    chart.resize(kSize);
    for (auto _ : state) {
        chart.redraw();
        renderer.render(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["drawn"] = double(renderer.barsPainted());
    if (renderer.barsPainted() != count)
        state.SkipWithError("not every bar was drawn");
}
BENCHMARK(BM_MinuteChartFullRedraw)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
