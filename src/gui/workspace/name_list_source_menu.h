#pragma once
// The menu of list sources on the stock name list's button: the watch
// lists, all instruments, the server's rankings and pick lists, the last
// condition search and the market and class filters of the stock table.
// Each item builds its list when chosen, from the data the session holds
// then.
#include "core/config/region.h"
#include "core/link/server_config.h"
#include "core/namelist/list_sources.h"

#include <QByteArray>
#include <functional>

class QMenu;

namespace qdx {

class StockNameListPanel;
class StockTable;
class WatchLists;

struct NameListData {
    Region region = Region::China;
    const StockTable* table = nullptr;
    const WatchLists* watchLists = nullptr;
    // The last payload backing a ranking source (empty when none arrived).
    std::function<QByteArray(RankingSource)> payload;
    // The server's industry groups and classes, for the China class menus.
    std::function<ClassLists()> classLists;
};

// The panel takes the menu.
void installNameListMenu(StockNameListPanel& panel, NameListData data);

// Runs a two-digit shortcut code's list on the panel; false for a code
// that names no list.
bool runShortcutList(StockNameListPanel& panel, const NameListData& data, QByteArrayView code);

// The foreign list of a sub-class (0 foreign exchange, 1 foreign indices,
// 2 precious metals) under its menu caption; false for another number.
bool runForeignList(StockNameListPanel& panel, const NameListData& data, int subClass);

} // namespace qdx
