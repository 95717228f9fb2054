#pragma once
// C_QUOTE: the quote board of a workspace window, without any drawing. It
// holds one QUOTE_ROW per stock of the window's list, knows which rows are
// on screen, builds the code list the window asks the server about, takes
// the snapshot and tagged-update replies for those rows, and fades the
// flash of changed cells on its own 60 ms refresh tick (never when a cell is
// painted, so the fade runs at the same speed however often Qt repaints).
#include "core/config/clock.h"
#include "core/quotes/quote_cell.h"
#include "core/quotes/quote_fields.h"
#include "core/quotes/quote_row.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace qdx {

class StockTable;

// What a reply did to the board: records applied to a visible row, records
// that named no visible row, and records refused as malformed.
struct QuoteApplyResult {
    int applied = 0;
    int skipped = 0;
    int malformed = 0;
    friend bool operator==(const QuoteApplyResult&, const QuoteApplyResult&) = default;
};

inline constexpr int kQuoteMaxVisibleRows = 31;
// The code list travels in a request whose text has a one-byte length.
inline constexpr qsizetype kQuoteMaxCodeListBytes = 255;
inline constexpr qint64 kQuoteRefreshMs = 60;
inline constexpr int kQuoteFlashStep = 2;

class C_QUOTE {
public:
    explicit C_QUOTE(const Clock& clock = SystemClock::instance());

    // Replaces every row by a zeroed row per record, shows the list from its
    // top and selects its first row.
    void SetRows(std::span<const STOCK_NAME> stocks);
    // Rows loaded from a cache file, shown as they were saved.
    void restoreRows(std::vector<QUOTE_ROW> rows);
    int rowCount() const { return int(rows_.size()); }
    const QUOTE_ROW& row(int index) const { return rows_[std::size_t(index)]; }
    const std::vector<QUOTE_ROW>& rows() const { return rows_; }
    // Header row plus one per stock; two for an empty list.
    int gridRowCount() const { return rows_.empty() ? 2 : rowCount() + 1; }

    // The body's height in pixels and the height of one row: how many rows
    // fit (a partly shown last row counts), at most 31. More rows than before
    // raises the grown-rows flag.
    void setViewport(int bodyHeight, int rowHeight);
    int visibleRows() const { return visibleRows_; }
    int firstVisible() const { return first_; }
    // The first row on screen; true when it moved (the window then asks for
    // the new visible codes).
    bool SetFirstVisible(int first);
    bool isVisible(int index) const { return index >= first_ && index < first_ + visibleRows_ && index < rowCount(); }

    // Codes of the visible rows, each followed by ';', stopping before the
    // list would pass 255 bytes.
    const QByteArray& VisibleCodes() const { return visibleCodes_; }
    bool rowsGrew() const { return grown_; }
    void clearRowsGrew() { grown_ = false; }

    // The reply texts (the update without its leading sub-kind byte).
    QuoteApplyResult ApplySnapshot(QByteArrayView text);
    QuoteApplyResult ApplyUpdate(QByteArrayView text);

    // The pulse's step: at most once per 60 ms, lowers the flash counters of
    // the visible rows by 2. True when the board should be painted again
    // (values changed since the last paint, or a cell is still fading).
    bool PeriodicRefresh();
    // Something changed that the next tick must paint.
    bool needsPaint() const { return dirty_; }

    // Which field each column shows; the map is shared by every board.
    const QuoteColumnMap& columnMap() const { return map_; }
    void setColumnMap(const QuoteColumnMap& map);
    QuoteTextOptions textOptions() const { return options_; }
    void setRegion(Region region);
    bool percentView() const { return options_.percentView; }
    void setPercentView(bool on);
    // Display-board mode: a wall display that pages by itself. Rises are
    // fuchsia and falls aqua, and no row is shown as selected.
    bool displayBoard() const { return options_.displayBoard; }
    void setDisplayBoard(bool on);

    // Header text of a column: the caption of its field, except column 0,
    // which names the selected row's code (not in display-board mode).
    QString headerText(int column) const;
    // The cell in a column of row index (0 for the first stock).
    QuoteCell cell(int index, int column) const;

    // The selected row (ShowSelected): -1 with no rows.
    int selectedRow() const { return rows_.empty() ? -1 : selected_; }
    void selectRow(int index);
    // "目前選取商品代號為 %s" for the selected row; empty with no rows and
    // in display-board mode.
    QString selectionHint() const;
    // The selected row's record as the stock table holds it now.
    std::optional<STOCK_NAME> SelectedStock(const StockTable& table) const;

    // Lookups of the parsers; only visible rows are ever returned.
    QUOTE_ROW* visibleRowByCode(QByteArrayView code);
    QUOTE_ROW* visibleRowByKindRawCode(int kind, QByteArrayView rawCode);

    // Rebuilds the visible code list and marks the board for painting.
    void RefreshVisible();

private:
    const Clock& clock_;
    std::vector<QUOTE_ROW> rows_;
    int first_ = 0;
    int visibleRows_ = 0;
    int selected_ = 0;
    QByteArray visibleCodes_;
    bool grown_ = false;
    bool dirty_ = true;
    qint64 lastRefreshMs_ = 0;
    bool refreshed_ = false;
    QuoteColumnMap map_;
    QuoteTextOptions options_;
};

} // namespace qdx
