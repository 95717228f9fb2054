/*
 * Keeps the quote board's rows, scroll window, selection and display options, and turns them into
 * cell contents and the request code list. Each setter that changes what is shown sets dirty_.
 * PeriodicRefresh, driven by the clock, consumes that flag and fades the flash counters, so
 * painting follows the tick rather than each setter. Every move of the first row or the viewport
 * goes through RefreshVisible, which rebuilds the code list from the same visible range that the
 * row lookups scan.
 */
#include "core/quotes/quote_board_model.h"

#include "core/market/stock_table.h"
#include "core/text/text_mode.h"

#include <algorithm>

namespace qdx {

C_QUOTE::C_QUOTE(const Clock& clock)
    : clock_(clock)
{
}

void C_QUOTE::SetRows(std::span<const STOCK_NAME> stocks)
{
    std::vector<QUOTE_ROW> rows(stocks.size());
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        rows[i].stock = stocks[i];
        // Decimals outside 0..kQuoteMaxDecimals are clamped, so the formatters never get a
        // negative or oversized count.
        rows[i].decimals = std::clamp<int>(stocks[i].decimals, 0, kQuoteMaxDecimals);
    }
    restoreRows(std::move(rows));
}

void C_QUOTE::restoreRows(std::vector<QUOTE_ROW> rows)
{
    rows_ = std::move(rows);
    // Scroll and selection restart at the top, because the new list may be shorter and old indices
    // could point past its end.
    first_ = 0;
    selected_ = 0;
    RefreshVisible();
}

void C_QUOTE::setViewport(int bodyHeight, int rowHeight)
{
    int rows = 0;
    if (rowHeight > 0 && bodyHeight > 0)
        rows = (bodyHeight + rowHeight - 1) / rowHeight;
    rows = std::min(rows, kQuoteMaxVisibleRows);
    // Only growth raises the flag, and it stays raised until clearRowsGrew.
    if (rows > visibleRows_)
        grown_ = true;
    visibleRows_ = rows;
    RefreshVisible();
}

bool C_QUOTE::SetFirstVisible(int first)
{
    // An empty list clamps to 0. An unchanged value returns false without rebuilding the code
    // list.
    first = std::clamp(first, 0, std::max(rowCount() - 1, 0));
    if (first == first_)
        return false;
    first_ = first;
    RefreshVisible();
    return true;
}

void C_QUOTE::RefreshVisible()
{
    visibleCodes_.clear();
    // Each code costs its length plus one byte for ';'. With 8-byte codes, 28 fit in 252 bytes,
    // and a 29th would need 261.
    const int end = std::min(first_ + visibleRows_, rowCount());
    for (int i = first_; i < end; ++i) {
        const QByteArrayView code = rows_[std::size_t(i)].stock.codeBytes();
        // The list stops before it would overflow: the rows past it are
        // shown but not asked for.
        if (visibleCodes_.size() + code.size() + 1 > kQuoteMaxCodeListBytes)
            break;
        visibleCodes_.append(code);
        visibleCodes_.append(';');
    }
    dirty_ = true;
}

bool C_QUOTE::PeriodicRefresh()
{
    const qint64 now = clock_.nowMs();
    // The first call always runs; after that, at most one tick runs per kQuoteRefreshMs.
    if (refreshed_ && now - lastRefreshMs_ < kQuoteRefreshMs)
        return false;
    refreshed_ = true;
    lastRefreshMs_ = now;
    bool fading = false;
    const int end = std::min(first_ + visibleRows_, rowCount());
    for (int i = first_; i < end; ++i) {
        for (int32_t& counter : rows_[std::size_t(i)].flash) {
            if (counter > 0) {
                // A counter of 5 goes to 3, then 1, then 0 over three ticks. Reaching 0 still
                // counts as fading, so the cell is repainted at its final shade.
                counter = std::max(counter - kQuoteFlashStep, 0);
                fading = true;
            }
        }
    }
    const bool paint = dirty_ || fading;
    // The flag is consumed here, so each change is reported to one tick only.
    dirty_ = false;
    return paint;
}

void C_QUOTE::setColumnMap(const QuoteColumnMap& map)
{
    map_ = map;
    dirty_ = true;
}

void C_QUOTE::setRegion(Region region)
{
    options_.region = region;
    dirty_ = true;
}

void C_QUOTE::setPercentView(bool on)
{
    options_.percentView = on;
    dirty_ = true;
}

void C_QUOTE::setDisplayBoard(bool on)
{
    options_.displayBoard = on;
    dirty_ = true;
}

QString C_QUOTE::headerText(int column) const
{
    // selected_ is always in range while rows_ is non-empty, because restoreRows resets it and
    // selectRow clamps it.
    if (column == 0 && !rows_.empty() && !options_.displayBoard)
        return QLatin1Char(' ') + QString::fromLatin1(rows_[std::size_t(selected_)].stock.rawCodeBytes());
    return quoteCaption(map_.field(column));
}

QuoteCell C_QUOTE::cell(int index, int column) const
{
    if (index < 0 || index >= rowCount())
        return {};
    // Grid rows count from 1 for the first stock, which decides the odd/even banding.
    return quoteCell(rows_[std::size_t(index)], map_.field(column), index + 1, options_);
}

void C_QUOTE::selectRow(int index)
{
    if (rows_.empty())
        return;
    // Clamped, so an index past the end selects the last row.
    selected_ = std::clamp(index, 0, rowCount() - 1);
    dirty_ = true;
}

QString C_QUOTE::selectionHint() const
{
    if (rows_.empty() || options_.displayBoard)
        return {};
    return textFor("目前選取商品代號為 %1", "目前选取商品代号为 %1")
        .arg(QString::fromLatin1(rows_[std::size_t(selected_)].stock.rawCodeBytes()));
}

std::optional<STOCK_NAME> C_QUOTE::SelectedStock(const StockTable& table) const
{
    if (rows_.empty())
        return std::nullopt;
    const STOCK_NAME& stock = rows_[std::size_t(selected_)].stock;
    // Looked up again so the caller gets the table's current record, or nothing if the table no
    // longer holds it.
    if (const STOCK_NAME* found = table.FindStockByKindCode(stock.kind, stock.rawCodeBytes()))
        return *found;
    return std::nullopt;
}

QUOTE_ROW* C_QUOTE::visibleRowByCode(QByteArrayView code)
{
    const int end = std::min(first_ + visibleRows_, rowCount());
    // A linear scan of the visible range only; the first row with that code wins.
    for (int i = first_; i < end; ++i)
        if (rows_[std::size_t(i)].stock.codeBytes() == code)
            return &rows_[std::size_t(i)];
    return nullptr;
}

QUOTE_ROW* C_QUOTE::visibleRowByKindRawCode(int kind, QByteArrayView rawCode)
{
    const int end = std::min(first_ + visibleRows_, rowCount());
    for (int i = first_; i < end; ++i) {
        QUOTE_ROW& row = rows_[std::size_t(i)];
        if (row.stock.kind == kind && row.stock.rawCodeBytes() == rawCode)
            return &row;
    }
    return nullptr;
}

} // namespace qdx
