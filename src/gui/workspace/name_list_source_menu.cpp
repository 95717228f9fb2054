/*
 * Builds the stock name list panel's menu of list sources and runs the same lists from shortcut
 * codes. Each item's handler first checks through tableReady that the stock table is loaded, which
 * otherwise shows the panel's notice, then builds its list from the table, the watch lists or a
 * ranking payload and hands it with a caption to the panel's chooseList. Handlers hold copies of
 * NameListData, so the pointers and function objects in it are read when an item is chosen, not
 * when the menu is built. The watch group and China industry group submenus are emptied and
 * rebuilt each time they are about to show; every other item is fixed at install. runShortcutList
 * and runForeignList reuse the same choose helpers without the menu.
 */
#include "gui/workspace/name_list_source_menu.h"

#include "core/files/futures_tables.h"
#include "core/market/stock_kind.h"
#include "core/market/stock_table.h"
#include "core/market/watch_lists.h"
#include "core/namelist/class_menus.h"
#include "core/quotes/quote_board_list.h"
#include "core/text/text_mode.h"
#include "gui/workspace/futures_menu.h"
#include "gui/workspace/stock_name_list_panel.h"

#include <QMenu>

namespace qdx {

namespace {

// A China market item: the prefix character handed to stocksWithPrefix and the caption in both
// scripts, one of which textFor picks.
struct PrefixItem {
    char prefix;
    const char* traditional;
    const char* simplified;
};

// The items are added to the class menu in this order, the Shanghai group first, then the Shenzhen
// group.
constexpr PrefixItem kChinaMarkets[] = {
    {'0', "指數類-上証", "指数类-上证"}, {'1', "A 股類-上証", "A 股类-上证"}, {'2', "B 股類-上証", "B 股类-上证"},
    {'3', "基金類-上証", "基金类-上证"}, {'4', "債券類-上証", "债券类-上证"}, {'5', "轉債類-上証", "转债类-上证"},
    {'6', "回購類-上証", "回购类-上证"}, {'7', "其他類-上証", "其他类-上证"},
    {'P', "指數類-深証", "指数类-深证"}, {'Q', "A 股類-深証", "A 股类-深证"}, {'R', "B 股類-深証", "B 股类-深证"},
    {'S', "基金類-深証", "基金类-深证"}, {'T', "債券類-深証", "债券类-深证"}, {'U', "轉債類-深証", "转债类-深证"},
    {'V', "回購類-深証", "回购类-深证"}, {'W', "其他類-深証", "其他类-深证"},
};

// A fixed class menu item: kind and classNo are handed to stocksOfKindClass as they stand.
struct KindItem {
    int kind;
    int classNo;   // -1: every class
    const char* traditional;
    const char* simplified;
};

// runForeignList also reads this table: it looks up the caption of a foreign sub-class by
// kKindForeign and classNo.
constexpr KindItem kTaiwanKinds[] = {
    {160, -1, "台指期貨", "台指期货"},    {168, -1, "摩根期貨", "摩根期货"},
    {176, 0, "外匯", "外汇"},              {176, 1, "國外重要指數", "国外重要指数"},
    {176, 2, "貴金屬", "贵金属"},
};

// Every choose path goes through this gate, so a null or not yet loaded table is never
// dereferenced; on refusal the panel's notice signal carries the message and nothing is chosen.
bool tableReady(StockNameListPanel& panel, const NameListData& data)
{
    if (data.table && data.table->isLoaded())
        return true;
    Q_EMIT panel.notice(tableNotLoadedMessage());
    return false;
}

// Without a payload function the ranking is built from an empty payload, not skipped.
void chooseRanking(StockNameListPanel& panel, const NameListData& data, RankingSource source)
{
    if (!tableReady(panel, data))
        return;
    const QByteArray payload = data.payload ? data.payload(source) : QByteArray();
    panel.chooseList(rankingList(source, payload, *data.table, data.region), rankingCaption(source));
}

// A loaded table with null watch lists returns without any notice; only a table that is not ready
// raises one.
void chooseWatchList(StockNameListPanel& panel, const NameListData& data, int group, const QString& caption)
{
    if (!tableReady(panel, data) || !data.watchLists)
        return;
    panel.chooseList(watchList(*data.watchLists, group, *data.table), caption);
}

// Uses the same kKindForeign kind for every sub-class; only the class number and caption vary.
void chooseForeign(StockNameListPanel& panel, const NameListData& data, int subClass, const QString& caption)
{
    if (tableReady(panel, data))
        panel.chooseList(stocksOfKindClass(*data.table, kKindForeign, subClass, data.region), caption);
}

// Adds items (and their submenus) to menu; each leaf runs choose with its tag.
template <typename Choose>
void addClassItems(QMenu* menu, const std::vector<ClassMenuItem>& items, const Choose& choose)
{
    // Items with children become submenus, filled by recursion, and only leaves get actions. The
    // lambda copies choose, tag and caption so it stays valid after this call; the menu as context
    // drops the connection when the menu is destroyed.
    for (const ClassMenuItem& item : items) {
        if (!item.children.empty()) {
            addClassItems(menu->addMenu(item.caption), item.children, choose);
            continue;
        }
        QAction* action = menu->addAction(item.caption);
        QObject::connect(action, &QAction::triggered, menu, [choose, tag = item.tag, caption = item.caption] {
            choose(tag, caption);
        });
    }
}

} // namespace

// The menu is created without a parent and handed to the panel at the end. Handlers connect with
// the panel as context, so they are disconnected if the panel is destroyed before the menu.
void installNameListMenu(StockNameListPanel& panel, NameListData data)
{
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("PopupMenuNameListSource"));
    StockNameListPanel* target = &panel;

