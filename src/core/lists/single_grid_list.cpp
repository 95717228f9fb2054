/*
 * Builds a single-grid list window from one payload. The title, the counted flag and the column
 * titles come from the list kind. The payload is then parsed by the list's own parser, and each
 * record becomes a row through addListRow. addListRow is given the stock the row keeps and the
 * table's record count as the keeping limit. The buy and sell lists share one parser and split its
 * records by the buy flag. The two gain lists share another parser.
 */
#include "core/lists/single_grid_list.h"

#include "core/files/buy_sell_states.h"
#include "core/files/condition_search_results.h"
#include "core/files/gain_ranking.h"
#include "core/files/list_texts.h"
#include "core/lists/list_rows.h"
#include "core/market/stock_kind.h"
#include "core/market/stock_table.h"

namespace qdx {

namespace {

// A listed code as the buy/sell and gain lists show it: in the China region
// the kind label, a space and the code without its market letter.
QString listedCodeText(QByteArrayView code, const StockTable& table, Region region)
{
    // Outside China, or for an empty code, the code is shown exactly as sent.
    if (region != Region::China || code.isEmpty())
        return QString::fromLatin1(code);
    const STOCK_NAME* stock = table.FindStockByCode(code);
    // The kind comes from the table's record when the code is known, otherwise it is derived from
    // the code itself.
    const int kind = stock ? stock->kind : KindOfCode(code);
    return KindLetter(kind) + QLatin1Char(' ') + QString::fromLatin1(code.sliced(1));
}

} // namespace

// The count is the grid's row count at the time of the call, not a stored number.
QString SingleGridContent::caption() const { return counted ? countedCaption(title, grid.rows.size()) : title; }

SingleGridContent buildSingleGridList(SingleGridList list, QByteArrayView payload, const StockTable& table,
                                      Region region)
{
    SingleGridContent out;
    out.title = singleGridTitle(list);
    out.counted = singleGridCounted(list);
    out.grid.titles = singleGridColumnTitles(list, region);
    // The table's record count is passed to every addListRow call as the limit on kept stocks; an
    // empty table keeps none.
    const int capacity = table.count();
    switch (list) {
    case SingleGridList::BuyList:
    case SingleGridList::SellList:
        for (const BuySellRecord& r : parseBuySellStates(payload, region)) {
            // The buy list takes records whose buy flag is set, and the sell list takes all the
            // others. Each record therefore lands in exactly one of the two lists.
            if (r.buy != (list == SingleGridList::BuyList))
                continue;
            QStringList cells{listedCodeText(r.code, table, region), listCellText(r.name, region)};
            for (const QString& price : r.priceTexts)
                cells << price.trimmed();
            // The kept name is read from cells[1] here, because cells is moved into the grid on
            // the next line.
            const STOCK_NAME kept = keptAsListed(r.code, cells[1], region);
            addListRow(out.grid, std::move(cells), kept, capacity);
        }
        break;
    case SingleGridList::GainMoney:
    case SingleGridList::GainPercent:
        for (const GainRecord& r : parseGainRanking(payload)) {
            QStringList cells{listedCodeText(r.code, table, region), listCellText(r.name, region),
                              listCellText(r.amount, region), listCellText(r.ratio, region)};
            const STOCK_NAME kept = keptAsListed(r.code, cells[1], region);
            addListRow(out.grid, std::move(cells), kept, capacity);
        }
        break;
    case SingleGridList::ConditionSearch:
        for (const QByteArray& code : parseConditionSearchResults(payload)) {
            const STOCK_NAME* stock = table.FindStockByCode(code);
            // Codes unknown to the table produce no row at all, unlike the buy/sell and gain
            // lists.
            if (!stock)
                continue;
            QStringList cells = stockCodeAndName(*stock, region);
            // The state text comes from the table record's signalState, not from the payload.
            cells << conditionStateText(stock->signalState);
            addListRow(out.grid, std::move(cells), *stock, capacity);
        }
        break;
    }
    return out;
}

} // namespace qdx
