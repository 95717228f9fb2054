#pragma once
// Where a workspace window puts its parts for a given client size: the tool
// bar on top, the stock name list with its header, member panel and small
// tick panel in a column at the left (or the right), and the page control
// beside it. A pure function of the size, the switches and the text
// measurements the caller takes in the window's font, so it runs on every
// resize and is tested without a screen.
#include <QRect>
#include <QSize>

namespace qdx {

struct WorkspaceLayoutInput {
    QSize client;
    bool displayBoard = false;     // the quote board's display-board mode
    bool listShown = true;         // ToolButtonNameList down
    bool listRight = false;        // StockNameRight
    bool smallTickShown = true;
    bool memberPanelShown = false; // its address is longer than 10 characters
    int toolBarHeight = 0;         // 0 when the function tool bar is hidden
    int autoQuoteHeight = 0;       // PanelAutoQuoteMsg, display-board mode only
    int rowHeight = 16;            // one row of the stock name list
    int listWidth = 0;             // the width the list's columns need
    int stopButtonHeight = 16;     // SpeedButtonSmallTickStop
};

struct WorkspaceLayout {
    int fontSize = 1;
    QRect toolBar;
    QRect header;       // StaticTextStockInfo
    QRect list;         // the stock name list, a whole number of rows high
    QRect memberPanel;
    QRect smallTick;    // the panel; only the stop button's height when hidden
    QRect pages;        // the page control
};

// (width + height) / 118 + 1, + 14 instead of + 1 on a display board; at
// least 1.
int workspaceFontSize(QSize client, bool displayBoard);

// The small tick panel's height while its chart is shown.
inline int smallTickPanelHeight(int clientHeight)
{
    return clientHeight > 0 ? clientHeight * 186 / 600 : 0;
}

WorkspaceLayout computeWorkspaceLayout(const WorkspaceLayoutInput& in);

} // namespace qdx
