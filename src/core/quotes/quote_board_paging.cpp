/*
 * Runs a two-phase cycle, one phase per timer call. The first phase shows the right-hand columns.
 * The second returns to column 1 and either turns a page or, at the end of the list, asks for the
 * next list.
 */
#include "core/quotes/quote_board_paging.h"

namespace qdx {

void QuoteBoardPaging::restart()
{
    page_ = 1;
    column_ = 1;
}

QuoteBoardPagingAction QuoteBoardPaging::step(int selectedRow, int rowCount)
{
    if (column_ != kRightColumn) {
        column_ = kRightColumn;
        return QuoteBoardPagingAction::ShowRightColumns;
    }
    column_ = 1;
    // An empty list also asks for the next list, and the page resets to 1.
    if (rowCount <= 0 || selectedRow >= rowCount - 1) {
        page_ = 1;
        return QuoteBoardPagingAction::NextList;
    }
    ++page_;
    return QuoteBoardPagingAction::NextPage;
}

int quoteBoardPageCount(int visibleRows, int rowCount)
{
    if (visibleRows < 2)
        return 1;
    // With 10 visible rows and 25 stocks: (10 + 25 − 2) / 9 = 33 / 9 = 3 pages.
    return (visibleRows + rowCount - 2) / (visibleRows - 1);
}

QString quoteBoardPagingTitle(const QString& title, int page, int pages)
{
    return QStringLiteral("%1  %2/%3")
        .arg(title)
        .arg(page, 2, 10, QLatin1Char(' '))
        .arg(pages, 2, 10, QLatin1Char(' '));
}

} // namespace qdx
