#pragma once
// The flash panel's height under a chart page. The window keeps it as a
// percentage of the page's client height, (panel + splitter) * 100 / page
// cut toward zero, and sizes the panel back from it, never below the
// splitter's minimum size.
#include <algorithm>

namespace qdx {

struct FlashPanelSpace {
    int pageHeight = 0;       // client height of the page area
    int splitterHeight = 0;   // the splitter handle's thickness
    int minimum = 25;         // the splitter's minimum panel height
};

// SpeedButtonTransactionWinMax, ...WinCenter, ...WinMin.
inline int flashPanelMaxHeight(const FlashPanelSpace& s)
{
    return std::max(s.minimum, s.pageHeight - s.minimum - s.splitterHeight);
}
inline int flashPanelHalfHeight(const FlashPanelSpace& s)
{
    return std::max(s.minimum, s.pageHeight / 2 - s.splitterHeight);
}
inline int flashPanelMinHeight(const FlashPanelSpace& s)
{
    return s.minimum;
}

// The stored percentage of a panel height; 0 for an empty page.
inline int flashPercentFor(int panelHeight, const FlashPanelSpace& s)
{
    if (s.pageHeight <= 0)
        return 0;
    return std::clamp((panelHeight + s.splitterHeight) * 100 / s.pageHeight, 0, 100);
}

// The panel height of a stored percentage: at least the minimum and never
// more than leaves the pages above it their minimum.
inline int flashPanelHeightFor(int percent, const FlashPanelSpace& s)
{
    const int height = s.pageHeight * std::clamp(percent, 0, 100) / 100 - s.splitterHeight;
    return std::clamp(height, s.minimum, flashPanelMaxHeight(s));
}

} // namespace qdx
