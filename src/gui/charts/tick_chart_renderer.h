#pragma once
// Paints the tick chart's base picture from C_TICK_CHART: the price scale
// centred on the previous close with its percent labels, the hour lines,
// the orange second line and the white price line, the volume pane and the
// information panel (large), or two instruments with their titles in an
// upper and a lower half (small). The crosshair, the cursor rows and the
// fading fields are the chart view's overlay.
#include "gui/charts/chart_renderer.h"

#include "core/charts/tick_chart_model.h"

namespace qdx {

// The chart font's text sizes for the model, so the texts it places (the
// panel's right-aligned values) land where this renderer draws them.
TickTextMeasure tickChartMeasure();

class TickChartRenderer final : public ChartRenderer {
public:
    explicit TickChartRenderer(const C_TICK_CHART& chart) : chart_(chart) {}
    void render(QImage& image) override;

    // Slots with a price drawn by the last render, both halves together.
    int slotsPainted() const { return slotsPainted_; }

private:
    const C_TICK_CHART& chart_;
    int slotsPainted_ = 0;
};

} // namespace qdx
