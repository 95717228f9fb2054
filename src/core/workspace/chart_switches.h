#pragma once
// The chart switches of a workspace window as its tool buttons hold them,
// and how they reach the day chart and the two minute charts. The window's
// day and minute charts keep the switches they draw with; this is the state
// of the buttons, from which both are derived every time a button changes.
//
// Shared by all three charts: decision line, head/bottom hints, energy pane,
// inventory pane (and its mode), trend pane, price line. Day chart only:
// short buy/short sell, direction bars, volume pane, energy-ratio line. The
// minute charts have one arrows switch and take the navigation bars only.
#include "core/charts/day_chart_layout.h"
#include "core/charts/minute_chart_model.h"

namespace qdx {

struct ChartSwitches {
    bool decisionLine = true;
    bool longShortArrows = false;   // ToolButtonBuySellMark
    bool shortBuySell = true;       // ToolButtonAuxBuySellMark
    bool headBottomHints = false;
    bool navigationBars = true;
    bool directionBars = false;
    bool energyPane = true;
    bool inventoryPane = false;
    bool trendPane = false;
    bool priceLine = false;
    bool volumePane = true;
    bool energyRatioLine = true;
    int inventoryMode = 0;   // 0..4
    int trendMode = 0;       // 0..1
    // The minute charts' one arrows switch: a press of either arrow button
    // sets it to "either button down"; the presets set it directly.
    bool minuteArrows = true;

    // A press of ToolButtonBuySellMark or ToolButtonAuxBuySellMark.
    void setArrowButtons(bool longShort, bool shortBuySellDown);

    void applyTo(DayChartSwitches& day) const;
    void applyTo(MinuteChartSwitches& minute) const;

    // The day chart's trend bars for the two bar switches.
    TrendBarsMode trendBars() const;
    void setTrendBars(TrendBarsMode mode);
    // The image ToolButtonTrend shows: 11 navigation only, 39 direction
    // only, 40 both; none (the button released) for neither.
    std::optional<int> trendButtonImage() const;

    // The three pane combinations of the day page's combine buttons (1..3):
    // energy; trend and energy; all three.
    void combine(int which);

    friend bool operator==(const ChartSwitches&, const ChartSwitches&) = default;
};

// The decision presets ("1.全決策 2.對比決策 3.量決策"). A use applies the
// window's present preset and returns the next one (0 -> 1 -> 2 -> 0), so
// the first use after opening applies the first caption.
inline constexpr int kDecisionPresetCount = 3;
int applyDecisionPreset(ChartSwitches& switches, int preset);

} // namespace qdx
