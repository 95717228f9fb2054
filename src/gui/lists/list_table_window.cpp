/*
 * A dialog with one read-only table that showList refills. The table holds the list's columns and
 * rows, or for an empty list one cell with its empty text. empty_ then stops double clicks from
 * emitting rowActivated. rowCount reports the table's rows, so an empty list counts 1.
 */
#include "gui/lists/list_table_window.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qdx {

ListTableWindow::ListTableWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListTableWindow"));
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("StringGridList"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (!empty_)
            Q_EMIT rowActivated(row);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    resize(560, 420);
}

void ListTableWindow::showList(const QString& title, const ServerListTable& list)
{
    setWindowTitle(title);
    // clear() also drops the header labels, so each branch sets its own.
    table_->clear();
    empty_ = list.rows.isEmpty();
    if (list.rows.isEmpty()) {
        table_->setColumnCount(1);
        table_->setRowCount(1);
        table_->setHorizontalHeaderLabels({QString()});
        table_->setItem(0, 0, new QTableWidgetItem(list.emptyText));
    } else {
        table_->setColumnCount(int(list.columns.size()));
        table_->setHorizontalHeaderLabels(list.columns);
        table_->setRowCount(int(list.rows.size()));
        for (int r = 0; r < list.rows.size(); ++r)
            for (int c = 0; c < list.rows[r].size() && c < list.columns.size(); ++c)
                table_->setItem(r, c, new QTableWidgetItem(list.rows[r][c]));   // plain text only
    }
    table_->resizeColumnsToContents();
    // Each call shows and raises the dialog, even if it is already open.
    show();
    raise();
}

int ListTableWindow::rowCount() const
{
    return table_->rowCount();
}

} // namespace qdx
