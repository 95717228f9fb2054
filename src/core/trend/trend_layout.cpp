/*
 * Computes one trend chart's geometry from the last window slots of the series. It finds the range
 * of the drawn values, adds hour marks, grid lines at multiples of 10, a zero line when 0 is in
 * view, and one or two polylines. A sample's x is its offset from the window's first slot scaled
 * to the plot width, and its y is measured down from the maximum. It returns early, with drawable
 * false, when nothing can be drawn.
 */
#include "core/trend/trend_layout.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

constexpr int kValueLabelWidth = 50;
constexpr int kSecondsPerDay = 86400;

// The double modulo keeps negative times in range. Example: −60 gives 86340.
int timeOfDay(int32_t time) { return ((time % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay; }

// The label of an hour's first sample: its hour, and :30 when the hour's
// data begins in its second half (a session opening at 9:30 says so).
QString hourLabel(int32_t time)
{
    const int seconds = timeOfDay(time);
    const int minute = (seconds % 3600) / 60;
    // Example: 34200 s (9:30) gives " 09:30", and 36000 gives " 10:00".
    return QString::asprintf(" %02d:%02d", seconds / 3600, minute >= 30 ? 30 : 0);
}

} // namespace

TrendChartLayout layoutTrendChart(const TrendSeries& series, TrendChart chart, int width, int height,
                                  int lineHeight)
{
    TrendChartLayout out;
    out.plotWidth = width - kValueLabelWidth;
    out.plotHeight = height - lineHeight;
    out.lineHeight = lineHeight;
    const int window = series.window();
    // A buffer index, not a sample count. Example: capacity 240 and window 120 start at slot 120,
    // so a buffer holding 120 samples or fewer draws nothing.
    const int first = std::max(0, series.capacity() - window);
    const auto& samples = series.samples();
    if (window <= 0 || first >= series.count() || out.plotWidth <= 0 || lineHeight <= 0)
        return out;
    const double W = out.plotWidth;
    const double H = out.plotHeight;
    auto xOf = [&](int i) { return double(i - first) * W / window; };

    const bool trendChart = chart == TrendChart::Trend;
    // Seeded from one value of the first sample; the loop widens the range to both lines on chart
    // 1.
    double maximum = trendChart ? samples[size_t(first)].trend : samples[size_t(first)].phoenix;
    double minimum = maximum;
    for (int i = first; i < series.count(); ++i) {
        const TrendSample& s = samples[size_t(i)];
        const int32_t low = trendChart ? s.trend : std::min(s.dragon, s.phoenix);
        const int32_t high = trendChart ? s.trend : std::max(s.dragon, s.phoenix);
        minimum = std::min<double>(minimum, low);
        maximum = std::max<double>(maximum, high);
        // Marks once per hour, at the first sample of each new hour.
        if (i > first && s.time / 3600 != samples[size_t(i - 1)].time / 3600)
            out.hours.push_back({xOf(i), hourLabel(s.time)});
    }

    const int gridLines = out.plotHeight / lineHeight;
    if (maximum == minimum || gridLines < 1)
        return out;
    out.drawable = true;
    // Pixels per value unit, so a value v sits at (maximum − v) × k.
    const double k = H / (maximum - minimum);
    const double step = (maximum - minimum) / gridLines;
    for (int j = 0; j <= gridLines; ++j) {
        // Example: range 37..137 with 4 grid lines gives a step of 25, and the lines read 130,
        // 100, 80, 50 and 30. The 0.1-step nudge keeps each line just inside its step.
        const int value = int(std::trunc(maximum - j * step - 0.1 * step)) / 10 * 10;
        // Narrow ranges round several steps to the same value; one line is enough.
        if (value == 0 || (!out.grid.empty() && out.grid.back().value == value))
            continue;
        out.grid.push_back({int(std::trunc((maximum - value) * k)), value});
    }
    // The maximum's distance from 0 in pixels; kept only when 0 lies inside the plot.
    const int zeroY = int(std::trunc(maximum * k));
    if (zeroY >= 0 && zeroY <= out.plotHeight)
        out.zeroY = zeroY;

    // A member pointer lets one lambda build the line for any of the three values.
    auto line = [&](int32_t TrendSample::*field) {
        std::vector<QPointF> points;
        points.reserve(size_t(series.count() - first));
        for (int i = first; i < series.count(); ++i)
            points.emplace_back(xOf(i), std::trunc((maximum - samples[size_t(i)].*field) * k));
        out.lines.push_back(std::move(points));
    };
    if (trendChart) {
        line(&TrendSample::trend);
    } else {
        line(&TrendSample::dragon);
        line(&TrendSample::phoenix);
    }
    return out;
}

} // namespace qdx
