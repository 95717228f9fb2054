/*
 * Computes every part's rectangle in one pass. It places the tool bar first and then the page
 * area's top. When the list is shown, it fills the side column from the bottom up (small tick
 * panel) and from the top down (header, list, member panel), and finally puts the pages beside it.
 * Negative sizes are clamped to zero, so any input yields a layout.
 */
#include "core/workspace/workspace_layout.h"

#include <algorithm>

namespace qdx {

namespace {

constexpr int kMemberPanelHeight = 100;

} // namespace

int workspaceFontSize(QSize client, bool displayBoard)
{
    const int sum = std::max(client.width(), 0) + std::max(client.height(), 0);
    // For example, a 1000 by 700 client gives 1700 / 118 = 14, plus 1 = 15, or 28 on a display
    // board.
    return std::max(1, sum / 118 + (displayBoard ? 14 : 1));
}

WorkspaceLayout computeWorkspaceLayout(const WorkspaceLayoutInput& in)
{
    WorkspaceLayout out;
    const int width = std::max(in.client.width(), 0);
    const int height = std::max(in.client.height(), 0);
    out.fontSize = workspaceFontSize(in.client, in.displayBoard);

    const int barHeight = std::clamp(in.toolBarHeight, 0, height);
    out.toolBar = barHeight > 0 ? QRect(0, 0, width, barHeight) : QRect();

    int pagesTop = barHeight;
    int pagesHeight = height - barHeight;
    // In display-board mode without a tool bar, the pages start at the auto quote height less 5,
    // never above 0.
    if (in.displayBoard && barHeight == 0) {
        pagesTop = std::max(in.autoQuoteHeight - 5, 0);
        pagesHeight = height - pagesTop;
    }
    pagesHeight = std::max(pagesHeight, 0);

    if (!in.listShown) {
        out.pages = QRect(0, pagesTop, width, pagesHeight);
        return out;
    }

    const int columnWidth = std::clamp(in.listWidth, 0, width);
    const int columnLeft = in.listRight ? width - columnWidth : 0;
    const int rowHeight = std::max(in.rowHeight, 1);

    // The small tick panel sits at the bottom; hidden, only its stop button
    // is left.
    const int tickHeight = std::min(
        in.smallTickShown ? smallTickPanelHeight(height) : std::max(in.stopButtonHeight, 0), height);
    out.smallTick = QRect(columnLeft, height - tickHeight, columnWidth, tickHeight);

    // The header starts below the tool bar, not at pagesTop, so the column ignores the auto quote
    // height.
    const int headerTop = barHeight;
    out.header = QRect(columnLeft, headerTop, columnWidth, rowHeight);
    const int listTop = headerTop + rowHeight;
    int listHeight = height - listTop - tickHeight - (in.memberPanelShown ? kMemberPanelHeight : 0);
    // Rounded down to whole rows: 100 pixels with 16-pixel rows gives 96.
    listHeight = std::max(listHeight, 0) / rowHeight * rowHeight;
    out.list = QRect(columnLeft, listTop, columnWidth, listHeight);
    if (in.memberPanelShown) {
        const int memberTop = listTop + listHeight;
        // The member panel also takes the pixels lost to rounding, so the list, member panel and
        // tick panel fill the column to its bottom.
        out.memberPanel = QRect(columnLeft, memberTop, columnWidth, std::max(height - tickHeight - memberTop, 0));
    }

    const int pagesLeft = in.listRight ? 0 : columnWidth;
    // The pages take the width left over beside the column, with the same top and height as
    // without the list.
    out.pages = QRect(pagesLeft, pagesTop, width - columnWidth, pagesHeight);
    return out;
}

} // namespace qdx