    auto* watch = menu->addMenu(textFor("自選股", "自选股"));
    watch->setObjectName(QStringLiteral("MenuUserStock"));
    // The group names may change while the window is open: build on show.
    QObject::connect(watch, &QMenu::aboutToShow, watch, [watch, target, data] {
        watch->clear();
        if (!data.watchLists)
            return;
        const auto choices = quoteBoardChoices(*data.watchLists, data.region);
        // The last entry of choices is never offered, and at most kWatchGroups groups are; for
        // example 5 choices with kWatchGroups 10 give items 0 to 3, named MenuItemUserStock1 to
        // MenuItemUserStock4, and index i goes to chooseWatchList as the group.
        for (std::size_t i = 0; i + 1 < choices.size() && int(i) < kWatchGroups; ++i) {
            const QString caption = choices[i].second;
            QAction* item = watch->addAction(caption);
            item->setObjectName(QStringLiteral("MenuItemUserStock%1").arg(i + 1));
            QObject::connect(item, &QAction::triggered, target, [target, data, i, caption] {
                chooseWatchList(*target, data, int(i), caption);
            });
        }
    });

    QAction* all = menu->addAction(textFor("全部商品", "全部商品"));
    all->setObjectName(QStringLiteral("ToolButtonAllStock"));
    // The list is built from the table at the moment of choosing, so instruments loaded later are
    // included.
    QObject::connect(all, &QAction::triggered, target, [target, data] {
        if (tableReady(*target, data))
            target->chooseList(allStocks(*data.table), textFor("全部商品", "全部商品"));
    });

    auto* rankings = menu->addMenu(textFor("排行與選股", "排行与选股"));
    rankings->setObjectName(QStringLiteral("MenuNameListRankings"));
    // Every ranking source in enum order gets an item in the submenu except ConditionSearch, which
    // is added afterwards as its own top-level item.
    for (int i = 0; i < kRankingSourceCount; ++i) {
        const auto source = RankingSource(i);
        if (source == RankingSource::ConditionSearch)
            continue;
        QAction* item = rankings->addAction(rankingCaption(source));
        QObject::connect(item, &QAction::triggered, target, [target, data, source] {
            chooseRanking(*target, data, source);
        });
    }
    QAction* search = menu->addAction(rankingCaption(RankingSource::ConditionSearch));
    search->setObjectName(QStringLiteral("ToolButtonSerchStock"));
    QObject::connect(search, &QAction::triggered, target, [target, data] {
        chooseRanking(*target, data, RankingSource::ConditionSearch);
    });

    auto* classes = menu->addMenu(textFor("類股", "类股"));
    classes->setObjectName(QStringLiteral("MenuStockIndex"));
    // Only China gets the prefix items and the industry groups; any other region gets the Taiwan
    // listed, over-the-counter and fixed kind items.
    if (data.region == Region::China) {
        for (const PrefixItem& item : kChinaMarkets) {
            const QString caption = textFor(item.traditional, item.simplified);
            QAction* action = classes->addAction(caption);
            QObject::connect(action, &QAction::triggered, target, [target, data, item, caption] {
                if (tableReady(*target, data))
                    target->chooseList(stocksWithPrefix(*data.table, item.prefix, data.region), caption);
            });
        }
        // The industry groups arrive with the server configuration: build on show.
        auto* groups = classes->addMenu(textFor("板塊分類", "板块分类"));
        groups->setObjectName(QStringLiteral("MenuClassGroup"));
        // A missing classLists function and an empty group list both leave a single disabled item
        // carrying the no-data message, so the submenu never opens empty.
        QObject::connect(groups, &QMenu::aboutToShow, groups, [groups, target, data] {
            groups->clear();
            const std::vector<ClassMenuItem> items = data.classLists ? chinaClassGroupMenu(data.classLists())
                                                                      : std::vector<ClassMenuItem>{};
            if (items.empty()) {
                groups->addAction(noListDataMessage())->setEnabled(false);
                return;
            }
            // Each leaf's tag is taken as a board tag for stocksOfBoardTag.
            addClassItems(groups, items, [target, data](int tag, const QString& caption) {
                if (tableReady(*target, data))
                    target->chooseList(stocksOfBoardTag(*data.table, tag, data.region), caption);
            });
        });
    } else {
        // One submenu per kind, filled from taiwanCategoryMenu; a leaf's tag is the class number
        // handed with that kind to stocksOfKindClass.
        for (const int kind : {kKindListed, kKindOverTheCounter}) {
            QMenu* categories = classes->addMenu(kind == kKindListed ? textFor("上市", "上市") : textFor("櫃檯", "柜台"));
            categories->setObjectName(kind == kKindListed ? QStringLiteral("MenuListedClass")
                                                          : QStringLiteral("MenuOverTheCounterClass"));
            addClassItems(categories, taiwanCategoryMenu(kind), [target, data, kind](int tag, const QString& caption) {
                if (tableReady(*target, data))
                    target->chooseList(stocksOfKindClass(*data.table, kind, tag, data.region), caption);
            });
        }
        // The fixed kinds follow the two category submenus in the order of kTaiwanKinds.
        for (const KindItem& item : kTaiwanKinds) {
            const QString caption = textFor(item.traditional, item.simplified);
            QAction* action = classes->addAction(caption);
            QObject::connect(action, &QAction::triggered, target, [target, data, item, caption] {
                if (tableReady(*target, data))
                    target->chooseList(stocksOfKindClass(*data.table, item.kind, item.classNo, data.region), caption);
            });
        }
    }

