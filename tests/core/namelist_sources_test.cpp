// Where the stock name list's rows come from.
#include "core/namelist/list_sources.h"
#include "core/namelist/class_menus.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"
#include "core/market/watch_lists.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using market_test::codesOf;
using market_test::record;

// Two kind-96 records in market 24, one of them with signal state 7, and a kind-160 record "TX".
StockTable taiwanTable()
{
    StockTable table;
    STOCK_NAME tsmc = record("2330", 96, "2330");
    tsmc.market = 24;
    tsmc.signalState = 7;
    STOCK_NAME umc = record("2303", 96, "2303");
    umc.market = 24;
    STOCK_NAME index = record("TX", 160, "TX");
    market_test::fillTable(table, {tsmc, umc, index});
    return table;
}

TEST(NameListSources, WatchListStopsAtTheFirstEmptySlotAndFallsBackToAll)
{
    const StockTable table = taiwanTable();
    WatchLists lists;
    // "-" counts as an empty slot, so the list ends there and "2330" after it is not shown.
    // "9999", unknown to the table, is still listed.
    const QByteArray first[] = {"2303", "9999", "-", "2330"};
    lists.setGroup(0, "mine", first);
    lists.refresh(table);
    const NameListChoice chosen = watchList(lists, 0, table);
    // A code the table does not know keeps its own fields.
    EXPECT_EQ(codesOf(chosen.stocks), (std::vector<std::string>{"2303", "9999"}));
    // refresh linked "2303" to its table record, so the list carries the table's kind 96.
    EXPECT_EQ(chosen.stocks[0].kind, 96);

    // Watch list 3 is empty: every instrument instead.
    EXPECT_EQ(codesOf(watchList(lists, 2, table).stocks), (std::vector<std::string>{"2330", "2303", "TX"}));
}

