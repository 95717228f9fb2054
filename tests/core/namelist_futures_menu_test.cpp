// The futures and spot menu tree built from the stock table's kinds 3-5 and
// the server's exchange and spot-market lists.
#include "core/market/stock_kind.h"
#include "core/market/stock_table.h"
#include "core/namelist/futures_menu_model.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

// Encodes a UTF-8 literal as GB2312, the bytes the China records' names are stored in here.
QByteArray gb(const char* utf8) { return encodeCodePage(QString::fromUtf8(utf8), CodePage::Gb2312); }

struct Row {
    int kind;
    const char* code;      // display code (also the raw code unless raw is set)
    const char* name;      // UTF-8, stored as GB2312
    int market = 0;
    const char* raw = nullptr;
};

// Builds the table in the order the menu builder depends on: startTable with the count, the
// appends, then buildKindLists so records can be found by kind, then markLoaded.
StockTable tableOf(std::initializer_list<Row> rows)
{
    StockTable table;
    table.startTable(int(rows.size()));
    for (const Row& row : rows) {
        STOCK_NAME record;
        record.setCode(row.code);
        record.setRawCode(row.raw ? row.raw : row.code);
        record.setName(gb(row.name));
        record.kind = uint16_t(row.kind);
        record.market = uint8_t(row.market);
        table.append(record);
    }
    table.buildKindLists();
    table.markLoaded();
    return table;
}

// Captions of an item's direct children, as std::string so that gtest prints them on a mismatch.
std::vector<std::string> captions(const FuturesMenuItem& item)
{
    std::vector<std::string> out;
    for (const FuturesMenuItem& child : item.children)
        out.push_back(child.caption.toStdString());
    return out;
}

// Display codes of a leaf's records, in the order the menu holds them.
std::vector<std::string> codes(const FuturesMenuItem& leaf)
{
    std::vector<std::string> out;
    for (const STOCK_NAME& record : leaf.stocks)
        out.push_back(record.codeBytes().toByteArray().toStdString());
    return out;
}

// An exchange entry with its code, its GB name and an empty third member.
EXCHANGE_INFO exchange(const char* code, const char* name)
{
    return EXCHANGE_INFO{code, gb(name), {}};
}

class FuturesMenuTest : public testing::Test {
protected:
    // Captions come from GB names, so every test starts in GB text mode.
    void SetUp() override { setCurrentTextMode(TextMode::Gb); }
};

} // namespace

TEST_F(FuturesMenuTest, TopItemsCarryTheirTagsAndStayEmptyWithoutRecords)
{
    const StockTable table = tableOf({{kKindShanghai, "600000", "浦发银行"}});
    // The request carries the table, the exchange list, the spot-market names and the region. With
    // only a Shanghai share, the three top items (index products, futures and spot, tagged 101 to
    // 103) still appear, each without children.
    const auto menu = buildFuturesMenu({&table, {}, {}, Region::China});
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].tag, 101);
    EXPECT_EQ(menu[1].tag, 102);
    EXPECT_EQ(menu[2].tag, 103);
    EXPECT_EQ(menu[0].caption, QStringLiteral("期 指"));
    for (const FuturesMenuItem& top : menu)
        EXPECT_TRUE(top.children.empty());
}

TEST_F(FuturesMenuTest, IndexProductsStartAChildWheneverTheFirstFourCodeBytesChange)
{
    // IF appears in two separate runs: two children with the same caption.
    const StockTable table = tableOf({{kKindIndexProducts, "IF2406", "沪深300指数2406"},
                                      {kKindIndexProducts, "IF2407", "沪深300指数2407"},
                                      {kKindIndexProducts, "IH2406", "上证50指2406"},
                                      {kKindIndexProducts, "IF2409", "沪深300指数2409"}});
    const auto menu = buildFuturesMenu({&table, {}, {}, Region::China});
    // Prefixes stop at the first digit and at 4 bytes: two GB characters.
    EXPECT_EQ(captions(menu[0]), (std::vector<std::string>{"沪深", "上证", "沪深"}));
    // A child starts whenever the first four code bytes differ from the previous record's. IF2406
    // and IF2407 share "IF24", IH2406 breaks the run, and IF2409 opens a third child instead of
    // rejoining the first.
    EXPECT_EQ(codes(menu[0].children[0]), (std::vector<std::string>{"IF2406", "IF2407"}));
    EXPECT_EQ(codes(menu[0].children[2]), (std::vector<std::string>{"IF2409"}));
}

