/*
 * Turns each kind of list source into a NameListChoice: records copied from the stock table in the
 * order the source gives, plus the message to show when none are found. Server rankings are parsed
 * from the payload of the reply type that replyTypeOf names, reduced to codes by rankingCodes,
 * then looked up through listOfCodes. Menu filters run a predicate over every table record through
 * filtered. Other helpers decode two-digit shortcut codes, step through the display-board cycle
 * and supply captions and empty-list messages.
 */
#include "core/namelist/list_sources.h"

#include "core/files/buy_sell_states.h"
#include "core/files/condition_search_results.h"
#include "core/files/energy_ranking.h"
#include "core/files/gain_ranking.h"
#include "core/files/pick_lists_from_bs.h"
#include "core/files/selected_stocks.h"
#include "core/market/stock_table.h"
#include "core/market/watch_lists.h"
#include "core/text/text_mode.h"

#include <functional>

namespace qdx {

namespace {

using S = RankingSource;

struct SourceRow {
    RankingSource source;
    const char* traditional;
    const char* simplified;
};

// One row per RankingSource; rankingCaption searches it linearly, and the static_assert keeps its
// length equal to the enum's count.
constexpr SourceRow kCaptions[] = {
    {S::BuyList, "參考買進", "参考买进"},
    {S::SellList, "參考賣出", "参考卖出"},
    {S::GainMoney, "獲利金額排名", "获利金额排名"},
    {S::GainPercent, "獲利比率排名", "获利比率排名"},
    {S::EnergyRealPlus, "即時能量力道正向30名股", "即时能量力道正向30名股"},
    {S::EnergyRealMinus, "即時能量力道負向30名股", "即时能量力道负向30名股"},
    {S::EnergyDayPlus, "近日能量力道正向30名股", "近日能量力道正向30名股"},
    {S::EnergyDayMinus, "近日能量力道負向30名股", "近日能量力道负向30名股"},
    {S::Energy3DaysPlus, "3日主力大戶能量比正向", "3日主力大户能量比正向"},
    {S::Energy3DaysMinus, "3日主力大戶能量比負向", "3日主力大户能量比负向"},
    {S::Energy6DaysPlus, "6日主力大戶能量比正向", "6日主力大户能量比正向"},
    {S::Energy6DaysMinus, "6日主力大戶能量比負向", "6日主力大户能量比负向"},
    {S::EndPickPlus, "日線盤後參考買進選股", "日线盘后参考买进选股"},
    {S::EndPickMinus, "日線盤後參考賣出選股", "日线盘后参考卖出选股"},
    {S::RealPickPlus, "日線即時參考買進選股", "日线即时参考买进选股"},
    {S::RealPickMinus, "日線即時參考賣出選股", "日线即时参考卖出选股"},
    {S::RealStrong, "即時參考買進強勢股", "即时参考买进强势股"},
    {S::RealWeak, "即時參考賣出弱勢股", "即时参考卖出弱势股"},
    {S::PossibleTops, "關注可能頭部", "关注可能头部"},
    {S::PossibleBottoms, "關注可能底部", "关注可能底部"},
    {S::OverBought, "關注可能超漲", "关注可能超涨"},
    {S::OverSold, "關注可能超跌", "关注可能超跌"},
    {S::LastingLong, "持續多方", "继续持仓"},
    {S::LastingShort, "持續空方", "继续空仓"},
    {S::ConditionSearch, "智能選股結果", "智能选股结果"},
};
static_assert(std::size(kCaptions) == kRankingSourceCount);

QString noDataMessage()
{
    return textFor("抱歉，目前無此類股資料參考", "抱歉，目前无此类股资料参考");
}

// The four sources below need the user to have run the named command before their payload exists,
// so their empty message names that command. Every other source gets the general no-data text.
QString emptyMessageOf(RankingSource source)
{
    switch (source) {
    case S::BuyList:
        return textFor("抱歉,請先行點選 [參考買賣列表] 內的 [參考買進] ,完成後才能使用此功能",
                       "抱歉,请先行点选 [参考买卖列表] 内的 [参考买进] ,完成后才能使用此功能");
    case S::SellList:
        return textFor("抱歉,請先行點選 [參考買賣列表] 內的 [參考賣出] ,完成後才能使用此功能",
                       "抱歉,请先行点选 [参考买卖列表] 内的 [参考卖出] ,完成后才能使用此功能");
    case S::GainMoney:
        return textFor("抱歉,請先行點選 [獲利排名] 內的 [獲利金額] ,完成後才能使用此功能",
                       "抱歉,请先行点选 [获利排名] 内的 [获利金额] ,完成后才能使用此功能");
    case S::GainPercent:
        return textFor("抱歉,請先行點選 [獲利排名] 內的 [獲利比率] ,完成後才能使用此功能",
                       "抱歉,请先行点选 [获利排名] 内的 [获利比率] ,完成后才能使用此功能");
    default:
        return noDataMessage();
    }
}

// Pick-list sections (1-based) of each source of reply 22.
std::optional<int> pickSection(RankingSource source)
{
    switch (source) {
    case S::PossibleTops: return 2;
    case S::PossibleBottoms: return 3;
    case S::OverBought: return 4;
    case S::OverSold: return 5;
    case S::Energy3DaysPlus: return 6;
    case S::Energy3DaysMinus: return 7;
    case S::Energy6DaysPlus: return 8;
    case S::Energy6DaysMinus: return 9;
    case S::LastingLong: return 10;
    case S::LastingShort: return 11;
    default: return std::nullopt;
    }
}

NameListChoice filtered(const StockTable& table, Region region,
                        const std::function<bool(const STOCK_NAME&)>& keep)
{
    // Records are kept in table order; an empty result carries the region's no-members message
    // rather than the no-data one.
    NameListChoice out;
    for (const STOCK_NAME& stock : table.records()) {
        if (keep(stock))
            out.stocks.push_back(stock);
    }
    if (out.stocks.empty())
        out.emptyMessage = noClassMembersMessage(region);
    return out;
}

} // namespace

ReplyType replyTypeOf(RankingSource source)
{
    switch (source) {
    case S::BuyList: case S::SellList: return ReplyType::BuySellStates;
    case S::GainMoney: return ReplyType::GainMoney;
    case S::GainPercent: return ReplyType::GainPercent;
    case S::EnergyRealPlus: case S::EnergyRealMinus: return ReplyType::EnergyReal;
    case S::EnergyDayPlus: case S::EnergyDayMinus: return ReplyType::EnergyDay;
    case S::EndPickPlus: case S::EndPickMinus:
    case S::RealPickPlus: case S::RealPickMinus: return ReplyType::SelectedStocks;
    case S::ConditionSearch: return ReplyType::ConditionSearchResults;
    // The default covers the pick-list sources: the 3- and 6-day energies, RealStrong and
    // RealWeak, and the tops, bottoms, over-bought, over-sold and lasting sections.
    default: return ReplyType::PickListsFromBs;
    }
}

bool isRealTimeSelection(RankingSource source)
{
    return source == S::RealPickPlus || source == S::RealPickMinus;
}

QString rankingCaption(RankingSource source)
{
    for (const SourceRow& row : kCaptions) {
        if (row.source == source)
            return textFor(row.traditional, row.simplified);
    }
    return {};
}

std::vector<QByteArray> rankingCodes(RankingSource source, QByteArrayView payload, Region region)
{
    std::vector<QByteArray> codes;
    switch (source) {
    case S::BuyList:
    case S::SellList:
        for (const BuySellRecord& record : parseBuySellStates(payload, region)) {
            // Buy records go to BuyList and the others to SellList.
            if (record.buy == (source == S::BuyList))
                codes.push_back(record.code);
        }
        break;
    case S::GainMoney:
    case S::GainPercent:
        for (const GainRecord& record : parseGainRanking(payload))
            codes.push_back(record.code);
        break;
    case S::EnergyRealPlus: case S::EnergyRealMinus:
    case S::EnergyDayPlus: case S::EnergyDayMinus: {
        const bool minus = source == S::EnergyRealMinus || source == S::EnergyDayMinus;
        for (const EnergyRecord& record : parseEnergyRanking(payload)) {
            // Minus sources keep records with lowerGrid set, and plus sources keep the rest.
            if (record.lowerGrid == minus)
                codes.push_back(record.code);
        }
        break;
    }
    case S::EndPickPlus: case S::EndPickMinus:
    case S::RealPickPlus: case S::RealPickMinus: {
        // States 3 and 4 are the strong (buy) side, 1 and 2 the weak side.
        const bool plus = source == S::EndPickPlus || source == S::RealPickPlus;
        const SelectedStocks selected = parseSelectedStocks(payload);
        for (const SelectedStock& stock : selected.stocks) {
            // Both sides drop states outside 1 to 4. E.g. state 2 under EndPickMinus passes, since
            // (2 >= 3) is false, like plus; state 5 fails the range test.
            if ((stock.state >= 3) == plus && stock.state >= 1 && stock.state <= 4)
                codes.push_back(stock.code);
        }
        break;
    }
    case S::RealStrong:
    case S::RealWeak: {
        // Section 1 markers 3 and 4 have a positive decision ratio.
        const PickListsFromBs picks = parsePickListsFromBs(payload);
        for (const PickRecord& record : picks.sections[0]) {
            // RealWeak takes every marker below 3, not only 1 and 2.
            if ((record.marker >= 3) == (source == S::RealStrong))
                codes.push_back(record.code);
        }
        break;
    }
    case S::ConditionSearch:
        for (const QByteArray& code : parseConditionSearchResults(payload))
            codes.push_back(code);
        break;
    default:
        if (const auto section = pickSection(source)) {
            const PickListsFromBs picks = parsePickListsFromBs(payload);
            for (const PickRecord& record : picks.sections[std::size_t(*section - 1)])
                codes.push_back(record.code);
        }
        break;
    }
    return codes;
}

NameListChoice rankingList(RankingSource source, QByteArrayView payload, const StockTable& table, Region region)
{
    const std::vector<QByteArray> codes = rankingCodes(source, payload, region);
    NameListChoice out = listOfCodes(codes, table);
    // listOfCodes has already set the generic no-data text; this replaces it with the source's own
    // message.
    if (out.stocks.empty())
        out.emptyMessage = emptyMessageOf(source);
    return out;
}

NameListChoice watchList(const WatchLists& lists, int group, const StockTable& table)
{
    // A group outside 0 to kWatchGroups-1 gives every instrument, as does a group whose first slot
    // is empty.
    if (group < 0 || group >= kWatchGroups)
        return allStocks(table);
    NameListChoice out;
    for (const STOCK_NAME& slot : lists.group(group).slots) {
        // The first empty slot ends the group; later slots are not read.
        if (slot.isEmptySlot())
            break;
        // A slot the table knows is shown as the table has it now, with the
        // list's own name; one it does not know keeps its own fields.
        STOCK_NAME stock = slot;
        if (const STOCK_NAME* fresh = table.FindStockByExactCode(slot.codeBytes())) {
            stock = *fresh;
            stock.setName(slot.nameBytes());
        }
        out.stocks.push_back(stock);
    }
    // The all-stocks fallback leaves emptyMessage blank, so an empty table yields an empty list
    // with no message.
    if (out.stocks.empty())
        return allStocks(table);
    return out;
}

NameListChoice allStocks(const StockTable& table)
{
    NameListChoice out;
    // Every record is copied, and no empty message is set even when the table is empty.
    out.stocks.assign(table.records().begin(), table.records().end());
    return out;
}

NameListChoice listOfCodes(std::span<const QByteArray> codes, const StockTable& table)
{
    NameListChoice out;
    for (const QByteArray& code : codes) {
        // The exact code first (short codes such as futures "TX" have no
        // prefix lookup), then the lookup the list windows use, so a list
        // shows the stocks they show.
        const STOCK_NAME* stock = table.FindStockByExactCode(code);
        if (!stock)
            stock = table.FindStockByCode(code);
        // Unknown codes are skipped and duplicates are kept, so the result can be shorter than
        // codes or repeat a record.
        if (stock)
            out.stocks.push_back(*stock);
    }
    if (out.stocks.empty())
        out.emptyMessage = noDataMessage();
    return out;
}

NameListChoice listOfKindCodes(std::span<const std::pair<int, QByteArray>> pairs, const StockTable& table)
{
    NameListChoice out;
    for (const auto& [kind, rawCode] : pairs) {
        if (const STOCK_NAME* stock = table.FindStockByKindCode(kind, rawCode))
            out.stocks.push_back(*stock);
    }
    if (out.stocks.empty())
        out.emptyMessage = noDataMessage();
    return out;
}

NameListChoice stocksWithPrefix(const StockTable& table, char prefix, Region region)
{
    return filtered(table, region, [prefix](const STOCK_NAME& stock) {
        // The empty check guards the [0] access. E.g. prefix 'Q' keeps the Shenzhen A shares of
        // nextDisplayBoardList's cycle.
        return !stock.codeBytes().isEmpty() && stock.codeBytes()[0] == prefix;
    });
}

NameListChoice stocksOfBoardTag(const StockTable& table, int tag, Region region)
{
    const int board = (tag >> 16) & 0xF;
    const int group = (tag >> 8) & 0xFF;
    const int classNo = tag & 0xFF;
    // Board 1 Shanghai A, 2 Shenzhen A, 3 Shanghai B, 4 Shenzhen B.
    const int kind = board == 1 || board == 3 ? 1 : board == 2 || board == 4 ? 2 : -1;
    const int market = board == 1 || board == 2 ? 1 : 2;
    return filtered(table, region, [=](const STOCK_NAME& stock) {
        if (stock.kind != kind || stock.market != market)
            return false;
        // A nonzero class number alone decides the match, without checking the group. With both
        // group and class 0 nothing matches, so the no-members message is shown.
        return classNo != 0 ? stock.classNo == classNo : group != 0 && stock.classGroupNo == group;
    });
}

NameListChoice stocksOfKindClass(const StockTable& table, int kind, int classNo, Region region)
{
    return filtered(table, region, [=](const STOCK_NAME& stock) {
        // The classNo argument is compared with the record's market number; any negative value
        // keeps every record of the kind.
        return stock.kind == kind && (classNo < 0 || stock.market == classNo);
    });
}

NameListChoice stocksOfGroup(const StockTable& table, int kind, int classGroupNo, int classNo, Region region)
{
    return filtered(table, region, [=](const STOCK_NAME& stock) {
        // classNo 0 keeps the whole group. classGroupNo is always compared, so 0 matches only
        // records whose group is 0.
        return stock.kind == kind && stock.classGroupNo == classGroupNo && (classNo == 0 || stock.classNo == classNo);
    });
}

NameListChoice stocksOfIndustryClass(const StockTable& table, int classGroupNo, int classNo, Region region)
{
    // With both parts open nothing is matched; running the always-false filter still sets the
    // no-members message.
    if (classGroupNo <= 0 && classNo <= 0)
        return filtered(table, region, [](const STOCK_NAME&) { return false; });
    return filtered(table, region, [=](const STOCK_NAME& stock) {
        return (classGroupNo <= 0 || stock.classGroupNo == classGroupNo) && (classNo <= 0 || stock.classNo == classNo);
    });
}

std::optional<DisplayBoardList> nextDisplayBoardList(const StockTable& table, Region region, int index)
{
    if (region == Region::Taiwan) {
        NameListChoice all = allStocks(table);
        if (all.stocks.empty())
            return std::nullopt;
        // Taiwan has a single list, index 0, whose title is a fixed traditional string whatever
        // the text mode.
        return DisplayBoardList{0, std::move(all), QStringLiteral("上市、櫃檯各纇股")};
    }
    // The titles exist in the simplified script only.
    struct Market {
        char prefix;
        const char* title;
    };
    static constexpr Market kCycle[] = {
        {'0', "上证 － 指数类"}, {'1', "上证 － A 股类"}, {'2', "上证 － B 股类"},
        {'P', "深证 － 指数类"}, {'Q', "深证 － A 股类"}, {'R', "深证 － B 股类"},
    };
    constexpr int count = int(std::size(kCycle));
    for (int step = 1; step <= count; ++step) {
        // Steps 1 to count try each list once, starting after index and ending at index itself.
        // E.g. index 5 first tries (5+1)%6 = 0, the Shanghai indices, and index -1 also starts at
        // 0. Index 2 moves on to 3 when the Shanghai B list is empty.
        const int next = ((index < 0 ? -1 : index % count) + step) % count;
        NameListChoice choice = stocksWithPrefix(table, kCycle[next].prefix, region);
        if (!choice.stocks.empty())
            return DisplayBoardList{next, std::move(choice), QString::fromUtf8(kCycle[next].title)};
    }
    return std::nullopt;
}

std::optional<ShortcutList> shortcutList(QByteArrayView code)
{
    // Only exactly two ASCII digits name anything, so "5" or "005" give nothing.
    if (code.size() != 2 || code[0] < '0' || code[0] > '9' || code[1] < '0' || code[1] > '9')
        return std::nullopt;
    const int n = (code[0] - '0') * 10 + (code[1] - '0');
    using K = ShortcutList::Kind;
    // 20 to 41 map to class groups 1 to 22, e.g. 25 gives 6.
    if (n >= 20 && n <= 41)
        return ShortcutList{K::ClassGroup, S::BuyList, n - 19};
    // 50 is watch group 9 and 51 to 59 are groups 0 to 8, so group 0 is reached by 51.
    if (n == 50)
        return ShortcutList{K::WatchList, S::BuyList, 9};
    if (n >= 51 && n <= 59)
        return ShortcutList{K::WatchList, S::BuyList, n - 51};
    if (n >= 60 && n <= 62)
        return ShortcutList{K::Foreign, S::BuyList, n - 60};
    // Indexed by n - 70, so the order here fixes which ranking each of 70 to 78 opens.
    static constexpr RankingSource kSeventies[] = {S::RealStrong, S::BuyList, S::SellList,
                                                   S::PossibleTops, S::PossibleBottoms, S::OverBought,
                                                   S::OverSold, S::LastingLong, S::LastingShort};
    if (n >= 70 && n <= 78)
        return ShortcutList{K::Ranking, kSeventies[n - 70], 0};
    return std::nullopt;
}

QString noClassMembersMessage(Region region)
{
    // The text is chosen by region, not by text mode, and is padded with spaces and CR LF line
    // breaks.
    return region == Region::China ? QStringLiteral(" \r\n*** 无此类股可供查询 ***\r\n ")
                                   : QStringLiteral(" \r\n*** 無此類股可供查詢 ***\r\n ");
}

QString noListDataMessage()
{
    return textFor("抱歉，目前無此類資料。", "抱歉，目前无此类资料。");
}

QString tableNotLoadedMessage()
{
    return textFor("抱歉,部份資料尚未載入,請稍後再試一次.", "抱歉,部份资料尚未载入,请稍后再试一次.");
}

} // namespace qdx
