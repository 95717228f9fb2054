#pragma once
// Paints the day chart's base picture from C_K_CHART's frame: header line,
// trend bars, candles, static marks, high and low labels, decision line,
// volume pane with the main-force ratio line and its scale, the sub-pane
// strips and the information column's background. The cursor, the hover
// panel and the animated marks are the chart view's overlay.
#include "gui/charts/chart_renderer.h"

namespace qdx {

class C_K_CHART;

class DayChartRenderer final : public ChartRenderer {
public:
    explicit DayChartRenderer(C_K_CHART& chart) : chart_(chart) {}
    // Paints the whole image and tells the chart how long that took.
    void render(QImage& image) override;

    int barsPainted() const { return barsPainted_; }

private:
    C_K_CHART& chart_;
    int barsPainted_ = 0;
};

} // namespace qdx
