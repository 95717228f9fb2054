/*
 * Computes where each part of the day chart goes from the image size, the pane switches and
 * measured text sizes. Below a header row, the area splits into a main pane (price, plus a volume
 * band when one is switched on) and equal-height sub-pane slots, with the information column cut
 * from the right of the plot. layoutDayChart returns early with ok still false when the image or
 * the plot is empty, so later fields are only meaningful when ok is set.
 */
#include "core/charts/day_chart_layout.h"

#include <algorithm>

namespace qdx {

// Each button sets all three panes: 2 or more adds trend, 3 or more adds inventory, and anything
// below 2 gives energy alone.
void DayChartSwitches::combine(int which)
{
    energyPane = true;
    trendPane = which >= 2;
    inventoryPane = which >= 3;
}

int dayChartFontSize(QSize size)
{
    // Negative sides count as 0; for 800 by 600, 1400 / 130 = 10, plus 2 gives 12.
    return (std::max(size.width(), 0) + std::max(size.height(), 0)) / 130 + 2;
}

DayChartLayout layoutDayChart(QSize size, const DayChartSwitches& switches, const ChartTextMetrics& metrics)
{
    DayChartLayout layout;
    if (size.width() <= 0 || size.height() <= 0)
        return layout;
    layout.fontSize = dayChartFontSize(size);
    layout.priceLabelWidth = metrics.priceLabelWidth + 3;
    layout.infoWidth = 23 * std::max(metrics.digitWidth, 0);
    layout.headerHeight = std::max(metrics.textHeight, 0) + 2;
    layout.areaTop = layout.headerHeight;
    layout.areaWidth = size.width();
    layout.areaHeight = size.height() - layout.headerHeight;
    layout.plotLeft = 0;
    layout.plotTop = layout.areaTop;
    layout.plotWidth = layout.areaWidth - layout.infoWidth;

    // 55 % for the main pane; the slots share the rest, with one spare slot
    // of room when there are only one to three so they are not too tall.
    layout.mainHeight = static_cast<int>(layout.areaHeight * 0.55);
    layout.subHeight = layout.areaHeight - layout.mainHeight;
    const int slots = switches.slotCount();
    if (slots > 0 && layout.areaHeight > 0) {
        const int spare = slots <= 3 ? 1 : 0;
        layout.slotCount = slots;
        // For an area 600 high, the sub share is 270; energy and trend give 5 slots and no spare,
        // so each is 54 high; trend alone gives 270 / 2 = 135.
        layout.slotHeight = std::max(layout.subHeight, 0) / (slots + spare);
        layout.subHeight = slots * layout.slotHeight;
    } else {
        layout.subHeight = 0;
    }
    // The main pane takes back whatever the slots did not use, including the remainder of the
    // division.
    layout.mainHeight = layout.areaHeight - layout.subHeight;
    layout.subTop = layout.areaTop + layout.mainHeight;

    // ok stays false, and the volume band stays at 0.
    if (layout.plotWidth <= 0 || layout.mainHeight <= 0)
        return layout;
    if (switches.volumePane || switches.energyRatioLine) {
        layout.volumeHeight = static_cast<int>(layout.mainHeight * 0.3);
        layout.volumeTop = layout.plotTop + layout.mainHeight - layout.volumeHeight;
    }
    layout.ok = true;
    return layout;
}

} // namespace qdx
