#pragma once
// C_K_CHART: the day chart's state and behaviour without any painting. It
// holds the day series, the switches and the view (first visible bar,
// magnifier, cursor), applies the payloads the workspace routes to it, turns
// keys, wheel turns and mouse moves into view changes, and describes what the
// chart view draws over the base picture (cursor, price line, hover panel,
// animated marks). The base picture itself is painted by the day chart
// renderer from frame().
//
// Everything runs on the user-interface thread. Time comes from the injected
// clock, so the key rate limits and the panel's page rotation are tested with
// a manual clock.
#include "core/bars/bar_form_result.h"
#include "core/bars/day_series.h"
#include "core/charts/chart_interaction.h"
#include "core/charts/day_chart_colours.h"
#include "core/charts/day_chart_frame.h"
#include "core/charts/day_chart_layout.h"
#include "core/config/clock.h"
#include "core/config/region.h"
#include "core/link/window_message.h"

#include <QByteArrayView>
#include <functional>
#include <random>
#include <vector>

namespace qdx {

class C_K_CHART final : public ChartInteraction {
public:
    using MetricsFor = std::function<ChartTextMetrics(int fontSize)>;

    // metrics: the chart font's text sizes at a point size; without one a
    // fixed estimate is used (tests pin it to make layouts exact).
    C_K_CHART(Region region, const Clock& clock, MetricsFor metrics = {});

    // --- data -----------------------------------------------------------
    DaySeries& series() { return series_; }
    const DaySeries& series() const { return series_; }
    Region region() const { return region_; }

    // One routed payload: applies the form and does what its result asks
    // (zoom reset, cursor back to the latest day, drawing again). The caller
    // writes the cache when the result asks for it in save-data mode.
    BarFormResult apply(WindowMessage message, int routingTag, QByteArrayView payload,
                        const SeriesContext& context);
    // After the series was changed from outside (a cache load): draw again,
    // with the zoom reset and the cursor on the latest day.
    void reload();

    // Called when the cursor is pushed past the oldest bar of the series;
    // the page asks the server for older days. Not called again until a
    // payload arrives.
    void setOlderBarsRequest(std::function<void()> request) { olderBars_ = std::move(request); }

    // --- switches ---------------------------------------------------------
    const DayChartSwitches& switches() const { return switches_; }
    void setSwitches(const DayChartSwitches& switches);
    const DayChartColours& colours() const { return colours_; }
    void setColours(const DayChartColours& colours);
    // Seeds the generator of the marks' starting phases (tests fix it).
    void seedPhases(uint32_t seed) { random_.seed(seed); }

    // --- view state -------------------------------------------------------
    QSize size() const { return size_; }
    const DayChartLayout& layout() const { return frame_.layout; }
    const DayChartFrame& frame() const { return frame_; }
    ChartTextMetrics metrics() const { return metrics_; }
    int firstVisible() const { return frame_.firstVisible; }
    int cursorIndex() const { return cursor_; }
    int cursorDistance() const { return cursorDistance_; }
    bool follow() const { return follow_; }
    int magnifierLevel() const { return magnifier_.level; }
    const MagnifierWindow& magnifier() const { return magnifier_; }
    int pageCounter() const { return pageCounter_; }
    int codeDerivations() const { return cache_.codes.derivations(); }
    int extremePasses() const { return cache_.extremes.passes(); }
    int fullDrawings() const { return fullDrawings_; }
    qint64 drawDurationMs() const { return drawDurationMs_; }
    bool needsFullDrawing() const { return needsFullDrawing_; }
    // Phase 0..2 of an animated mark's bar, as drawn.
    int markPhase(int index) const;

    // The renderer reports how long painting the base picture took; the
    // zoom keys' rate limits follow it.
    void noteDrawDuration(qint64 ms);

    // --- ChartInteraction ---------------------------------------------------
    void resize(QSize size) override;
    void key(ChartKey key) override;
    void wheel(int delta) override;
    void hoverAt(QPoint at) override;
    void toggleFollow() override;
    void pulse() override;
    uint64_t baseRevision() const override { return revision_; }
    ChartOverlay overlay() const override;

    // The cursor onto bar i (clamped into the view), as a key would put it.
    void moveCursorTo(int i);
    // Magnifier level by one step up (delta > 0) or down.
    void magnify(int delta);

private:
    void recompute();
    void placeCursor(int i, bool fromMouse);
    void restartPages();
    void resetZoom();
    void afterKeyMagnifier();
    bool rateLimited(qint64 guardMs) const;

    Region region_;
    const Clock& clock_;
    MetricsFor metricsFor_;
    ChartTextMetrics metrics_;
    DaySeries series_;
    DayChartSwitches switches_;
    DayChartColours colours_;
    QSize size_;
    DayChartFrame frame_;
    DayFrameCache cache_;   // codes and extremes, found again when the bars change
    MagnifierWindow magnifier_;
    std::mt19937 random_{20260318u};
    std::vector<uint8_t> phases_;   // 4-bit animation phase per bar
    std::function<void()> olderBars_;
    bool olderPending_ = false;

    uint64_t revision_ = 1;
    int fullDrawings_ = 0;
    bool needsFullDrawing_ = true;
    bool drawnOnce_ = false;
    int cursor_ = 0;
    int cursorDistance_ = 2;
    int cursorX_ = -1;
    int cursorY_ = -1;
    bool follow_ = true;
    int pageCounter_ = 0;
    int pageShown_ = 0;
    qint64 pageChangeMs_ = 0;
    qint64 lastPulseMs_ = -1'000'000;
    qint64 lastZoomKeyMs_ = -1'000'000;
    qint64 drawDurationMs_ = 0;
    qint64 durationFloorMs_ = 0;    // Left widened the view: keep at least this
    qint64 durationCapMs_ = 0;      // Up zoomed in: keep at most this (0 none)
};

} // namespace qdx
