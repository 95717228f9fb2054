/*
 * Acts as an event filter on the client window and recomputes the layout on each resize. relayout
 * gathers sizes and visibility from the child widgets it finds and measures row height and list
 * width in a font sized for the client. It passes these to computeWorkspaceLayout, then applies
 * the result to the list's font, the side column's width and the small tick chart's height.
 */
#include "gui/workspace/workspace_layout_keeper.h"

#include "gui/workspace/client_window.h"
#include "gui/workspace/small_tick_slider.h"
#include "gui/workspace/stock_name_list_panel.h"
#include "gui/workspace/tick_chart_page.h"
#include "gui/workspace/workspace_tool_bar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QToolButton>

namespace qdx {

namespace {

// Nine full-width digits in the China region, seven in Taiwan.
QString listColumnsSample(Region region)
{
    return region == Region::China ? QStringLiteral("０１２３４５６７８") : QStringLiteral("０１２３４５６");
}

} // namespace

WorkspaceLayoutKeeper::WorkspaceLayoutKeeper(TFormClient& client, Region region, bool displayBoard)
    : QObject(&client), client_(client), region_(region), displayBoard_(displayBoard)
{
    setObjectName(QStringLiteral("WorkspaceLayoutKeeper"));
    client_.installEventFilter(this);
}

void WorkspaceLayoutKeeper::relayout()
{
    auto* names = client_.findChild<StockNameListPanel*>();
    const auto* bar = client_.findChild<WorkspaceToolBar*>();
    const auto* slider = client_.findChild<SmallTickSlider*>();
    WorkspaceLayoutInput in;
    in.client = client_.size();
    in.displayBoard = displayBoard_;
    in.listShown = names && names->isVisibleTo(&client_);
    // With no slider, the small tick chart counts as shown.
    in.smallTickShown = !slider || slider->chartShown();
    in.toolBarHeight = bar && bar->isVisibleTo(&client_) ? bar->sizeHint().height() : 0;
    in.stopButtonHeight = slider ? slider->button()->sizeHint().height() : 0;

    QFont font = names ? names->font() : client_.font();
    font.setPointSize(workspaceFontSize(in.client, displayBoard_));
    const QFontMetrics metrics(font);
    // Row height is the font height plus 6 px; the list width is the width of the digit sample
    // plus 2 px.
    in.rowHeight = metrics.height() + 6;
    in.listWidth = metrics.horizontalAdvance(listColumnsSample(region_)) + 2;
    // In quote mode the list gets extra room for eight bold digits.
    if (names && names->model().quoteMode()) {
        QFont bold = font;
        bold.setBold(true);
        in.listWidth += QFontMetrics(bold).horizontalAdvance(QStringLiteral("12345678"));
    }
    layout_ = computeWorkspaceLayout(in);

    // The list's font is replaced only when its point size differs from the computed one.
    if (names && names->font().pointSize() != layout_.fontSize)
        names->setFont(font);
    if (in.listShown)
        client_.setSideColumnWidth(layout_.list.width());
    // The chart gets its layout height minus the stop button's height, but never less than its own
    // minimum size hint. For example, a 200 px slot with a 24 px button gives 176 px.
    if (TickChartPage* small = client_.smallTickChart(); small && in.smallTickShown)
        small->setFixedHeight(std::max(layout_.smallTick.height() - in.stopButtonHeight, small->minimumSizeHint().height()));
}

bool WorkspaceLayoutKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &client_ && event->type() == QEvent::Resize)
        relayout();
    // The event is always passed on; the filter never consumes it.
    return QObject::eventFilter(watched, event);
}

} // namespace qdx
