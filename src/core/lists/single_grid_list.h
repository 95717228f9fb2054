#pragma once
// The content of a single-grid list window: the reference buy or sell list,
// a gain ranking or the condition search results, with the stocks its rows
// keep and its caption.
#include "core/config/region.h"
#include "core/lists/list_grid.h"
#include "core/lists/list_window_kind.h"

#include <QByteArrayView>
#include <QString>

namespace qdx {

class StockTable;

struct SingleGridContent {
    QString title;
    bool counted = false;
    ListGrid grid;

    // The title, with "[共有 n ]" for the counted lists.
    QString caption() const;
};

// At most the stock table's record count stocks are kept. The buy/sell and
// gain lists show and keep every record (a code the table lacks keeps its
// listed code and name); the condition search lists only the codes the table
// knows, each with its stock's state text.
SingleGridContent buildSingleGridList(SingleGridList list, QByteArrayView payload, const StockTable& table,
                                      Region region);

} // namespace qdx
