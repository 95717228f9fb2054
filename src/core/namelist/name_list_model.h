#pragma once
// The stock name list of one workspace window: the window's working set of
// instruments, replaced whole when a list is chosen, with one quote record
// per row, the selection, the rows on screen and list-quote mode. In
// list-quote mode the server is asked for the per-row quotes of exactly the
// visible rows; the request is sent again only when those rows change (or
// when asked to), so scrolling costs one request and redrawing none.
#include "core/config/region.h"
#include "core/namelist/name_list_row.h"
#include "core/namelist/row_quote_reply.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace qdx {

class StockTable;

// The visible-row text ("kind,rawCode;" per row) never grows past this, so
// the window's tag and the text always fit one binary request; it ends on a
// whole row.
inline constexpr qsizetype kMaxVisibleRowText = 59'960;

class NameListModel {
public:
    explicit NameListModel(Region region = Region::China) : region_(region) {}

    Region region() const { return region_; }

    // A new list replaces the old one: the quotes are reset, the selection
    // goes to the first row and the view to the top. refreshOnly (the same
    // list with fresher records) keeps quotes, selection and scroll.
    void setList(std::vector<STOCK_NAME> stocks, bool refreshOnly = false);
    int count() const { return int(stocks_.size()); }
    const std::vector<STOCK_NAME>& stocks() const { return stocks_; }
    const STOCK_NAME& stock(int row) const { return stocks_.at(std::size_t(row)); }
    const ROW_QUOTE& quote(int row) const { return quotes_.at(std::size_t(row)); }
    // The row text without its state letter, and the letter.
    QString rowText(int row) const { return texts_.at(std::size_t(row)); }
    char letter(int row) const { return stateLetter(stock(row).signalState); }

    // The selected row, -1 for an empty list.
    int selected() const { return selected_; }
    // Selects a row of the list (clamped); false for an empty list.
    bool select(int row);
    // Page Up / Page Down: moves the selection by delta rows within the list
    // and returns the newly selected stock; nothing for an empty list or
    // when the selection is already at that end.
    std::optional<STOCK_NAME> step(int delta);

    // The rows on screen: the first one and how many fit the widget. The
    // count is cut to the rows the list has, so a tall widget over a short
    // list never reaches past its end.
    void setViewport(int topRow, int rowsThatFit);
    int topRow() const { return top_; }
    int visibleRows() const;

    // List-quote mode. Switching it off returns an empty request text (the
    // server stops sending per-row quotes); switching it on returns the
    // visible rows' text when there is one.
    bool quoteMode() const { return quoteMode_; }
    std::optional<QByteArray> setQuoteMode(bool on);

    // The visible-row check: compares the visible rows with those last
    // seen and, in list-quote mode, returns the request text when they
    // changed or force is set and the text is not empty.
    std::optional<QByteArray> checkVisibleRows(bool force);

    // A per-row quote reply; returns what it did (rows updated in order).
    RowQuoteResult applyQuotes(QByteArrayView text);

    // Replaces each record whose name is short by the stock table's record
    // of the same code, keeping the list's own name; the list stays.
    void refreshFromTable(const StockTable& table);

private:
    QByteArray visibleRowText() const;
    void rebuildTexts();

    Region region_;
    std::vector<STOCK_NAME> stocks_;
    std::vector<ROW_QUOTE> quotes_;
    std::vector<QString> texts_;
    std::vector<STOCK_NAME> seen_;   // the visible rows at the last check
    int selected_ = -1;
    int top_ = 0;
    int fit_ = 0;
    bool quoteMode_ = false;
};

} // namespace qdx
