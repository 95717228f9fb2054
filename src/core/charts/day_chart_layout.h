#pragma once
// Where everything of the day chart goes for an image size and the display
// switches: the header line, the plot with its price area and volume pane,
// the sub-pane slots below it and the information column on the right. A
// pure function of its inputs, so a layout can be checked without a screen.
#include <QSize>

namespace qdx {

// Which bars run through the price area behind the candles.
enum class TrendBarsMode { Navigation, Direction, Compare, None };

// The chart's display switches and pane modes.
struct DayChartSwitches {
    bool decisionLine = true;
    bool longShortArrows = true;
    bool shortBuySell = false;
    bool headBottomHints = true;
    TrendBarsMode trendBars = TrendBarsMode::Navigation;
    bool energyPane = false;      // four slots, one per investor class
    bool inventoryPane = false;   // one double-height slot
    bool trendPane = false;       // one slot
    bool priceLine = false;
    bool volumePane = true;
    bool energyRatioLine = true;
    int inventoryMode = 0;        // 0..4
    int trendMode = 0;            // 0 head/bottom, 1 long/short

    // The three combine buttons: energy only; trend and energy; all three.
    void combine(int which);
    int slotCount() const { return (trendPane ? 1 : 0) + (energyPane ? 4 : 0) + (inventoryPane ? 2 : 0); }
};

// Text sizes in the chart font of a given point size, measured by whoever
// paints (the core has no fonts).
struct ChartTextMetrics {
    int digitWidth = 0;        // width of "1"
    int textHeight = 0;        // height of "1"
    int priceLabelWidth = 0;   // width of "00000.00"
};

struct DayChartLayout {
    bool ok = false;   // false: too small to draw anything but the background
    int fontSize = 0;
    int headerHeight = 0;
    int areaTop = 0, areaWidth = 0, areaHeight = 0;   // below the header
    int plotLeft = 0, plotTop = 0, plotWidth = 0;
    int mainHeight = 0;                    // price area and volume pane
    int infoWidth = 0;                     // the hover panel's column
    int priceLabelWidth = 0;               // "00000.00" plus 3 pixels
    int volumeTop = 0, volumeHeight = 0;   // 0 when neither volume nor ratio is shown
    int subTop = 0, subHeight = 0, slotHeight = 0, slotCount = 0;

    int plotRight() const { return plotLeft + plotWidth; }
    int mainBottom() const { return plotTop + mainHeight; }   // first row below the main pane
    // Top of the price area's lowest usable row band: the y of the lowest
    // price, 40 pixels above the volume pane.
    int priceBaseY() const { return plotTop + mainHeight - volumeHeight - 40; }
    // Pixels between the highest and the lowest price; not positive on
    // images too small for a price area.
    int priceSpan() const { return mainHeight - volumeHeight - 80; }
};

// (width + height) / 130 + 2.
int dayChartFontSize(QSize size);

DayChartLayout layoutDayChart(QSize size, const DayChartSwitches& switches, const ChartTextMetrics& metrics);

} // namespace qdx
