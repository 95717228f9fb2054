#pragma once
// The minute chart as the chart view shows it: the model of one minute page
// (series, period, switches, marks, notice) with the layout and geometry of
// the view's size, the cursor and price line, and the overlay the view draws
// over the base picture: cursor lines, the price label, the information
// column's texts for the cursor bar and the energy reading over the plot.
//
// A drawing (redraw) runs the model's decisions, lays the chart out and
// places the bars; the base picture changes with it. Cursor moves, the price
// line and the column's texts only change the overlay. Keys move the cursor
// directly, never through a synthetic mouse move.
#include "core/charts/chart_interaction.h"
#include "core/charts/day_chart_colours.h"
#include "core/charts/minute_chart_geometry.h"
#include "core/charts/minute_chart_model.h"

#include <functional>
#include <optional>

namespace qdx {

// The information column, top down, in lines of the column's line height:
// the title block on black, the status block on white, the signal text on
// silver; the rest of the column is white.
inline constexpr int kMinuteColumnTitleLines = 9;
inline constexpr int kMinuteColumnStatusLines = 4;
inline constexpr int kMinuteColumnSignalLines = 2;

class MinuteChartInteraction final : public ChartInteraction {
public:
    using MetricsFor = std::function<MinuteChartMetrics(const MinuteChartFont& font)>;
    // metrics: the chart font's text sizes; without one a fixed estimate
    // (tests pin it to make layouts exact).
    MinuteChartInteraction(int period, Region region, MetricsFor metrics = {});

    MinuteChartModel& model() { return model_; }
    const MinuteChartModel& model() const { return model_; }

    const DayChartColours& colours() const { return colours_; }
    void setColours(const DayChartColours& colours);

    // A full drawing after new data, a switch or a zoom: the model's marks
    // and notice, the layout and the bar geometry. The cursor stays on its
    // bar (cut to the last bar) and goes to the latest bar when asked.
    void redraw();
    // The next drawing puts the cursor on the latest real bar (after a full load).
    void requestCursorToLatest() { cursorToLatestPending_ = true; }

    QSize size() const { return size_; }
    const MinuteChartFont& font() const { return font_; }
    const MinuteChartMetrics& metrics() const { return metrics_; }
    const MinuteChartGeometry& geometry() const { return geometry_; }
    const MinuteChartFrame& frame() const { return frame_; }
    int lineHeight() const { return metrics_.dayTextHeight + 3; }
    bool follow() const { return follow_; }
    std::optional<int> priceLineY() const { return priceLineY_; }
    int drawings() const { return drawings_; }

    // The cursor at view pixel (x, y); fromMouse: a pointer move (a key's
    // move otherwise). Returns true when the cursor landed on a bar.
    bool moveCursor(QPoint at, bool fromMouse);

    // --- ChartInteraction ----------------------------------------------------
    void resize(QSize size) override;
    void key(ChartKey key) override;
    void wheel(int) override {}
    void hoverAt(QPoint at) override;
    void toggleFollow() override { follow_ = !follow_; }
    uint64_t baseRevision() const override { return revision_; }
    ChartOverlay overlay() const override;

private:
    MinutePaneSwitches paneSwitches() const;

    MinuteChartModel model_;
    MetricsFor metricsFor_;
    DayChartColours colours_;
    QSize size_;
    MinuteChartFont font_;
    MinuteChartMetrics metrics_;
    MinuteChartFrame frame_;
    MinuteChartGeometry geometry_;
    uint64_t revision_ = 1;
    int drawings_ = 0;
    bool drawnOnce_ = false;
    bool follow_ = true;
    bool lastMoveFromKey_ = false;
    bool cursorToLatestPending_ = false;
    int cursorX_ = 0;                  // last point inside the plot
    int cursorY_ = 0;
    std::optional<QPoint> pointer_;    // last pointer position over the view
    std::optional<int> priceLineY_;
};

} // namespace qdx
