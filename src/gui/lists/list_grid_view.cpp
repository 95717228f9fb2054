/*
 * Shows a ListGrid as a table with its titles in the header, then the heading rows, then the data
 * rows. A data row's table row is its index plus headingRowCount(). showGrid rebuilds every cell
 * from its own copy of the grid. currentDataRow and activateRow subtract the heading count to get
 * back to data rows, and activateRow emits stockOffered only when the grid keeps a stock for that
 * row. Enter activates the current row and Esc emits closeRequested.
 */
#include "gui/lists/list_grid_view.h"

#include "core/lists/list_window_kind.h"

#include <QHeaderView>
#include <algorithm>
#include <QKeyEvent>

namespace qdx {

ListGridView::ListGridView(const QString& objectName, QWidget* parent) : QTableWidget(parent)
{
    setObjectName(objectName);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
    setToolTip(listGridHint());
    setWordWrap(false);
    // A double click on any cell activates the whole row.
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { activateRow(row); });
}

void ListGridView::showGrid(const ListGrid& grid, bool keepSelection)
{
    // The selection is read before grid_ is replaced, while currentDataRow still subtracts the old
    // heading count.
    const int selected = keepSelection ? currentDataRow() : -1;
    grid_ = grid;
    // Updates stay off while every item is replaced, so the table repaints once.
    setUpdatesEnabled(false);
    clearContents();
    setColumnCount(static_cast<int>(grid_.titles.size()));
    setHorizontalHeaderLabels(grid_.titles);
    const int headings = headingRowCount();
    setRowCount(headings + static_cast<int>(grid_.rows.size()));
    const int rowHeight = fontMetrics().height() + 3;
    verticalHeader()->setDefaultSectionSize(rowHeight);
    const auto place = [this](int row, const QStringList& cells, bool heading) {
        // Cells beyond the column count are dropped.
        for (int c = 0; c < cells.size() && c < columnCount(); ++c) {
            // Server texts are plain text in a cell; never markup.
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns from firstFigureColumn on are right-aligned.
            if (c >= grid_.firstFigureColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (heading) {
                // ItemIsEnabled alone makes a heading cell impossible to select.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            setItem(row, c, item);
        }
    };
    for (int h = 0; h < headings; ++h)
        place(h, grid_.headingRows[h], true);
    for (int r = 0; r < grid_.rows.size(); ++r)
        place(headings + r, grid_.rows[r], false);
    // The kept data row is selected again only if it still exists. For example, with 2 heading
    // rows, data row 3 becomes table row 5.
    if (selected >= 0 && selected < grid_.rows.size())
        selectRow(headings + selected);
    setUpdatesEnabled(true);
}

int ListGridView::currentDataRow() const
{
    const int row = currentRow() - headingRowCount();
    // For example, with 2 heading rows, table row 1 gives -1 and table row 4 gives 2. No current
    // row also gives -1.
    return currentRow() < 0 || row < 0 ? -1 : row;
}

int ListGridView::fitColumns()
{
    int sum = 0;
    const QFontMetrics metrics = horizontalHeader()->fontMetrics();
    for (int c = 0; c < columnCount(); ++c) {
        const QString title = c < grid_.titles.size() ? grid_.titles[c] : QString();
        // At least the title's width + 5, wider where the rows need it.
        resizeColumnToContents(c);
        // The width is the largest of the title width + 5, the contents width that
        // resizeColumnToContents just set, and 24 px. The sum goes to ListToolWindow::fitWidthTo.
        const int width = std::max({metrics.horizontalAdvance(title) + 5, columnWidth(c), 24});
        setColumnWidth(c, width);
        sum += width;
    }
    return sum;
}

void ListGridView::activateRow(int tableRow)
{
    // A row past the kept stocks (or a heading) offers nothing.
    if (const std::optional<STOCK_NAME> stock = grid_.keptAt(tableRow - headingRowCount()))
        Q_EMIT stockOffered(*stock);
}

void ListGridView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter are consumed even with no current row; they never reach QTableWidget.
        if (currentRow() >= 0)
            activateRow(currentRow());
        return;
    case Qt::Key_Escape:
        Q_EMIT closeRequested();
        return;
    default:
        QTableWidget::keyPressEvent(event);
    }
}

} // namespace qdx
