/*
 * Turns each list reply into the column titles and text rows of a list window.
 * buildServerListTable chooses the parser by ServerList. For every parsed record, the Builder
 * looks the code up in the stock table, drops unknown codes, and starts the row with the code and
 * name cells. The list's own values follow, decoded in the region's code page and trimmed. All
 * pick windows share one reply-22 payload, so addPickSections chooses which of its sections a
 * window shows.
 */
#include "core/files/server_list_table.h"

#include "core/files/buy_sell_states.h"
#include "core/files/condition_search_results.h"
#include "core/files/energy_ranking.h"
#include "core/files/gain_ranking.h"
#include "core/files/list_texts.h"
#include "core/files/pick_lists_from_bs.h"
#include "core/files/selected_stocks.h"
#include "core/lists/list_rows.h"
#include "core/market/stock_kind.h"
#include "core/market/stock_table.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"

namespace qdx {

namespace {

// Holds a reference to the stock table, so it must not outlive the table passed to
// buildServerListTable.
class Builder {
public:
    Builder(const StockTable& table, Region region) : table_(table), region_(region) {}

    // The code and name cells of a listed code, or nothing when the stock
    // table does not know it.
    std::optional<QStringList> stockCells(QByteArrayView code) const
    {
        const STOCK_NAME* stock = table_.FindStockByCode(code);
        return stock ? std::optional(cells(*stock)) : std::nullopt;
    }

    QStringList cells(const STOCK_NAME& stock) const { return stockCodeAndName(stock, region_); }

    // Decodes the bytes in the region's code page and trims surrounding whitespace.
    QString text(QByteArrayView bytes) const
    {
        return decodeCodePage(bytes, codePageFor(region_)).trimmed();
    }

