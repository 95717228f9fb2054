#pragma once
// Paints the minute chart's base picture from its geometry: the yellow strip
// of the energy reading, the information column's blocks, the navigation
// columns, candles, signal marks, the decision line and the sub-pane strips.
// The cursor, the price label and the column's texts are the chart view's
// overlay.
#include "core/charts/minute_chart_layout.h"
#include "gui/charts/chart_renderer.h"

namespace qdx {

class MinuteChartInteraction;

// The text sizes a minute chart lays itself out by, measured with the chart
// font at that size.
MinuteChartMetrics measureMinuteChartText(const MinuteChartFont& font);

class MinuteChartRenderer final : public ChartRenderer {
public:
    explicit MinuteChartRenderer(MinuteChartInteraction& chart) : chart_(chart) {}
    // Paints the whole image; an image of another size than the chart's
    // lays the chart out for it first.
    void render(QImage& image) override;

    // Bars drawn by the last render (0 when the chart could not draw).
    int barsPainted() const { return barsPainted_; }

private:
    MinuteChartInteraction& chart_;
    int barsPainted_ = 0;
};

} // namespace qdx
