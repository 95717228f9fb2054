// FindStockByCode and FindStockByKindCode: short queries match the first
// record, in table order, whose code begins with them; 8 and 9 (7 and 8 for
// raw codes) need the whole code, case-free after the exact part. The index
// must give exactly the answers of a walk through the table.
#include "core/market/stock_code_index.h"
#include "core/market/stock_table.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

#include <random>

using namespace qdx;
using namespace qdx::market_test;

namespace {

int positionOf(const StockTable& table, const STOCK_NAME* found)
{
    return found ? static_cast<int>(found - table.records().data()) : -1;
}

} // namespace

TEST(StockLookup, FindStockByCodeMatchesByPrefixOrWholeCode)
{
    StockTable table;
    fillTable(table, {record("23301"), record("2330"), record("1234567ab"), record("1234567AB"),
                      record("12345678"), record("AbcdefgH"), record("ABCDEFGHIJ"), record("23")});
    struct Case { const char* query; int position; };
    const Case cases[] = {
        {"", -1}, {"2", -1}, {"23", -1},            // under 3 characters: none
        {"233", 0},                                 // first in table order with the prefix
        {"2330", 0},                                // a longer code before the exact one wins
        {"23301", 0}, {"233011", -1},
        {"1234567", 2},                             // 7: still a prefix match
        {"12345678", 4},                            // 8: the whole code
        {"1234567A", -1},                           // no 8-character code 1234567a
        {"1234567AB", 2}, {"1234567aB", 2},         // 9: case-free after the 7th, first wins
        {"1234567XY", -1},
        {"AbcdefgH", 5}, {"Abcdefgh", 5},
        {"abcdefgH", -1},                           // the first 7 are compared exactly
        {"ABCDEFGHI", -1},                          // 9 characters need an equal code
        {"ABCDEFGHIJ", -1},                         // 10 characters: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(positionOf(table, table.FindStockByCode(c.query)), c.position);
        EXPECT_EQ(scanForCode(table.records(), c.query), c.position);
    }
}

TEST(StockLookup, FindStockByExactCodeSkipsLongerCodesThatBeginTheSame)
{
    StockTable table;
    fillTable(table, {record("A0011"), record("A001")});
    ASSERT_NE(table.FindStockByExactCode("A001"), nullptr);
    EXPECT_EQ(table.FindStockByExactCode("A001")->codeBytes(), "A001");
    EXPECT_EQ(table.FindStockByExactCode("A0011")->codeBytes(), "A0011");
    EXPECT_EQ(table.FindStockByExactCode("A00"), nullptr);
    EXPECT_EQ(table.FindStockByExactCode(""), nullptr);
}

TEST(StockLookup, FindStockByKindCodeConsidersOnlyThatKind)
{
    StockTable table;
    fillTable(table, {record("\x90IF2406", 4, "IF2406"), record("pIF2406", 3, "IF2406"),
                      record("\x91" "ABCDEFG", 4, "ABCDEFG"), record("0600000", 1, "600000"),
                      record("\x90IF24067XY", 4, "IF24067XY")});
    struct Case { int kind; const char* raw; int position; };
    const Case cases[] = {
        {4, "IF2406", 0}, {3, "IF2406", 1}, {5, "IF2406", -1},
        {4, "IF", 0}, {4, "I", -1},                    // 2 characters is the shortest query
        {4, "ABCDEFg", 2}, {4, "aBCDEFG", -1},         // 7: case-free after the 6th
        {1, "600", 3}, {2, "600000", -1},
        {4, "IF24067XY", -1},                          // 9 characters: none
        {4, "IF24067x", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.raw);
        EXPECT_EQ(positionOf(table, table.FindStockByKindCode(c.kind, c.raw)), c.position);
        EXPECT_EQ(scanForKindCode(table.records(), c.kind, c.raw), c.position);
    }
}

TEST(StockLookup, IndexAgreesWithTheWalkOnCrowdedCodes)
{
    // Few characters, many shared prefixes and case twins: every query the
    // rules can tell apart, checked against the walk in table order.
    std::mt19937 random(20240611);
    const QByteArray alphabet = "01aA";
    const auto randomText = [&](int length) {
        QByteArray text;
        for (int i = 0; i < length; ++i)
            text.append(alphabet[int(random() % alphabet.size())]);
        return text;
    };
    QList<STOCK_NAME> records;
    for (int i = 0; i < 600; ++i) {
        const QByteArray raw = randomText(2 + int(random() % 8));
        records.append(record(randomText(3 + int(random() % 8)), 1 + int(random() % 3), raw));
    }
    StockTable table;
    fillTable(table, records);
    for (int i = 0; i < 4000; ++i) {
        const QByteArray query = randomText(1 + int(random() % 11));
        const int kind = 1 + int(random() % 3);
        ASSERT_EQ(table.positionOfCode(query), scanForCode(table.records(), query)) << query.data();
        ASSERT_EQ(positionOf(table, table.FindStockByKindCode(kind, query)),
                  scanForKindCode(table.records(), kind, query)) << kind << " " << query.data();
    }
}
