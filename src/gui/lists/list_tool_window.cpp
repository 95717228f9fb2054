/*
 * Builds the frame the list windows share: an 11-point font, a stretching vertical layout that
 * subclasses fill through addGrid, and a centred close button that hides the dialog. Each grid's
 * stockOffered is forwarded as the window's own signal, and a grid's Esc also hides the window.
 */
#include "gui/lists/list_tool_window.h"

#include "core/lists/list_window_kind.h"
#include "gui/lists/list_grid_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdx {

ListToolWindow::ListToolWindow(Region region, QWidget* parent) : QDialog(parent, Qt::Tool)
{
    QFont listFont = font();
    listFont.setPointSize(11);
    setFont(listFont);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(2);
    grids_ = new QVBoxLayout;
    grids_->setSpacing(0);
    layout->addLayout(grids_, 1);
    close_ = new QPushButton(listCloseCaption(region), this);
    close_->setObjectName(QStringLiteral("SpeedButtonOK"));
    // With autoDefault off, the button does not become the dialog's default button.
    close_->setAutoDefault(false);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(close_);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    // Hide, not close: the window is made once and shown again later.
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    resize(480, 420);
}

ListGridView* ListToolWindow::addGrid(const QString& objectName)
{
    auto* grid = new ListGridView(objectName, this);
    // Hiding one grid gives the other the whole height.
    grids_->addWidget(grid, 1);
    connect(grid, &ListGridView::stockOffered, this, &ListToolWindow::stockOffered);
    connect(grid, &ListGridView::closeRequested, this, &QWidget::hide);
    return grid;
}

void ListToolWindow::fitWidthTo(int columnsWidth)
{
    // The floor is two nine-space widths + 26. For example, 4 px spaces give 98. A columnsWidth of
    // 300 gives a width of 330, and the height is kept.
    const int minimum = 2 * fontMetrics().horizontalAdvance(QString(9, QLatin1Char(' '))) + 6 + 20;
    resize(std::max(columnsWidth + 30, minimum), height());
}

} // namespace qdx
