/*
 * Works out where a minute chart draws each part. It picks a font size from the image height. It
 * stacks a header strip under the tool panel and puts the plot area to the left of the information
 * column. It splits the height left over between the main pane and equal sub-pane slots, in the
 * order trend, energy, inventory. Negative sizes are taken as zero first. minuteChartCanDraw then
 * checks a finished layout against the number of bars in view.
 */
#include "core/charts/minute_chart_layout.h"

#include <algorithm>
#include <cmath>

namespace qdx {

MinuteChartFont minuteChartFont(int imageHeight)
{
    MinuteChartFont font;
    // Integer division: a 400-pixel image gives 400 / 40 + 2 = 12 points, which is bold; a
    // 300-pixel image gives 9 points, which is not bold.
    font.pointSize = std::max(imageHeight, 0) / 40 + 2;
    font.bold = font.pointSize >= 10;
    return font;
}

MinuteChartLayout minuteChartLayout(QSize image, int toolPanelHeight, const MinuteChartMetrics& metrics,
                                    MinutePaneSwitches panes)
{
    MinuteChartLayout out;
    const int width = std::max(image.width(), 0);
    const int height = std::max(image.height(), 0);
    const int panel = std::max(toolPanelHeight, 0);
    out.columnWidth = std::max(metrics.columnWidth, 0);
    out.headerTop = panel;
    out.headerHeight = std::max(metrics.dayTextHeight, 0);
    out.plotLeft = 0;
    // This goes negative when the information column is wider than the image, and
    // minuteChartCanDraw then returns false.
    out.plotWidth = width - out.columnWidth;
    out.plotRight = out.plotLeft + out.plotWidth;
    out.plotTop = out.headerTop + out.headerHeight;

    const int below = height - panel - out.headerHeight;   // main pane and sub-panes
    // First guess at the split: with below = 1000 the main pane gets 550 and the sub-panes 450.
    // The slot rounding below changes this whenever any sub-pane is on.
    out.mainPaneHeight = static_cast<int>(std::trunc(0.55 * below));
    out.subPaneHeight = below - out.mainPaneHeight;
    // A spot contract has one slot fewer, because large holders are folded into the main force.
    const int energySlots = panes.energy ? (panes.spot ? 3 : 4) : 0;
    const int slots = (panes.trend ? 1 : 0) + energySlots + (panes.inventory ? 1 : 0);
    if (slots == 0) {
        out.mainPaneHeight = below;
        out.subPaneHeight = 0;
    } else {
        // Up to three slots leave the main pane one slot's height more.
        const int extra = slots <= 3 ? 1 : 0;
        // Example with below = 1000 and sub-panes 450. Trend plus inventory is 2 slots, plus 1
        // extra, so each slot is 150, the sub-panes take 300 and the main pane 700. Six slots give
        // 75 each: 450 for the sub-panes and 550 for the main pane. The remainder of the division
        // goes to the main pane.
        out.slotHeight = std::max(out.subPaneHeight, 0) / (slots + extra);
        out.subPaneHeight = slots * out.slotHeight;
        out.mainPaneHeight = below - out.subPaneHeight;
    }
    out.subPaneTop = out.plotTop + out.mainPaneHeight;

    int top = out.subPaneTop;
    const auto add = [&](MinutePane pane, int count) {
        // top moves down one slot height per slot, so the slots lie edge to edge from subPaneTop
        // in the order they are added.
        for (int k = 0; k < count; ++k, top += out.slotHeight)
            out.slots.push_back({pane, top, out.slotHeight});
    };
    if (panes.trend)
        add(MinutePane::Trend, 1);
    add(MinutePane::Energy, energySlots);
    if (panes.inventory)
        add(MinutePane::Inventory, 1);
    return out;
}

bool minuteChartCanDraw(const MinuteChartLayout& layout, int count, int firstVisible)
{
    // A negative firstVisible counts as 0. With 61 bars, firstVisible 0 and plotWidth 60, this
    // returns false.
    const int visible = count - std::max(firstVisible, 0);
    return visible > 0 && layout.plotWidth >= visible && layout.mainPaneHeight > 0;
}

} // namespace qdx
