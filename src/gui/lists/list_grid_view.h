#pragma once
// A grid of a list window: column titles in the header, heading rows that
// cannot be chosen, then the data rows. A double click or Enter on a data row
// that keeps a stock offers that stock; Esc asks the window to close.
#include "core/lists/list_grid.h"

#include <QTableWidget>

namespace qdx {

class ListGridView final : public QTableWidget {
    Q_OBJECT
public:
    ListGridView(const QString& objectName, QWidget* parent = nullptr);

    // Replaces the rows; the selected data row stays selected when it still
    // exists and keepSelection is set.
    void showGrid(const ListGrid& grid, bool keepSelection = false);
    const ListGrid& grid() const { return grid_; }
    int headingRowCount() const { return static_cast<int>(grid_.headingRows.size()); }
    // The data row of the current table row, -1 for none or a heading row.
    int currentDataRow() const;

    // Each column as wide as its title's text + 5 pixels, or its widest
    // cell; the sum.
    int fitColumns();
    // Offers the stock of a table row (what a double click does).
    void activateRow(int tableRow);

Q_SIGNALS:
    void stockOffered(const qdx::STOCK_NAME& stock);
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ListGrid grid_;
};

} // namespace qdx
