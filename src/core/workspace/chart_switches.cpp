/*
 * Derives the day and minute chart switch sets from the button state and keeps paired switches
 * consistent. The arrow buttons feed minuteArrows, the two bar flags encode one TrendBarsMode, and
 * the presets overwrite a fixed group of flags.
 */
#include "core/workspace/chart_switches.h"

#include <algorithm>

namespace qdx {

void ChartSwitches::applyTo(DayChartSwitches& day) const
{
    day.decisionLine = decisionLine;
    day.longShortArrows = longShortArrows;
    day.shortBuySell = shortBuySell;
    day.headBottomHints = headBottomHints;
    day.trendBars = trendBars();
    day.energyPane = energyPane;
    day.inventoryPane = inventoryPane;
    day.trendPane = trendPane;
    day.priceLine = priceLine;
    day.volumePane = volumePane;
    day.energyRatioLine = energyRatioLine;
    // Modes are clamped into their ranges, so an out-of-range inventory mode such as 7 reaches the
    // chart as 4.
    day.inventoryMode = std::clamp(inventoryMode, 0, 4);
    day.trendMode = std::clamp(trendMode, 0, 1);
}

void ChartSwitches::applyTo(MinuteChartSwitches& minute) const
{
    minute.decisionLine = decisionLine;
    minute.arrows = minuteArrows;
    minute.headBottom = headBottomHints;
    minute.navigationBars = navigationBars;
    minute.energyPane = energyPane;
    minute.inventoryPane = inventoryPane;
    minute.trendPane = trendPane;
    minute.priceLine = priceLine;
    minute.inventoryMode = std::clamp(inventoryMode, 0, 4);
}

void ChartSwitches::setArrowButtons(bool longShort, bool shortBuySellDown)
{
    longShortArrows = longShort;
    shortBuySell = shortBuySellDown;
    minuteArrows = longShort || shortBuySellDown;
}

TrendBarsMode ChartSwitches::trendBars() const
{
    if (navigationBars && directionBars)
        return TrendBarsMode::Compare;
    if (navigationBars)
        return TrendBarsMode::Navigation;
    return directionBars ? TrendBarsMode::Direction : TrendBarsMode::None;
}

void ChartSwitches::setTrendBars(TrendBarsMode mode)
{
    // This is the inverse of trendBars: setting a mode and reading it back returns the same mode.
    navigationBars = mode == TrendBarsMode::Navigation || mode == TrendBarsMode::Compare;
    directionBars = mode == TrendBarsMode::Direction || mode == TrendBarsMode::Compare;
}

std::optional<int> ChartSwitches::trendButtonImage() const
{
    switch (trendBars()) {
    case TrendBarsMode::Navigation: return 11;
    case TrendBarsMode::Direction: return 39;
    case TrendBarsMode::Compare: return 40;
    case TrendBarsMode::None: break;
    }
    return std::nullopt;
}

void ChartSwitches::combine(int which)
{
    // Any which of 1 or less gives the energy pane alone, and 3 or more gives all three panes. The
    // energy pane is never switched off here.
    energyPane = true;
    trendPane = which >= 2;
    inventoryPane = which >= 3;
}

int applyDecisionPreset(ChartSwitches& s, int preset)
{
    // Wraps any integer into 0..2, negatives included: -1 becomes ((-1 % 3) + 3) % 3 = 2, and 4
    // becomes 1.
    preset = ((preset % kDecisionPresetCount) + kDecisionPresetCount) % kDecisionPresetCount;
    // Every preset starts from the full decision view.
    s.decisionLine = true;
    s.navigationBars = true;
    s.energyPane = true;
    s.inventoryPane = true;
    // Every preset clears the head/bottom hints and direction bars. The trend pane, price line,
    // long/short arrows and both modes are left as they were.
    s.headBottomHints = false;
    s.shortBuySell = true;
    s.directionBars = false;
    s.volumePane = true;
    s.energyRatioLine = true;
    s.minuteArrows = true;
    switch (preset) {
    case 0:
        s.inventoryPane = false;
        s.volumePane = false;
        s.energyRatioLine = false;
        break;
    case 1:
        break;
    // Of the flags reset above, preset 2 keeps only the energy and inventory panes.
    case 2:
        s.decisionLine = false;
        s.navigationBars = false;
        s.shortBuySell = false;
        s.minuteArrows = false;
        s.volumePane = false;
        s.energyRatioLine = false;
        break;
    }
    return (preset + 1) % kDecisionPresetCount;
}

} // namespace qdx
