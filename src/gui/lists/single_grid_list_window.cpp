/*
 * Shows one single-grid list in a tool window that has one grid. The constructor sets the title,
 * the counted flag and the column titles, shows an empty grid and fits the window before any list
 * arrives. showContent() replaces the whole content and the caption.
 */
#include "gui/lists/single_grid_list_window.h"

#include "gui/lists/list_grid_view.h"

#include <QScrollBar>

namespace qdx {

TOKBottomDlgBSInfo::TOKBottomDlgBSInfo(SingleGridList list, Region region, QWidget* parent)
    : ListToolWindow(region, parent), list_(list)
{
    setObjectName(QStringLiteral("TOKBottomDlgBSInfo%1").arg(static_cast<int>(list) + 1));
    grid_ = addGrid(QStringLiteral("StringGridBSInfo"));
    // The buy list is drawn on red, the sell list on green.
    if (list == SingleGridList::BuyList || list == SingleGridList::SellList) {
        QPalette palette = grid_->palette();
        const QColor colour = list == SingleGridList::BuyList ? QColor(255, 95, 95) : QColor(95, 255, 95);
        palette.setColor(QPalette::Base, colour);
        grid_->setPalette(palette);
    }
    content_.title = singleGridTitle(list);
    content_.counted = singleGridCounted(list);
    content_.grid.titles = singleGridColumnTitles(list, region);
    grid_->showGrid(content_.grid);
    setWindowTitle(content_.caption());
    fitColumns();
}

void TOKBottomDlgBSInfo::showContent(const SingleGridContent& content)
{
    content_ = content;
    grid_->showGrid(content_.grid, true);
    setWindowTitle(content_.caption());
}

void TOKBottomDlgBSInfo::fitColumns()
{
    // The window is made as wide as the fitted columns plus room for the vertical scroll bar.
    fitWidthTo(grid_->fitColumns() + grid_->verticalScrollBar()->sizeHint().width());
}

} // namespace qdx
