#pragma once
// The content of a two-grid list window built from its list's payload: the
// upper grid holds the strong or positive entries, the lower grid the weak or
// negative ones. Every record goes to exactly one grid and appends a row, so
// a grid's data row i always keeps entry i.
#include "core/config/region.h"
#include "core/lists/list_grid.h"
#include "core/lists/list_window_kind.h"

#include <QByteArrayView>
#include <QString>

namespace qdx {

class StockTable;

struct TwoGridContent {
    QString title;
    ListGrid upper;
    ListGrid lower;
    // Lists from the selected stocks on carry their kept counts in the caption
    // and hide a grid that keeps nothing; the energy lists do neither.
    bool counted = true;

    // The title, or "title ( upper , lower )" with the kept counts.
    QString caption() const;
    bool upperShown() const;
    bool lowerShown() const;
};

// Builds the window's content from the last payload of its list (for
// UserPick, the last user pick list; for the selected stocks, the payload of
// the window's header). Each grid keeps at most the stock table's record
// count + 2 stocks; an empty table keeps none. State, value and user pick
// lists skip codes the table does not know; the energy lists show and keep
// every record.
TwoGridContent buildTwoGridList(TwoGridList list, QByteArrayView payload, const StockTable& table,
                                Region region);

} // namespace qdx
