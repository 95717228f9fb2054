/*
 * Holds one workspace list and keeps four parallel pieces of state in step with it: the stock
 * records, one quote record per row, the rendered row texts, and a snapshot of the rows last seen
 * on screen. setList and refreshFromTable replace or update the records, and both end by
 * rebuilding the texts. select, step and setViewport move the selection and the top row within the
 * list's bounds. checkVisibleRows compares the on-screen rows with the snapshot, and in quote mode
 * builds the request text for those rows. applyQuotes then writes the server's reply into the
 * quote records.
 */
#include "core/namelist/name_list_model.h"

#include "core/market/stock_table.h"

#include <algorithm>

namespace qdx {

void NameListModel::setList(std::vector<STOCK_NAME> stocks, bool refreshOnly)
{
    // The size is compared before the move, because stocks_ is replaced on the next line. A
    // refresh whose length differs still resets quotes_, so there is always one quote record per
    // row, which applyRowQuotes requires.
    const bool sameSize = stocks.size() == stocks_.size();
    stocks_ = std::move(stocks);
    if (!refreshOnly || !sameSize) {
        quotes_.assign(stocks_.size(), ROW_QUOTE{});
        selected_ = stocks_.empty() ? -1 : 0;
        top_ = 0;
    }
    // The texts are rebuilt on a refresh too, since names or codes may have changed while the
    // selection and scroll stay.
    rebuildTexts();
}

void NameListModel::rebuildTexts()
{
    texts_.clear();
    texts_.reserve(stocks_.size());
    for (const STOCK_NAME& stock : stocks_)
        texts_.push_back(nameListRowText(stock, region_));
}

bool NameListModel::select(int row)
{
    if (stocks_.empty())
        return false;
    // For example, with 5 rows, row 9 selects 4 and row -3 selects 0.
    selected_ = std::clamp(row, 0, count() - 1);
    return true;
}

std::optional<STOCK_NAME> NameListModel::step(int delta)
{
    if (stocks_.empty() || delta == 0)
        return std::nullopt;
    // For example, selected 3 and delta 10 in a 5-row list gives target 4. A second step from 4
    // gives 4 again, so nothing is returned.
    const int target = std::clamp(selected_ + delta, 0, count() - 1);
    if (target == selected_)
        return std::nullopt;
    selected_ = target;
    // Keep the selected row on screen.
    const int fit = std::max(fit_, 1);
    if (selected_ < top_)
        top_ = selected_;
    else if (selected_ >= top_ + fit)
        top_ = selected_ - fit + 1;
    return stocks_[std::size_t(selected_)];
}

void NameListModel::setViewport(int topRow, int rowsThatFit)
{
    // The upper bound is never below 0, so std::clamp gets a valid range for an empty list, and
    // top stays 0.
    top_ = std::clamp(topRow, 0, std::max(count() - 1, 0));
    fit_ = std::max(rowsThatFit, 0);
}

int NameListModel::visibleRows() const
{
    // For example, 20 rows, top 15 and fit 10 give 5 visible rows. A top past the end gives 0.
    return std::clamp(count() - top_, 0, fit_);
}

QByteArray NameListModel::visibleRowText() const
{
    QByteArray text;
    const int end = top_ + visibleRows();
    for (int row = top_; row < end; ++row) {
        const STOCK_NAME& stock = stocks_[std::size_t(row)];
        // Rows of kind 0, or with a raw code of two bytes or fewer, are left out of the request.
        if (stock.kind == 0 || stock.rawCodeBytes().size() <= 2)
            continue;
        const QByteArray item = QByteArray::number(stock.kind) + ',' + stock.rawCodeBytes().toByteArray() + ';';
        // The loop stops at the first row that would overflow the limit, so the text always ends
        // on a whole "kind,rawCode;" item.
        if (text.size() + item.size() > kMaxVisibleRowText)
            break;
        text += item;
    }
    return text;
}

std::optional<QByteArray> NameListModel::checkVisibleRows(bool force)
{
    const int rows = visibleRows();
    // The snapshot is kept up to date even when quote mode is off, so later checks compare against
    // what was actually shown.
    bool changed = int(seen_.size()) != rows;
    if (!changed) {
        for (int i = 0; i < rows && !changed; ++i)
            changed = !(seen_[std::size_t(i)] == stocks_[std::size_t(top_ + i)]);
    }
    if (changed)
        seen_.assign(stocks_.begin() + top_, stocks_.begin() + top_ + rows);
    if (!quoteMode_ || !(changed || force))
        return std::nullopt;
    QByteArray text = visibleRowText();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QByteArray> NameListModel::setQuoteMode(bool on)
{
    if (on == quoteMode_)
        return std::nullopt;
    quoteMode_ = on;
    // Switching off returns an empty text rather than nothing, so the caller still sends a
    // request.
    if (!on)
        return QByteArray();
    return checkVisibleRows(true);
}

RowQuoteResult NameListModel::applyQuotes(QByteArrayView text)
{
    return applyRowQuotes(text, stocks_, quotes_);
}

void NameListModel::refreshFromTable(const StockTable& table)
{
    for (STOCK_NAME& stock : stocks_) {
        // Records whose name is 16 bytes or longer are kept as they are.
        if (stock.nameBytes().size() >= 16)
            continue;
        const STOCK_NAME* fresh = table.FindStockByExactCode(stock.codeBytes());
        if (!fresh)
            continue;
        // The list's name is copied out first, because the assignment below overwrites the whole
        // record.
        const QByteArray ownName = stock.nameBytes().toByteArray();
        stock = *fresh;
        stock.setName(ownName);
    }
    rebuildTexts();
}

} // namespace qdx
