#pragma once
// The menu of list sources on the stock name list's button: the watch
// lists, all instruments, the server's rankings and pick lists, the last
// condition search and the market and class filters of the stock table.
// Each item builds its list when chosen, from the data the session holds
// then.
#include "core/config/region.h"
#include "core/link/server_config.h"
#include "core/namelist/futures_menu_model.h"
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
    // The stock table and the server's exchange and spot-market lists, for
    // the futures and spot menu; without it the menu uses the table alone.
    std::function<FuturesMenuSources()> futuresSources;
    // Opens the common stock list window; without it the item is disabled.
    std::function<void()> showCommonLists;
    // Shows the futures synthesis window of a contract code ("0000" the
    // synthesis table); Taiwan only, without it the menu is not offered.
    std::function<void(const QByteArray& code)> showFuturesSynthesis;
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
