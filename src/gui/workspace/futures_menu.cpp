/*
 * Builds a Qt menu tree from the core's futures menu items and rebuilds it each time the menu is
 * about to open. installFuturesMenu hooks aboutToShow and asks sources() for the data. If the
 * table is missing or not loaded it shows one disabled line; otherwise it calls fillFuturesMenu,
 * which empties the menu, makes each top item a submenu and hands its children to the recursive
 * addItems. Each leaf's lambda holds its own stocks and caption and passes them to the panel's
 * chooseList.
 */
#include "gui/workspace/futures_menu.h"

#include "core/namelist/list_sources.h"
#include "core/market/stock_table.h"
#include "gui/workspace/stock_name_list_panel.h"

#include <QAction>
#include <QMenu>

namespace qdx {

namespace {

// Qt takes a single '&' as a mnemonic marker. Doubling it makes "A&B" show as written instead of
// underlining B.
QString menuText(const QString& caption)
{
    QString text = caption;
    return text.replace(u'&', QStringLiteral("&&"));
}

// Works depth first. An item with children becomes a submenu owned by menu and is filled in turn,
// and any other item becomes an action. Both kinds carry the item's tag as data.
void addItems(QMenu& menu, const std::vector<FuturesMenuItem>& items, const FuturesLeafChosen& choose)
{
    for (const FuturesMenuItem& item : items) {
        if (!item.isLeaf()) {
            auto* sub = new QMenu(menuText(item.caption), &menu);
            sub->menuAction()->setData(item.tag);
            menu.addMenu(sub);
            addItems(*sub, item.children, choose);
            continue;
        }
        QAction* action = menu.addAction(menuText(item.caption));
        action->setData(item.tag);
        // stocks, caption and choose are captured by value, so the slot does not depend on items
        // after this call. The menu is the context object, so deleting the menu ends the
        // connection.
        QObject::connect(action, &QAction::triggered, &menu,
                         [choose, stocks = item.stocks, caption = item.caption] { choose(stocks, caption); });
    }
}

} // namespace

void fillFuturesMenu(QMenu& menu, const std::vector<FuturesMenuItem>& items, const FuturesLeafChosen& choose)
{
    menu.clear();
    // clear() removes actions, but submenus made with this menu as parent stay its children.
    // Deleting the direct QMenu children drops the previous build's submenus along with their leaf
    // lambdas.
    qDeleteAll(menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    // Separators go only between top items, never before the first.
    bool first = true;
    for (const FuturesMenuItem& top : items) {
        if (!first)
            menu.addSeparator();
        first = false;
        auto* sub = new QMenu(menuText(top.caption), &menu);
        sub->menuAction()->setData(top.tag);
        menu.addMenu(sub);
        // A top item without children gets one disabled message line instead of an empty submenu.
        if (top.children.empty())
            sub->addAction(noListDataMessage())->setEnabled(false);
        else
            addItems(*sub, top.children, choose);
    }
}

void installFuturesMenu(QMenu& menu, StockNameListPanel& panel, std::function<FuturesMenuSources()> sources)
{
    StockNameListPanel* target = &panel;
    QMenu* filled = &menu;
    QObject::connect(&menu, &QMenu::aboutToShow, &panel, [filled, target, sources] {
        // An empty sources function gives default sources, which then take the not-loaded branch
        // when their table is null.
        const FuturesMenuSources from = sources ? sources() : FuturesMenuSources{};
        if (!from.table || !from.table->isLoaded()) {
            filled->clear();
            // The same cleanup as fillFuturesMenu, so an earlier build's submenus do not stay
            // behind the message.
            qDeleteAll(filled->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
            filled->addAction(tableNotLoadedMessage())->setEnabled(false);
            return;
        }
        fillFuturesMenu(*filled, buildFuturesMenu(from),
                        [target](const std::vector<STOCK_NAME>& stocks, const QString& caption) {
                            target->chooseList(NameListChoice{stocks, noListDataMessage()}, caption);
                        });
    });
}

} // namespace qdx
