#pragma once
// Where a stock name list comes from: the user's watch lists, the server's
// rankings and pick lists, the last condition search, filters over the stock
// table (all instruments, markets, industry classes) and lists of codes
// handed over by other windows. Each source gives the records to show, taken
// from the stock table so that decimals, kind and signal state are current,
// or the message to show when it has none (the old list then stays).
#include "core/config/region.h"
#include "core/link/protocol_numbers.h"
#include "core/market/stock_name.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qdx {

class StockTable;
class WatchLists;

// The server's lists, each read from the last payload of its reply type.
enum class RankingSource {
    BuyList, SellList,                          // reply 8, by sign
    GainMoney, GainPercent,                     // replies 10, 11
    EnergyRealPlus, EnergyRealMinus,            // reply 7, by the energy's sign
    EnergyDayPlus, EnergyDayMinus,              // reply 4
    Energy3DaysPlus, Energy3DaysMinus,          // reply 22, sections 6, 7
    Energy6DaysPlus, Energy6DaysMinus,          // sections 8, 9
    EndPickPlus, EndPickMinus,                  // reply 15 after hours, strong / weak states
    RealPickPlus, RealPickMinus,                // reply 15 real time
    RealStrong, RealWeak,                       // reply 22 section 1, by its marker
    PossibleTops, PossibleBottoms,              // sections 2, 3
    OverBought, OverSold,                       // sections 4, 5
    LastingLong, LastingShort,                  // sections 10, 11
    ConditionSearch,                            // reply 27
};
inline constexpr int kRankingSourceCount = int(RankingSource::ConditionSearch) + 1;

struct NameListChoice {
    std::vector<STOCK_NAME> stocks;
    QString emptyMessage;    // shown when stocks is empty
};

// The reply type whose payload backs a ranking source, and, for the two
// selected-stock lists of reply 15, whether it is the real-time one.
ReplyType replyTypeOf(RankingSource source);
bool isRealTimeSelection(RankingSource source);
// The caption of the source in the list menu.
QString rankingCaption(RankingSource source);

// The codes of a ranking in list order, from its payload.
std::vector<QByteArray> rankingCodes(RankingSource source, QByteArrayView payload, Region region);
NameListChoice rankingList(RankingSource source, QByteArrayView payload, const StockTable& table,
                           Region region);

// Watch list group (0-9): its slots up to the first empty one or one whose
// code begins with '-', at most 20, current from the table. An empty group
// gives every instrument instead.
NameListChoice watchList(const WatchLists& lists, int group, const StockTable& table);
NameListChoice allStocks(const StockTable& table);

// Codes from another window: each looked up in the table, unknown codes
// skipped, in the order given.
NameListChoice listOfCodes(std::span<const QByteArray> codes, const StockTable& table);
// (kind, raw code) pairs, each looked up in the table.
NameListChoice listOfKindCodes(std::span<const std::pair<int, QByteArray>> pairs, const StockTable& table);

// The class and market menus. China: records whose code begins with a
// prefix byte ('0'-'7' Shanghai, 'P'-'W' Shenzhen). Board menus carry a Tag:
// bits 16..19 the board (1 Shanghai A, 2 Shenzhen A, 3 Shanghai B, 4
// Shenzhen B), bits 8..15 a class group and bits 0..7 a class (0: the
// whole group). Taiwan: records of a kind, of one class unless classNo < 0.
NameListChoice stocksWithPrefix(const StockTable& table, char prefix, Region region);
NameListChoice stocksOfBoardTag(const StockTable& table, int tag, Region region);
NameListChoice stocksOfKindClass(const StockTable& table, int kind, int classNo, Region region);
// All records of a kind and class group, and of a class unless it is 0.
NameListChoice stocksOfGroup(const StockTable& table, int kind, int classGroupNo, int classNo, Region region);
// Records of every kind in an industry class: a general class (classGroupNo,
// 1-based) and/or a detailed class (classNo, 1-based); 0 leaves that part open.
NameListChoice stocksOfIndustryClass(const StockTable& table, int classGroupNo, int classNo, Region region);

// What a two-digit shortcut code names.
struct ShortcutList {
    enum class Kind { Ranking, WatchList, ClassGroup, Foreign };
    Kind kind = Kind::Ranking;
    RankingSource ranking = RankingSource::BuyList;
    int number = 0;    // watch list 0-9, class group 1-22, foreign sub-class 0-2
};
// Shanghai/Shenzhen board rankings ("80"-"89") have no data source in this
// terminal and name nothing, like any code outside the shortcut table.
std::optional<ShortcutList> shortcutList(QByteArrayView code);

// A list of a display board's cycle and its place in it.
struct DisplayBoardList {
    int index = 0;
    NameListChoice choice;
    QString title;
};
// The first list of the cycle after index that has rows (-1: from the
// start), wrapping round; nothing when none has. China: the six market
// classes from the Shanghai indices on (Shanghai A and B shares, Shenzhen
// indices, A and B shares); Taiwan: all instruments.
std::optional<DisplayBoardList> nextDisplayBoardList(const StockTable& table, Region region, int index);

// The message for a class or market menu that matches nothing.
QString noClassMembersMessage(Region region);
// A list command given before the stock table is loaded.
QString tableNotLoadedMessage();
// A menu list or server list that has nothing to show.
QString noListDataMessage();

} // namespace qdx
