#pragma once
// C_K_CHART_MIN without pixels: the minute series of one minute page, its
// period, the display switches, the view (first visible bar, cursor) and
// what each drawing decides: the breakouts, the signal marks with the bars
// they stand on, and the manual-order notice, raised through a callback
// once per bar. The renderer paints a frame; the page forwards keys.
#include "core/bars/minute_series.h"
#include "core/charts/chart_interaction.h"
#include "core/charts/minute_chart_marks.h"
#include "core/charts/minute_chart_panel.h"
#include "core/config/region.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace qdx {

// The period buttons of the minute tool panel, in order; their object
// names are "ToolButtonMinK<minutes>m". A request may name any period of
// 1 to 60 minutes.
inline constexpr std::array<int, 11> kMinutePeriodButtons = {1, 3, 5, 7, 10, 15, 20, 30, 40, 50, 60};
inline constexpr int kMinMinutePeriod = 1;
inline constexpr int kMaxMinutePeriod = 60;
bool isMinutePeriod(int minutes);

// The inventory energies the energy pane draws, one slot each, top down:
// retail, middle holders, large holders, main force; spot contracts (kind
// 5) fold the large holders into the main force and have three slots.
std::vector<int32_t K_MIN_BAR::*> minuteEnergyPaneFields(int kind);

struct MinuteChartSwitches {
    bool decisionLine = false;
    bool arrows = false;            // either arrow button of the window is down
    bool headBottom = false;
    bool navigationBars = false;
    bool trendPane = false;
    bool energyPane = false;
    bool inventoryPane = false;
    bool priceLine = false;
    int inventoryMode = 0;          // 0..4
};

// One drawing's decisions.
struct MinuteChartFrame {
    int firstVisible = 0;
    std::vector<MinuteMark> marks;
};

class MinuteChartModel {
public:
    MinuteChartModel(int period, Region region);

    MinuteSeries& series() { return series_; }
    const MinuteSeries& series() const { return series_; }
    Region region() const { return region_; }
    int period() const { return series_.period(); }

    // A period of 1 to 60 minutes; another one is refused. A new period
    // empties the series (the page then asks for its bars).
    bool setPeriod(int minutes);
    // Back to one empty bar, as when the page gets a new stock or period.
    void clear();

    MinuteChartSwitches switches;
    // The TrendUpColor and TrendDownColor settings ($00BBGGRR): the
    // navigation line's text in the information column follows them.
    uint32_t trendUpColour = 0x000000FF;
    uint32_t trendDownColour = 0x00008000;
    // The notice is raised only in the futures-and-spot edition.
    bool noticeEnabled = true;
    // Receives the notice text; the receiver sets the pending-alert flag and
    // shows the text unless the user closed pop-ups.
    std::function<void(const QString&)> onManualOrderNotice;

    // A drawing: breakouts over every bar, then the marks and notice flags
    // of the visible bars, then the notice for the latest real bar.
    MinuteChartFrame draw();

    int firstVisible() const { return series_.header.firstVisible; }
    int cursor() const { return cursor_; }
    // The latest real bar (the one before the forecast bar).
    void cursorToLatest();
    void setCursor(int bar);
    // End, Home, Left, Right move the cursor; Up shows 10 bars fewer (at
    // least 15), Down 10 more; other keys do nothing. Returns true when the
    // view changed and the chart must be drawn again.
    bool key(ChartKey key);

    MinutePanel panel(int bar) const;
    QString energyReading(int bar) const;

private:
    MinuteSeries series_;
    Region region_;
    int cursor_ = 0;
};

} // namespace qdx