    const StockTable& table_;
    Region region_;
};

QStringList stockColumns()
{
    // The two leading column titles of every list except the energy rankings, whose titles all
    // come from energyColumnTitle.
    return {textFor("股票代號", "股票代号"), textFor("股票名稱", "股票名称")};
}

// Appends rows section by section in the order given, so {2, 3} puts every section-2 row before
// any section-3 row. withValues adds the record's two value texts after the code and name cells.
void addPickSections(ServerListTable& out, const Builder& b, const PickListsFromBs& picks,
                     std::initializer_list<int> sections, bool withValues)
{
    for (int section : sections) {
        for (const PickRecord& record : picks.sections[static_cast<size_t>(section - 1)]) {
            auto row = b.stockCells(record.code);
            if (!row)
                continue;
            if (withValues)
                *row << b.text(record.first) << b.text(record.second);
            // Section-1 markers use the strength-state texts, the same ones the selected stocks
            // use. Other markers use the pick-state texts, and marker 0 (sections 6-9) adds no
            // state cell.
            if (section == 1)
                *row << strengthStateText(record.marker);
            else if (record.marker)
                *row << pickStateText(record.marker);
            out.rows << *row;
        }
    }
}

} // namespace

// Every pick window reaches reply 22 through the default branch, so a new ServerList value without
// its own case lands there too.
ReplyType replyTypeOf(ServerList list)
{
    switch (list) {
    case ServerList::EnergyDay: return ReplyType::EnergyDay;
    case ServerList::EnergyReal: return ReplyType::EnergyReal;
    case ServerList::BuyList:
    case ServerList::SellList: return ReplyType::BuySellStates;
    case ServerList::GainMoney: return ReplyType::GainMoney;
    case ServerList::GainPercent: return ReplyType::GainPercent;
    case ServerList::SelectedStocks: return ReplyType::SelectedStocks;
    case ServerList::ConditionSearch: return ReplyType::ConditionSearchResults;
    default: return ReplyType::PickListsFromBs;
    }
}

ServerListTable buildServerListTable(ServerList list, QByteArrayView payload,
                                     const StockTable& table, Region region)
{
    const Builder b(table, region);
    ServerListTable out;
    // The text shown for a table without rows; only the condition search replaces it.
    out.emptyText = textFor("(沒有資料)", "(没有资料)");
    switch (list) {
    case ServerList::EnergyDay:
    case ServerList::EnergyReal:
        for (int c = 0; c < kEnergyFieldCount; ++c)
            out.columns << energyColumnTitle(c);
        for (const EnergyRecord& record : parseEnergyRanking(payload)) {
            auto row = b.stockCells(record.code);
            if (!row)
                continue;
            *row << b.text(record.rank) << b.text(record.energy) << b.text(record.retailHolder)
                 << b.text(record.solidHolder) << b.text(record.largeHolder) << b.text(record.mainPlayer);
            out.rows << *row;
        }
        break;
    case ServerList::BuyList:
    case ServerList::SellList:
        // The four price columns follow the code and name.
        out.columns = stockColumns() + QStringList{textFor("開盤", "开盘"), textFor("最高", "最高"),
                                                   textFor("最低", "最低"), textFor("收盤", "收盘")};
        for (const BuySellRecord& record : parseBuySellStates(payload, region)) {
            // One buy/sell reply feeds both windows, and the record's buy flag decides which
            // window keeps it.
            if (record.buy != (list == ServerList::BuyList))
                continue;
            auto row = b.stockCells(record.code);
            if (!row)
                continue;
            // parseBuySellStates already delivers the prices as text, so they are only trimmed,
            // not decoded.
            for (const QString& price : record.priceTexts)
                *row << price.trimmed();
            out.rows << *row;
        }
        break;
    case ServerList::GainMoney:
    case ServerList::GainPercent:
        out.columns = stockColumns() + QStringList{textFor("獲利金額", "获利金额"), textFor("獲利比率", "获利比率")};
        for (const GainRecord& record : parseGainRanking(payload)) {
            auto row = b.stockCells(record.code);
            if (!row)
                continue;
            *row << b.text(record.amount) << b.text(record.ratio);
            out.rows << *row;
        }
        break;
    case ServerList::SelectedStocks:
        out.columns = stockColumns() + QStringList{textFor("狀態", "状态")};
        for (const SelectedStock& stock : parseSelectedStocks(payload).stocks) {
            auto row = b.stockCells(stock.code);
            if (!row)
                continue;
            *row << strengthStateText(stock.state);
            out.rows << *row;
        }
        break;
    case ServerList::ConditionSearch:
        out.columns = stockColumns() + QStringList{textFor("狀態", "状态")};
        out.emptyText = conditionSearchEmptyText();
        // Condition-search results are bare codes. The state cell comes from the stock record's
        // signalState, not from the payload, and unknown codes are skipped as elsewhere.
        for (const QByteArray& code : parseConditionSearchResults(payload)) {
            const STOCK_NAME* stock = table.FindStockByCode(code);
            if (stock)
                out.rows << (b.cells(*stock) << conditionStateText(stock->signalState));
        }
        break;
    // Every remaining list parses the same pick payload and differs only in the sections and
    // columns it shows.
    default: {
        const PickListsFromBs picks = parsePickListsFromBs(payload);
        const QString state = textFor("狀態", "状态");
        switch (list) {
        case ServerList::PickDecision:
            out.columns = stockColumns() + QStringList{textFor("決策比", "决策比"), textFor("導航比", "导航比"), state};
            addPickSections(out, b, picks, {1}, true);
            break;
        case ServerList::PickTopBottom:
            out.columns = stockColumns() + QStringList{state};
            addPickSections(out, b, picks, {2, 3}, false);
            break;
        case ServerList::PickOverBoughtSold:
            out.columns = stockColumns() + QStringList{state};
            addPickSections(out, b, picks, {4, 5}, false);
            break;
        case ServerList::PickContinued:
            out.columns = stockColumns() + QStringList{state};
            addPickSections(out, b, picks, {10, 11}, false);
            break;
        case ServerList::PickEnergy3Days:
        case ServerList::PickEnergy6Days: {
            out.columns = stockColumns() + QStringList{textFor("主力比", "主力比"), textFor("大戶比", "大户比")};
            const bool sixDays = list == ServerList::PickEnergy6Days;
            // The three-day window shows sections 6 and 7 and the six-day window sections 8 and 9,
            // each with its two ratio values.
            addPickSections(out, b, picks, {sixDays ? 8 : 6, sixDays ? 9 : 7}, true);
            break;
        }
        default:
            break;
        }
    }
    }
    return out;
}

} // namespace qdx
