/*
 * Turns a menu or command-line choice into a titled list of stock records, and lists the choices
 * the menu offers. quoteBoardList reads either the all-stocks keyword or a watch-list number and
 * copies the matching records out of the stock table. quoteBoardChoices builds its captions with
 * the same title helper, so a menu entry and the board it opens carry the same title.
 */
#include "core/quotes/quote_board_list.h"

#include "core/market/stock_table.h"
#include "core/market/watch_lists.h"
#include "core/text/text_mode.h"

namespace qdx {

namespace {

QString allTitle()
{
    return textFor("全部商品", "全部商品");
}

QString groupTitle(const WatchGroup& group, int number, Region region)
{
    const QString name = decodeCodePage(group.name, codePageFor(region)).trimmed();
    // A name that decodes to nothing but blanks falls back to the numbered caption, with the
    // list's number put in place of %1.
    return name.isEmpty() ? textFor("自選股 %1", "自选股 %1").arg(number) : name;
}

} // namespace

std::optional<QuoteBoardList> quoteBoardList(const QString& choice, const WatchLists& watchLists,
                                             const StockTable& table, Region region)
{
    QuoteBoardList list;
    // Compared after trimming and ignoring case, so " all " also selects every instrument.
    if (choice.trimmed().compare(QLatin1String(kQuoteBoardAllStocks), Qt::CaseInsensitive) == 0) {
        list.title = allTitle();
        list.stocks.reserve(std::size_t(table.count()));
        for (int i = 0; i < table.count(); ++i)
            list.stocks.push_back(table.at(i));
        return list;
    }
    bool ok = false;
    const int number = choice.trimmed().toInt(&ok);
    // Any text that is not a whole number from 1 to kWatchGroups names no list.
    if (!ok || number < 1 || number > kWatchGroups)
        return std::nullopt;
    // Lists are numbered from 1 for the user but stored from index 0.
    const WatchGroup& group = watchLists.group(number - 1);
    list.title = groupTitle(group, number, region);
    for (const STOCK_NAME& slot : group.slots) {
        if (slot.isEmptySlot())
            continue;
        if (const STOCK_NAME* found = table.FindStockByExactCode(slot.codeBytes()))
            list.stocks.push_back(*found);
    }
    return list;
}

std::vector<std::pair<QString, QString>> quoteBoardChoices(const WatchLists& watchLists, Region region)
{
    std::vector<std::pair<QString, QString>> choices;
    for (int i = 0; i < kWatchGroups; ++i) {
        const WatchGroup& group = watchLists.group(i);
        // Only the raw name is tested here, so a name made only of spaces is still offered,
        // captioned by its number.
        if (group.name.isEmpty())
            continue;
        choices.emplace_back(QString::number(i + 1), groupTitle(group, i + 1, region));
    }
    // The all-instruments entry always comes last.
    choices.emplace_back(QLatin1String(kQuoteBoardAllStocks), allTitle());
    return choices;
}

} // namespace qdx
