#pragma once
// One grid of a ranking or pick list window: column titles, optional heading
// rows under the titles, data rows and the stocks the rows keep. Data row i
// keeps kept[i]; rows past the kept count (more rows than the stock table
// has records) are shown but keep nothing, so activating them does nothing.
#include "core/market/stock_name.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

namespace qdx {

struct ListGrid {
    QStringList titles;
    // Fixed rows below the titles (the recent-day energy list's heading).
    QList<QStringList> headingRows;
    QList<QStringList> rows;
    std::vector<STOCK_NAME> kept;
    // Columns from this one on hold figures and are right-aligned.
    int firstFigureColumn = 2;

    int keptCount() const { return static_cast<int>(kept.size()); }
    // The stock data row dataRow keeps; nothing for a row that keeps none.
    std::optional<STOCK_NAME> keptAt(int dataRow) const
    {
        if (dataRow < 0 || dataRow >= keptCount())
            return std::nullopt;
        return kept[static_cast<std::size_t>(dataRow)];
    }
};

// At most this many rows are shown in one grid, whatever the server sends.
inline constexpr int kMaxListGridRows = 50'000;

} // namespace qdx