    auto* futures = menu->addMenu(textFor("期貨現貨", "期货现货"));
    futures->setObjectName(QStringLiteral("PopupMenuAllFutures"));
    // Without a sources function the futures menu gets one that offers the table and region with
    // both server lists empty.
    installFuturesMenu(*futures, panel, data.futuresSources ? data.futuresSources : [data] {
        return FuturesMenuSources{data.table, {}, {}, data.region};
    });

    QAction* common = menu->addAction(textFor("定製型股票列表", "定制型股票池"));
    common->setObjectName(QStringLiteral("ToolButtonCommonStockList"));
    // The handler checks the function again, since only the enabled state guards it otherwise.
    common->setEnabled(bool(data.showCommonLists));
    QObject::connect(common, &QAction::triggered, target, [data] {
        if (data.showCommonLists)
            data.showCommonLists();
    });

    // Both conditions are needed; outside Taiwan the submenu is left out even when the function is
    // given.
    if (data.region == Region::Taiwan && data.showFuturesSynthesis) {
        auto* synthesis = menu->addMenu(textFor("期指綜合係數", "期指综合系数"));
        synthesis->setObjectName(QStringLiteral("MenuFuturesSynthesis"));
        // addTable is called only while this function runs, so taking data by reference is enough
        // here; each action's handler keeps its own copies of the function and the code.
        const auto addTable = [synthesis, &data](const QString& caption, const QByteArray& code) {
            QAction* item = synthesis->addAction(caption);
            QObject::connect(item, &QAction::triggered, synthesis,
                             [show = data.showFuturesSynthesis, code] { show(code); });
        };
        // The synthesis table comes first under the code "0000", then one item per contract with
        // the contract code as both caption and code.
        addTable(textFor("期貨指數綜合", "期货指数综合"), "0000");
        for (const char* contract : kFuturesContracts)
            addTable(QString::fromLatin1(contract), contract);
    }
    panel.setSourceMenu(menu);
}

// A code that shortcutList does not recognise returns false with the panel untouched. Every
// recognised kind returns true even when tableReady refused and no list was shown.
bool runShortcutList(StockNameListPanel& panel, const NameListData& data, QByteArrayView code)
{
    const std::optional<ShortcutList> list = shortcutList(code);
    if (!list)
        return false;
    switch (list->kind) {
    case ShortcutList::Kind::Ranking:
        chooseRanking(panel, data, list->ranking);
        return true;
    case ShortcutList::Kind::WatchList:
        // The caption counts from one: number 0 is shown as group 1.
        chooseWatchList(panel, data, list->number, textFor("自選股 %1", "自选股 %1").arg(list->number + 1));
        return true;
    case ShortcutList::Kind::Foreign:
        chooseForeign(panel, data, list->number, QString::fromLatin1(code));
        return true;
    case ShortcutList::Kind::ClassGroup:
        // The shortcut code itself serves as the caption.
        if (tableReady(panel, data)) {
            // Class groups of the listed market in Taiwan, of the Shanghai A
            // board in China.
            const int kind = data.region == Region::China ? kKindShanghai : kKindListed;
            panel.chooseList(stocksOfGroup(*data.table, kind, list->number, 0, data.region), QString::fromLatin1(code));
        }
        return true;
    }
    // Reached only for a kind outside the cases above.
    return false;
}

// A sub-class without a kKindForeign entry in kTaiwanKinds returns false and leaves the panel
// alone; a match shows the list under that entry's caption.
bool runForeignList(StockNameListPanel& panel, const NameListData& data, int subClass)
{
    for (const KindItem& item : kTaiwanKinds)
        if (item.kind == kKindForeign && item.classNo == subClass) {
            chooseForeign(panel, data, subClass, textFor(item.traditional, item.simplified));
            return true;
        }
    return false;
}

} // namespace qdx