TEST(NameListSources, RankingsKeepTheirOrderSkipUnknownCodesAndSayWhenEmpty)
{
    const StockTable table = taiwanTable();
    struct Case {
        const char* name;
        RankingSource source;
        QByteArray payload;
        std::vector<std::string> codes;
    };
    // Each source reads its own payload form. The buy and sell lists split rows on the sign of the
    // first field and list a code once. Unknown codes such as "7777" are skipped. The energy lists
    // split rows on the sign of the fourth field, and the real-time strong list on the sign of the
    // second.
    const Case cases[] = {
        {"buy side", RankingSource::BuyList, "1,2303,a,1,2,3,4;-1,2330,b,1,2,3,4;1,2330,c,1,2,3,4;", {"2303", "2330"}},
        {"sell side", RankingSource::SellList, "1,2303,a,1,2,3,4;-1,2330,b,1,2,3,4;", {"2330"}},
        {"gain", RankingSource::GainMoney, "2330,n,1,2;7777,n,1,2;2303,n,1,2;", {"2330", "2303"}},
        {"energy plus", RankingSource::EnergyRealPlus, "2330,n,1,5,1,1,1,1;2303,n,2,-5,1,1,1,1;", {"2330"}},
        {"energy minus", RankingSource::EnergyRealMinus, "2330,n,1,5,1,1,1,1;2303,n,2,-5,1,1,1,1;", {"2303"}},
        {"possible tops", RankingSource::PossibleTops, ":2330,1,1;:2303;", {"2303"}},
        {"real-time strong", RankingSource::RealStrong, "2330,1,1;2303,-1,1;", {"2330"}},
        {"end-of-day pick, weak side", RankingSource::EndPickMinus, "END;2330,4;2303,2;", {"2303"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NameListChoice chosen = rankingList(c.source, c.payload, table, Region::Taiwan);
        EXPECT_EQ(codesOf(chosen.stocks), c.codes);
        EXPECT_TRUE(chosen.emptyMessage.isEmpty());
    }
    // An empty payload gives no rows and a message instead. The gain-percent message contains "[".
    const NameListChoice none = rankingList(RankingSource::GainPercent, {}, table, Region::Taiwan);
    EXPECT_TRUE(none.stocks.empty());
    EXPECT_TRUE(none.emptyMessage.contains(QStringLiteral("[")));
    EXPECT_FALSE(rankingList(RankingSource::OverSold, {}, table, Region::Taiwan).emptyMessage.isEmpty());
}

TEST(NameListSources, ClassFiltersAndTheirEmptyMessage)
{
    const StockTable taiwan = taiwanTable();
    // The third argument 24 selects the records whose market byte is 24, and -1 accepts any. A
    // kind with no matching member gives the Big5 pop-up text.
    EXPECT_EQ(codesOf(stocksOfKindClass(taiwan, 96, 24, Region::Taiwan).stocks),
              (std::vector<std::string>{"2330", "2303"}));
    EXPECT_EQ(codesOf(stocksOfKindClass(taiwan, 160, -1, Region::Taiwan).stocks), (std::vector<std::string>{"TX"}));
    // No over-the-counter member: the pop-up text, no rows.
    const NameListChoice otc = stocksOfKindClass(taiwan, 128, 3, Region::Taiwan);
    EXPECT_TRUE(otc.stocks.empty());
    EXPECT_EQ(otc.emptyMessage, QStringLiteral(" \r\n*** 無此類股可供查詢 ***\r\n "));

    StockTable china;
    STOCK_NAME a = record("1600000", 1, "600000");
    a.market = 1;
    a.classNo = 5;
    a.classGroupNo = 2;
    STOCK_NAME b = record("2900901", 1, "900901");
    b.market = 2;
    b.classNo = 5;
    STOCK_NAME s = record("Q000001", 2, "000001");
    s.market = 1;
    s.classNo = 6;
    s.classGroupNo = 2;
    market_test::fillTable(china, {a, b, s});
    // stocksWithPrefix keeps the records whose display code begins with the given byte.
    EXPECT_EQ(codesOf(stocksWithPrefix(china, 'Q', Region::China).stocks), (std::vector<std::string>{"Q000001"}));
    // Board 1 (Shanghai A) class 5; board 3 (Shanghai B) class 5; board 2 group 2.
    EXPECT_EQ(codesOf(stocksOfBoardTag(china, 0x10005, Region::China).stocks), (std::vector<std::string>{"1600000"}));
    EXPECT_EQ(codesOf(stocksOfBoardTag(china, 0x30005, Region::China).stocks), (std::vector<std::string>{"2900901"}));
    EXPECT_EQ(codesOf(stocksOfBoardTag(china, 0x20200, Region::China).stocks), (std::vector<std::string>{"Q000001"}));
    // Board 4 has no member here, so only the GB message comes back.
    EXPECT_EQ(stocksOfBoardTag(china, 0x40005, Region::China).emptyMessage,
              QStringLiteral(" \r\n*** 无此类股可供查询 ***\r\n "));
}

// The class menus: each class under the group its code falls in, and a
// leaf's tag lists exactly the records of its board and class.
TEST(NameListSources, ClassMenusFollowTheServerGroupsAndTagTheirLists)
{
    const TextMode saved = currentTextMode();
    setCurrentTextMode(TextMode::Gb);
    const auto entry = [](const char* code, const char* name) {
        return IndustryClass{code, encodeCodePage(QString::fromUtf8(name), CodePage::Gb2312)};
    };
    ClassLists lists;
    lists.general = {entry("01", "金融"), entry("02", "电子"), entry("03", "")};
    // A leaf's class number is its 1-based position in the detailed list, and its group comes from
    // the first two code digits. "0102" is third in the list, so 保险 gets 0x10103. "09" matches no
    // general entry, and the unnamed "03" gives no group.
    lists.detailed = {entry("0101", "银行"), entry("0201", "半导体"), entry("0102", "保险"), entry("09", "其他")};
    const std::vector<ClassMenuItem> boards = chinaClassGroupMenu(lists);
    ASSERT_EQ(boards.size(), 4u);
    EXPECT_EQ(boards[1].caption, QStringLiteral("深证 A 股"));
    // A group without a name is left out; a class of no group is in none.
    const std::vector<ClassMenuItem>& groups = boards[0].children;
    ASSERT_EQ(groups.size(), 2u);
    const auto leaves = [](const ClassMenuItem& group) {
        std::vector<std::pair<QString, int>> out;
        for (const ClassMenuItem& leaf : group.children)
            out.emplace_back(leaf.caption, leaf.tag);
        return out;
    };
    EXPECT_EQ(leaves(groups[0]), (std::vector<std::pair<QString, int>>{
                                     {QStringLiteral("全部金融"), 0x10100}, {QStringLiteral("银行"), 0x10101},
                                     {QStringLiteral("保险"), 0x10103}}));
    EXPECT_EQ(leaves(groups[1]), (std::vector<std::pair<QString, int>>{{QStringLiteral("全部电子"), 0x10200},
                                                                        {QStringLiteral("半导体"), 0x10202}}));
    // Board 4, group 2, the leaf 半导体 at position 2 in the detailed list, gives 0x40202.
    EXPECT_EQ(boards[3].children[1].children[1].tag, 0x40202);
    EXPECT_TRUE(chinaClassGroupMenu(ClassLists{}).empty());

    StockTable china;
    STOCK_NAME bank = record("1600000", 1, "600000");
    bank.market = 1;
    bank.classNo = 1;
    bank.classGroupNo = 1;
    STOCK_NAME insurer = record("1601318", 1, "601318");
    insurer.market = 1;
    insurer.classNo = 3;
    insurer.classGroupNo = 1;
    market_test::fillTable(china, {bank, insurer});
    // These records use the same class and group numbers as the menu tags, so a leaf's tag returns
    // its own records, and the group's "全部" tag, class 0, returns both.
    EXPECT_EQ(codesOf(stocksOfBoardTag(china, groups[0].children[1].tag, Region::China).stocks),
              (std::vector<std::string>{"1600000"}));
    EXPECT_EQ(codesOf(stocksOfBoardTag(china, groups[0].children[0].tag, Region::China).stocks),
              (std::vector<std::string>{"1600000", "1601318"}));

    setCurrentTextMode(TextMode::Big5);
    // The over-the-counter category menu for kind 128 has 21 items. The first, tagged -1, stands
    // for all, and the tag of the others matches their position, as 電子-櫃檯 shows at 13.
    const std::vector<ClassMenuItem> otc = taiwanCategoryMenu(128);
    ASSERT_EQ(otc.size(), 21u);
    EXPECT_EQ(otc.front().tag, -1);
    EXPECT_EQ(otc[13].caption, QStringLiteral("電子-櫃檯"));
    EXPECT_EQ(otc[13].tag, 13);
    setCurrentTextMode(saved);
}

// A display board goes round the market classes, passing over empty ones.
TEST(NameListSources, DisplayBoardCycleSkipsEmptyMarketsAndWraps)
{
    StockTable china;
    STOCK_NAME index = record("0000001", 1, "000001");
    STOCK_NAME shareA = record("1600000", 1, "600000");
    STOCK_NAME shenzhenA = record("Q000001", 2, "000001");
    market_test::fillTable(china, {shareA, shenzhenA, index});
    std::vector<std::pair<int, QString>> seen;
    int at = -1;
    for (int i = 0; i < 4; ++i) {
        // Each call starts after the given index, -1 meaning the start. The cycle goes 0 and 1,
        // skips the empty classes 2 and 3, reaches 4, and wraps to 0, each step holding one
        // record.
        const std::optional<DisplayBoardList> next = nextDisplayBoardList(china, Region::China, at);
        ASSERT_TRUE(next);
        at = next->index;
        seen.emplace_back(at, next->title);
        EXPECT_EQ(next->choice.stocks.size(), 1u);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, QString>>{{0, QStringLiteral("上证 － 指数类")},
                                                          {1, QStringLiteral("上证 － A 股类")},
                                                          {4, QStringLiteral("深证 － A 股类")},
                                                          {0, QStringLiteral("上证 － 指数类")}}));
    // A table with no records has no board to show.
    EXPECT_FALSE(nextDisplayBoardList(StockTable{}, Region::China, -1));

    const StockTable taiwan = taiwanTable();
    // Taiwan has one board list, holding every record of the table.
    const std::optional<DisplayBoardList> all = nextDisplayBoardList(taiwan, Region::Taiwan, 0);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->choice.stocks.size(), 3u);
    EXPECT_EQ(all->title, QStringLiteral("上市、櫃檯各纇股"));
}

