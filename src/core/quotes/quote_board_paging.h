#pragma once
// The automatic paging of a quote board in display-board mode. A timer of
// the window (every QD= seconds) calls step(): one step shows the right part
// of the grid (current column 8), the next brings column 1 back and turns a
// page; a step that finds the selection on the last row asks for the next
// stock list instead. The title above the board reads "<list>  page/pages".
#include <QString>

namespace qdx {

enum class QuoteBoardPagingAction {
    ShowRightColumns,   // current column 8
    NextPage,           // current column 1, then a page down
    NextList,           // the last row was on show: the window's next list
};

class QuoteBoardPaging {
public:
    static constexpr int kRightColumn = 8;

    // A new list starts on its first page with column 1 current.
    void restart();
    // The next action, given the selected row and the row count.
    QuoteBoardPagingAction step(int selectedRow, int rowCount);
    int page() const { return page_; }
    // The grid's current column: 1 or 8.
    int currentColumn() const { return column_; }

private:
    int page_ = 1;
    int column_ = 1;
};

// Pages of a list: (visible + rows − 2) ÷ (visible − 1), a page keeping one
// row of the one before; 1 when fewer than two rows are visible.
int quoteBoardPageCount(int visibleRows, int rowCount);

// "%s  %2d/%2d": the list's title, the page and the page count.
QString quoteBoardPagingTitle(const QString& title, int page, int pages);

} // namespace qdx
