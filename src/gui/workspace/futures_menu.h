#pragma once
// The futures and spot drop-down menu (PopupMenuAllFutures) of a workspace
// window, filled from the menu tree of the core. Each leaf carries its own
// copy of its records; rebuilding drops every item and list of the previous
// build.
#include "core/namelist/futures_menu_model.h"

#include <functional>
#include <vector>

class QMenu;

namespace qdx {

class StockNameListPanel;

using FuturesLeafChosen = std::function<void(const std::vector<STOCK_NAME>& stocks, const QString& caption)>;

// Empties menu (its submenus included) and fills it with items: the top
// items as submenus with separators between them, '&' in captions shown as
// itself. An item without children of its own under the top is a leaf.
void fillFuturesMenu(QMenu& menu, const std::vector<FuturesMenuItem>& items, const FuturesLeafChosen& choose);

// Rebuilds menu from sources() each time it is about to show; a leaf fills
// the panel's list (and with it the quote board). For any button or menu
// that offers the futures lists.
void installFuturesMenu(QMenu& menu, StockNameListPanel& panel, std::function<FuturesMenuSources()> sources);

} // namespace qdx