TEST_F(FuturesMenuTest, NamePrefixIsCutOnACharacterBoundary)
{
    // namePrefix keeps at most the given number of bytes of the GB name, stops at the first digit,
    // and never ends inside a two-byte character. For example, "a螺纹钢" at 4 bytes keeps 1 + 2
    // bytes, because the next character would need bytes 4 and 5.
    struct Case { const char* name; qsizetype bytes; const char* prefix; };
    const Case cases[] = {
        {"铜2409", 6, "铜"},
        {"螺纹钢2410", 6, "螺纹钢"},
        {"螺纹钢2410", 5, "螺纹"},        // the third character would be split
        {"a螺纹钢", 4, "a螺"},
        {"PTA2409", 6, "PTA"},
        {"2409", 6, ""},
        {"沪深三百指数", 4, "沪深"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STOCK_NAME record;
        record.setName(gb(c.name));
        EXPECT_EQ(namePrefix(record, c.bytes), gb(c.prefix));
    }
}

TEST_F(FuturesMenuTest, FuturesGoUnderTheExchangeOfTheirRawCodeAndShareAProductChild)
{
    // The exchange listed as "AA01" takes the raw codes that begin "AA". Copper records F1 and F4
    // share one product child even though "铝" lies between them, and "ZZ" matches no exchange, so
    // F5 is left out.
    const StockTable table = tableOf({{kKindFutures, "F1", "铜2407", 0, "AAcu2407"},
                                      {kKindFutures, "F2", "铝2407", 0, "AAal2407"},
                                      {kKindFutures, "F3", "大豆2407", 0, "BBa02407"},
                                      {kKindFutures, "F4", "铜2408", 0, "AAcu2408"},   // not adjacent to F1
                                      {kKindFutures, "F5", "棉花2407", 0, "ZZcf2407"}}); // no exchange
    const auto menu = buildFuturesMenu(
        {&table, {exchange("AA01", "上海期货交易所"), exchange("BB", "大连商品交易所")}, {}, Region::China});
    const FuturesMenuItem& futures = menu[1];
    EXPECT_EQ(captions(futures), (std::vector<std::string>{"上海期货交易所", "大连商品交易所"}));
    // Exchange children are tagged 10200 plus their position in the exchange list.
    EXPECT_EQ(futures.children[0].tag, 10200);
    EXPECT_EQ(futures.children[1].tag, 10201);
    EXPECT_EQ(captions(futures.children[0]), (std::vector<std::string>{"铜", "铝"}));
    EXPECT_EQ(codes(futures.children[0].children[0]), (std::vector<std::string>{"F1", "F4"}));
    EXPECT_EQ(codes(futures.children[1].children[0]), (std::vector<std::string>{"F3"}));
    // countFuturesMenu counts only the records placed in the menu, 4 of the 5 here.
    EXPECT_EQ(countFuturesMenu(menu).records, 4);   // ZZ is not listed
}

TEST_F(FuturesMenuTest, WithoutAnExchangeListRunsOfTheBuiltInExchangesAreListed)
{
    // With no exchange list, raw codes beginning "01", "02" and "03" go under the built-in 上海, 大连
    // and 郑州, and "04" is dropped. Here a copper record that is not adjacent to the first copper
    // run starts a second "铜" child.
    const StockTable table = tableOf({{kKindFutures, "F1", "铜2407", 0, "01cu2407"},
                                      {kKindFutures, "F2", "铝2407", 0, "01al2407"},
                                      {kKindFutures, "F3", "铜2408", 0, "01cu2408"},   // a second copper run
                                      {kKindFutures, "F4", "豆粕2407", 0, "02m02407"},
                                      {kKindFutures, "F5", "原油2407", 0, "04sc2407"}, // not a built-in exchange
                                      {kKindFutures, "F6", "白糖2407", 0, "03SR2407"}});
    const auto menu = buildFuturesMenu({&table, {}, {}, Region::China});
    const FuturesMenuItem& futures = menu[1];
    EXPECT_EQ(captions(futures), (std::vector<std::string>{"上海", "大连", "郑州"}));
    EXPECT_EQ(futures.children[2].tag, 10202);
    EXPECT_EQ(captions(futures.children[0]), (std::vector<std::string>{"铜", "铝", "铜"}));
    EXPECT_EQ(countFuturesMenu(menu).records, 5);
}

TEST_F(FuturesMenuTest, SpotMarketsAreNamedByTheServerListOrTheBuiltInNames)
{
    // Spot records are grouped by their market byte. Markets 1 and 2 take their captions from the
    // server's "number,name" entries when given, otherwise from built-in names. Market 5 has a
    // name in neither list, so it shows as "其他商品---5".
    const StockTable table = tableOf({{kKindSpot, "S1", "大米", 1},
                                      {kKindSpot, "S2", "小麦", 1},
                                      {kKindSpot, "S3", "钢材", 2},
                                      {kKindSpot, "S4", "白银", 5}});
    struct Case { QList<QByteArray> names; std::vector<std::string> captions; };
    const Case cases[] = {
        {{}, {"重庆渝涪农副产品", "河北滨海大宗商品", "其他商品---5"}},
        {{gb("1,华东农产品"), gb("2,华北大宗&商品")}, {"华东农产品", "华北大宗&商品", "其他商品---5"}},
    };
    for (const Case& c : cases) {
        const auto menu = buildFuturesMenu({&table, {}, c.names, Region::China});
        EXPECT_EQ(captions(menu[2]), c.captions);
        EXPECT_EQ(codes(menu[2].children[0]), (std::vector<std::string>{"S1", "S2"}));
    }
}

TEST_F(FuturesMenuTest, AFullExchangeDropsFurtherProducts)
{
    // Every record is a product of its own.
    StockTable many;
    // Each raw code is "AA", then two letters from i / 26 and i % 26, then "01". Every record is
    // therefore its own product under one exchange.
    many.startTable(int(kExchangeProductSlots) + 2);
    for (int i = 0; i < kExchangeProductSlots + 2; ++i) {
        STOCK_NAME record;
        record.setCode(QByteArray("F") + QByteArray::number(i));
        QByteArray raw = "AA";
        raw.append(char('A' + i / 26 % 26)).append(char('a' + i % 26));
        record.setRawCode(raw + "01");
        record.kind = kKindFutures;
        many.append(record);
    }
    many.buildKindLists();
    const auto menu = buildFuturesMenu({&many, {exchange("AA", "X")}, {}, Region::China});
    // The exchange keeps only kExchangeProductSlots product children, and the two extra records
    // are neither listed nor counted.
    EXPECT_EQ(menu[1].children[0].children.size(), std::size_t(kExchangeProductSlots));
    EXPECT_EQ(countFuturesMenu(menu).records, kExchangeProductSlots);
}
