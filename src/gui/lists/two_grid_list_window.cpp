/*
 * Shows a two-grid list in one tool window. The upper and lower grids share the same column
 * titles, and fitColumns() gives each pair of matching columns the same width. The constructor
 * shows both grids empty. showContent() replaces both grids and the caption, then shows or hides
 * each grid as the content's upperShown() and lowerShown() decide.
 */
#include "gui/lists/two_grid_list_window.h"

#include "gui/lists/list_grid_view.h"

#include <QScrollBar>
#include <algorithm>

namespace qdx {

namespace {

void paintGrid(ListGridView* grid, const QColor& colour)
{
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, colour);
    // AlternateBase is set as well, so alternating rows keep the same colour.
    palette.setColor(QPalette::AlternateBase, colour);
    grid->setPalette(palette);
}

} // namespace

TOKBottomDlgEnergy::TOKBottomDlgEnergy(TwoGridList list, Region region, QWidget* parent)
    : ListToolWindow(region, parent), list_(list)
{
    setObjectName(QStringLiteral("TOKBottomDlgEnergy%1").arg(static_cast<int>(list) + 1));
    upper_ = addGrid(QStringLiteral("StringGridEnergy"));
    lower_ = addGrid(QStringLiteral("StringGridMinusEnergy"));
    paintGrid(upper_, QColor(255, 95, 95));
    paintGrid(lower_, QColor(0, 255, 0));
    content_.title = twoGridTitle(list);
    content_.upper.titles = twoGridColumnTitles(list, region);
    content_.lower.titles = content_.upper.titles;
    // Only EnergyDay and EnergyReal are uncounted; every other list is counted.
    content_.counted = list != TwoGridList::EnergyDay && list != TwoGridList::EnergyReal;
    upper_->showGrid(content_.upper);
    lower_->showGrid(content_.lower);
    setWindowTitle(content_.title);
    fitColumns();
}

void TOKBottomDlgEnergy::showContent(const TwoGridContent& content)
{
    content_ = content;
    upper_->showGrid(content_.upper);
    lower_->showGrid(content_.lower);
    // Visibility is set after both grids are filled, from the new content.
    upper_->setVisible(content_.upperShown());
    lower_->setVisible(content_.lowerShown());
    setWindowTitle(content_.caption());
}

void TOKBottomDlgEnergy::fitColumns()
{
    upper_->fitColumns();
    lower_->fitColumns();
    // Both grids share their column widths, so the columns line up.
    int width = 0;
    for (int c = 0; c < upper_->columnCount(); ++c) {
        // For example, an upper column 60 wide and a lower one 75 wide both become 75. The loop
        // uses the upper grid's column count, since both grids have the same titles.
        const int column = std::max(upper_->columnWidth(c), lower_->columnWidth(c));
        upper_->setColumnWidth(c, column);
        lower_->setColumnWidth(c, column);
        width += column;
    }
    fitWidthTo(width + upper_->verticalScrollBar()->sizeHint().width());
}

} // namespace qdx