TEST(NameListSources, ListsOfCodesFromOtherWindows)
{
    const StockTable table = taiwanTable();
    const QByteArray codes[] = {"TX", "0000", "2330"};
    // listOfCodes keeps the order given and drops codes the table lacks, such as "0000".
    // listOfKindCodes needs both kind and code to match, so (128, "2303") is dropped. An empty
    // input gives a message.
    EXPECT_EQ(codesOf(listOfCodes(codes, table).stocks), (std::vector<std::string>{"TX", "2330"}));
    const std::pair<int, QByteArray> pairs[] = {{96, "2303"}, {128, "2303"}};
    EXPECT_EQ(codesOf(listOfKindCodes(pairs, table).stocks), (std::vector<std::string>{"2303"}));
    EXPECT_FALSE(listOfCodes({}, table).emptyMessage.isEmpty());
}

TEST(NameListSources, ShortcutCodes)
{
    using K = ShortcutList::Kind;
    struct Case { const char* code; std::optional<K> kind; int number; RankingSource ranking; };
    // The two-digit codes 20 to 41 give class groups 1 to 22. Code 50 gives watch list 9, and 51
    // to 59 give lists 0 to 8. Code 62 gives foreign list 2. Codes 70, 72 and 78 give rankings.
    // Codes outside these ranges, and any that are not two digits, give nothing.
    const Case cases[] = {
        {"20", K::ClassGroup, 1, RankingSource::BuyList},   {"41", K::ClassGroup, 22, RankingSource::BuyList},
        {"50", K::WatchList, 9, RankingSource::BuyList},    {"51", K::WatchList, 0, RankingSource::BuyList},
        {"59", K::WatchList, 8, RankingSource::BuyList},    {"62", K::Foreign, 2, RankingSource::BuyList},
        {"70", K::Ranking, 0, RankingSource::RealStrong},   {"72", K::Ranking, 0, RankingSource::SellList},
        {"78", K::Ranking, 0, RankingSource::LastingShort},
        {"19", {}, 0, {}}, {"42", {}, 0, {}}, {"63", {}, 0, {}}, {"79", {}, 0, {}}, {"80", {}, 0, {}},
        {"5", {}, 0, {}}, {"5a", {}, 0, {}}, {"500", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<ShortcutList> list = shortcutList(c.code);
        ASSERT_EQ(list.has_value(), c.kind.has_value());
        if (!list)
            continue;
        EXPECT_EQ(list->kind, *c.kind);
        if (list->kind == K::Ranking)
            EXPECT_EQ(list->ranking, c.ranking);
        else
            EXPECT_EQ(list->number, c.number);
    }
}

} // namespace
} // namespace qdx
