#pragma once
// Where a minute chart puts things, from the image size, the tool panel's
// height, the chart font's text sizes and the sub-pane switches: a pure
// function, so the renderer and the tests agree on every pixel row.
#include <QSize>
#include <cstdint>
#include <vector>

namespace qdx {

// The chart font for an image height: height / 40 + 2 points, bold from 10.
struct MinuteChartFont {
    int pointSize = 2;
    bool bold = false;
};
MinuteChartFont minuteChartFont(int imageHeight);

// Text sizes measured with that font.
struct MinuteChartMetrics {
    int dayTextHeight = 0;      // height of "日": the header strip
    int columnWidth = 0;        // width of eleven "日": the information column
    int labelWidth = 0;         // width of "00000.00" plus 3: the price label
};

enum class MinutePane : uint8_t { Trend, Energy, Inventory };

struct MinuteSlot {
    MinutePane pane = MinutePane::Trend;
    int top = 0;                // pixel row of the slot's top
    int height = 0;
    bool operator==(const MinuteSlot&) const = default;
};

struct MinutePaneSwitches {
    bool trend = false;
    bool energy = false;
    bool inventory = false;
    bool spot = false;          // kind 5: three energy slots, no large holders
};

struct MinuteChartLayout {
    int headerTop = 0;          // below the tool panel
    int headerHeight = 0;
    int plotLeft = 0;
    int plotTop = 0;
    int plotWidth = 0;
    int plotRight = 0;
    int columnWidth = 0;
    int mainPaneHeight = 0;
    int subPaneTop = 0;
    int subPaneHeight = 0;
    int slotHeight = 0;
    std::vector<MinuteSlot> slots;   // trend, then energy, then inventory, top down
};

MinuteChartLayout minuteChartLayout(QSize image, int toolPanelHeight, const MinuteChartMetrics& metrics,
                                    MinutePaneSwitches panes);

// Candles are drawn when every visible bar gets at least a pixel column. The
// visible bars count, not the whole series: a long 1-minute series with 61
// bars in view would otherwise draw nothing.
bool minuteChartCanDraw(const MinuteChartLayout& layout, int count, int firstVisible);

} // namespace qdx
