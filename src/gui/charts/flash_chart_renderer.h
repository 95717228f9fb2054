#pragma once
// Paints the flash chart's base picture from C_TRANSACTION_LIST: the header
// band of the selected transaction; the chart with its price grid, reference
// line, time axis, the price line drawn once per pixel column however many
// transactions fall on it, the olive volume bars, the window's high and low
// and the position markers of the simulation; the message list and the
// transaction list, whose texts are made only for the rows on show.
#include "core/charts/day_chart_layout.h"
#include "gui/charts/chart_renderer.h"

#include <QFont>

namespace qdx {

class C_TRANSACTION_LIST;

// The lists' and header band's font: the chart font at a size in pixels
// (the layout's font size), and its text sizes for the model's layout.
QFont flashListFont(int pixelSize);
ChartTextMetrics measureFlashText(int pixelSize);

class FlashChartRenderer final : public ChartRenderer {
public:
    explicit FlashChartRenderer(const C_TRANSACTION_LIST& chart) : chart_(chart) {}
    void render(QImage& image) override;

    // The price line follows the simulated position (yellow long, teal
    // short, gray flat) instead of the reference price.
    void setColourByPosition(bool on) { colourByPosition_ = on; }

    // Loaded transactions of the window drawn by the last render.
    int transactionsPainted() const { return painted_; }
    int markersPainted() const { return markers_; }

private:
    const C_TRANSACTION_LIST& chart_;
    bool colourByPosition_ = false;
    int painted_ = 0;
    int markers_ = 0;
};

} // namespace qdx
