#pragma once
// Shared pieces of the list windows' rows: how a stock's code and name are
// shown, how a record the stock table may not know is kept, and how a row is
// added so that row i always keeps entry i.
#include "core/config/region.h"
#include "core/lists/list_grid.h"
#include "core/market/stock_name.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace qdx {

class StockTable;

// The code and name cells of a table record: in the China region the code
// carries its market label instead of the prefix byte; the name is trimmed.
QStringList stockCodeAndName(const STOCK_NAME& stock, Region region);

// A list field (bytes of the region's code page) as cell text.
QString listCellText(QByteArrayView bytes, Region region);

// A record kept as the list named it: its code (left empty when it cannot
// be a stock code) and the given name text.
STOCK_NAME keptAsListed(QByteArrayView code, const QString& name, Region region);

// The same record with a name text of its own (the kept name of some lists
// ends in a mark).
STOCK_NAME withName(STOCK_NAME stock, const QString& name, Region region);

// Appends a data row; its stock is kept while the grid keeps fewer than
// capacity stocks. Rows past kMaxListGridRows are dropped.
void addListRow(ListGrid& grid, QStringList cells, const STOCK_NAME& stock, int capacity);

} // namespace qdx
