#pragma once
// C_TICK_CHART: the intraday chart of one instrument (large) or of two in an
// upper and a lower half (small), without any painting. It applies the tick
// replies, lays the chart out for the view's size, finds the scales and the
// panel's content, moves the cursor for keys and mouse, fades the changed
// quote fields on its periodic step, and describes what the chart view
// draws over the base picture (crosshair, cursor rows, flashing fields).
//
// Everything runs on the user-interface thread; time comes from the
// injected clock so the fading is tested with a manual clock.
#include "core/charts/chart_interaction.h"
#include "core/charts/tick_chart_panel.h"
#include "core/charts/tick_chart_scale.h"
#include "core/config/clock.h"
#include "core/config/region.h"
#include "core/ticks/tick_series.h"

#include <functional>

namespace qdx {

class StockTable;

// Text sizes of the chart font, measured by whoever paints (the core has no
// fonts). Without a measure a fixed estimate is used; tests pin it.
struct TickTextMeasure {
    std::function<int(int pointSize)> height;
    std::function<int(int pointSize, const QString& text)> width;
};

struct TickHalfLayout {
    int top = 0, height = 0;           // the half's rows
    int paneTop = 0, paneHeight = 0;   // its price pane
};

struct TickChartLayout {
    bool ok = false;                   // false: too small for anything but the background
    int fontSize = 0;
    int textHeight = 0;
    int labelHeight = 0;               // text height, 0.9 of it in the small chart
    int drawingWidth = 0;              // the image less the panel
    int leftLabelWidth = 0;            // "00000000"
    int rightLabelWidth = 0;           // "10.00%"
    int hourLabelWidth = 0;            // "00:"
    int plotLeft = 0, plotWidth = 0;   // between the label columns
    int priceTop = 0, priceHeight = 0;
    int volumeTop = 0, volumeHeight = 0;
    TickHalfLayout halves[2];          // the small chart's
    QRect panel;                       // the large chart's information panel

    int plotRight() const { return plotLeft + plotWidth; }
};

// (width + height) ÷ 150 + 3 for the large chart, ÷ 80 + 3 for the small one.
int tickChartFontSize(QSize size, bool small);
TickChartLayout layoutTickChart(QSize size, bool small, const TickTextMeasure& measure);

// One instrument's drawing: scales, labels and the last slot drawn.
struct TickHalfFrame {
    bool drawable = false;             // slots with prices and a previous close
    TickExtremes extremes;
    TickPriceScale scale;
    std::vector<TickHourLabel> hours;
    std::vector<TickVolumeLabel> volumes;
    int lastDrawn = -1;
    QString title;                     // the small chart's
    Bgr titleColour = bgr::white;
};

class C_TICK_CHART final : public ChartInteraction {
public:
    static constexpr qint64 kStepMs = 60;
    static constexpr int kFlashStep = 5;

    C_TICK_CHART(bool small, Region region, const Clock& clock, TickTextMeasure measure = {});

    bool small() const { return small_; }
    Region region() const { return region_; }
    TickSeries& series(int half = 0) { return halves_[half == 0 ? 0 : 1]; }
    const TickSeries& series(int half = 0) const { return halves_[half == 0 ? 0 : 1]; }

    // The large chart's reply; expectedCode as in applyTickReply.
    TickReplyResult applyTicks(QByteArrayView payload, const StockTable& table, QByteArrayView expectedCode = {});
    // The small chart's reply for one of its halves.
    TickReplyResult applySmallTicks(QByteArrayView payload, const StockTable& table);
    // Empties both halves before another instrument is asked for.
    void reset();
    // After the series were filled from outside (a cache load): draw again.
    void reload();
    // The code of the small chart's upper half, written into the lower half's cache.
    QByteArray upperCode() const { return halves_[0].stock().codeBytes().toByteArray(); }

    bool percentView() const { return percentView_; }
    void setPercentView(bool on);

    // At most every 60 ms: lowers each flashing field by 5. True when a
    // field is still lit or went dark on this step (the view draws again).
    bool periodicStep();
    bool flashing() const;

    // --- view state -------------------------------------------------------
    QSize size() const { return size_; }
    const TickChartLayout& layout() const { return layout_; }
    const TickHalfFrame& frame(int half = 0) const { return frames_[half == 0 ? 0 : 1]; }
    const TickPanel& panel() const { return panel_; }
    TickDepth depth() const { return depth_; }
    int cursorSlot() const { return cursor_; }
    bool tracking() const { return tracking_; }
    bool keyboard() const { return keyboard_; }
    bool followLast() const { return followLast_; }
    int pointerY() const { return pointerY_; }
    int fullDrawings() const { return fullDrawings_; }

    // --- ChartInteraction ---------------------------------------------------
    void resize(QSize size) override;
    void key(ChartKey key) override;
    void wheel(int) override {}
    void hoverAt(QPoint at) override;
    void toggleFollow() override;
    void pulse() override { periodicStep(); }
    uint64_t baseRevision() const override { return revision_; }
    ChartOverlay overlay() const override;

private:
    void recompute();
    void computeHalf(int half);
    int slotX(int i) const;

    bool small_;
    Region region_;
    const Clock& clock_;
    TickTextMeasure measure_;
    TickSeries halves_[2];
    TickHalfFrame frames_[2];
    TickChartLayout layout_;
    TickPanel panel_;
    TickDepth depth_;
    QSize size_;
    bool percentView_ = false;

    uint64_t revision_ = 1;
    int fullDrawings_ = 0;
    qint64 lastStepMs_ = -1'000'000;
    int cursor_ = 0;
    int previousLast_ = -1;
    bool tracking_ = false;
    bool keyboard_ = false;
    bool followLast_ = true;
    int pointerY_ = -1;
};

} // namespace qdx
