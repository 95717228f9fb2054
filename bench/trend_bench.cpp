// The market trend strip's redraw: both charts of a full day (270 form-1
// samples) at the size they have in a 1280-pixel main window, as after each
// new sample or a resize; against a bare fill of the same two images.
// A redraw paints into a fresh image, so it also pays for the allocation.
#include "offscreen_app.h"
#include "core/trend/trend_series.h"
#include "gui/charts/trend_chart_renderer.h"

#include <QImage>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace qdx;

namespace {

const QSize kChartSize(638, 62);

TrendSeries fullDay()
{
    QByteArray reply(3, '\0');
    reply[0] = 1;
    qToLittleEndian<int16_t>(270, reply.data() + 1);
    for (int i = 0; i < 270; ++i) {
        char sample[10];
        qToLittleEndian<int32_t>(9 * 3600 + 60 * i, sample);
        qToLittleEndian<int16_t>(int16_t(std::lround(80 * std::sin(i / 40.0))), sample + 4);
        qToLittleEndian<int16_t>(int16_t(i / 3), sample + 6);
        qToLittleEndian<int16_t>(int16_t(-i / 4), sample + 8);
        reply.append(sample, 10);
    }
    TrendSeries series;
    series.apply(reply);
    return series;
}

void BM_TrendStripRedraw(benchmark::State& state)
{
    bench::ensureGuiApplication();
    const TrendSeries series = fullDay();
    const TrendLegend legend = trendLegend(Region::Taiwan);
    QImage left, right;
    for (auto _ : state) {
        if (!paintTrendChart(left, kChartSize, series, TrendChart::Trend, legend)
            || !paintTrendChart(right, kChartSize, series, TrendChart::DragonPhoenix, legend)) {
            state.SkipWithError("nothing was drawn");
            break;
        }
        benchmark::DoNotOptimize(left.constBits());
        benchmark::DoNotOptimize(right.constBits());
    }
}
BENCHMARK(BM_TrendStripRedraw)->Unit(benchmark::kMicrosecond);

void BM_TrendImageFill(benchmark::State& state)
{
    bench::ensureGuiApplication();
    QImage left(kChartSize, QImage::Format_RGB32);
    QImage right(kChartSize, QImage::Format_RGB32);
    for (auto _ : state) {
        left.fill(Qt::white);
        right.fill(Qt::white);
        benchmark::DoNotOptimize(left.constBits());
        benchmark::DoNotOptimize(right.constBits());
    }
}
BENCHMARK(BM_TrendImageFill)->Unit(benchmark::kMicrosecond);

} // namespace
