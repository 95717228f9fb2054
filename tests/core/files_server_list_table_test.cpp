// The list windows' tables: payloads resolved against the stock table.
#include "core/files/list_texts.h"
#include "core/files/server_list_table.h"
#include "market_test_support.h"
#include "core/text/text_mode.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using market_test::fillTable;
using market_test::gb;
using market_test::record;

// Two stock records stand in the table: "0600000" on market 1 and "P000001" on market 2. Their
// signalState values, 3 and 12, are what the state-text columns are built from.
class ServerListTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        STOCK_NAME shanghai = record("0600000", 1, "600000");
        shanghai.setName(gb("浦发银行"));
        shanghai.signalState = 3;
        STOCK_NAME shenzhen = record("P000001", 2, "000001");
        shenzhen.setName(gb("平安银行"));
        shenzhen.signalState = 12;
        fillTable(table_, {shanghai, shenzhen});
    }

    // Collects column 0 of every row. row.value(0) yields an empty string for a row with no cells
    // instead of failing.
    QStringList codes(const ServerListTable& t) const
    {
        QStringList out;
        for (const QStringList& row : t.rows)
            out << row.value(0);
        return out;
    }

    StockTable table_;
};

// "0999999" is not in the table, so three records make two rows of four columns: code, name and
// the two listed values.
TEST_F(ServerListTableTest, UnknownCodesAreSkippedAndNamesComeFromTheTable)
{
    // The listed name is ignored: the stock record names the row.
    const ServerListTable t = buildServerListTable(
        ServerList::GainMoney, "0600000,whatever,1200,3.5;0999999,gone,1,1;P000001,x,800,2.1;",
        table_, Region::China);
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.columns.size(), 4);
    EXPECT_EQ(t.rows[0][1], QString::fromUtf8("浦发银行"));
    EXPECT_EQ(t.rows[0].mid(2), (QStringList{"1200", "3.5"}));
    EXPECT_EQ(t.rows[1][1], QString::fromUtf8("平安银行"));
    // China codes are shown with their market label instead of the prefix byte.
    EXPECT_TRUE(t.rows[0][0].endsWith("600000"));
    EXPECT_FALSE(t.rows[0][0].startsWith('0'));
}

TEST_F(ServerListTableTest, BuyAndSellListsSplitOneReplyBySign)
{
    // The first field's sign decides the list: 1 rows go to the buy list and -1 rows to the sell
    // list, so each call keeps one of the two records.
    const QByteArray payload = "1,0600000,n,1000,1100,900,1050;-1,P000001,n,2000,2100,1900,1950;";
    const auto buy = buildServerListTable(ServerList::BuyList, payload, table_, Region::China);
    const auto sell = buildServerListTable(ServerList::SellList, payload, table_, Region::China);
    ASSERT_EQ(buy.rows.size(), 1);
    ASSERT_EQ(sell.rows.size(), 1);
    // The four prices come out at a hundredth with two decimals, so 1000 becomes "10.00" and 1050
    // becomes "10.50".
    EXPECT_EQ(buy.rows[0].mid(2), (QStringList{"10.00", "11.00", "9.00", "10.50"}));
    EXPECT_TRUE(sell.rows[0][0].endsWith("000001"));
}

// Splitting the payload on ':' makes the text before the first ':' section 0, so each run of
// colons skips sections. By that count, the decision picks are section 1, the energy record is
// section 6 and the continued record is section 10.
TEST_F(ServerListTableTest, PickMenusShowTheirOwnSectionsWithStateTexts)
{
    // Sections: 1 decision picks, 2 top, 3 bottom, ..., 10 and 11 continued.
    const QByteArray payload = ":0600000,1.5,-0.2;:0600000;:P000001;:::0600000,10,20;::::P000001;:";
    const auto decision = buildServerListTable(ServerList::PickDecision, payload, table_, Region::China);
    ASSERT_EQ(decision.rows.size(), 1);
    // The state column comes from the stock record's signalState (3 here), not from the payload.
    EXPECT_EQ(decision.rows[0].mid(2), (QStringList{"1.5", "-0.2", strengthStateText(3)}));

    const auto topBottom = buildServerListTable(ServerList::PickTopBottom, payload, table_, Region::China);
    ASSERT_EQ(topBottom.rows.size(), 2);
    EXPECT_EQ(topBottom.rows[0].last(), pickStateText(1));
    EXPECT_EQ(topBottom.rows[1].last(), pickStateText(3));

    const auto energy = buildServerListTable(ServerList::PickEnergy3Days, payload, table_, Region::China);
    ASSERT_EQ(energy.rows.size(), 1);
    EXPECT_EQ(energy.rows[0].mid(2), (QStringList{"10", "20"}));

    const auto continued = buildServerListTable(ServerList::PickContinued, payload, table_, Region::China);
    ASSERT_EQ(continued.rows.size(), 1);
    EXPECT_EQ(continued.rows[0].last(), pickStateText(5));
}

// Each row's last column is the state text for that stock's signalState (3 and 12), and the
// unknown "0123456" is skipped.
TEST_F(ServerListTableTest, ConditionSearchShowsEachStocksStateAndItsOwnEmptyText)
{
    const auto found = buildServerListTable(ServerList::ConditionSearch, "0600000;P000001;0123456;",
                                            table_, Region::China);
    ASSERT_EQ(found.rows.size(), 2);
    EXPECT_EQ(found.rows[0].last(), conditionStateText(3));
    EXPECT_EQ(found.rows[1].last(), conditionStateText(12));

    // An empty payload gives no rows but still sets the list's own empty-table text.
    const auto none = buildServerListTable(ServerList::ConditionSearch, "", table_, Region::China);
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.emptyText, conditionSearchEmptyText());
}

// The eight columns are code, name and six values. The values pass through as written, signs
// included.
TEST_F(ServerListTableTest, EnergyRankingKeepsItsEightColumns)
{
    const auto t = buildServerListTable(
        ServerList::EnergyReal, "0600000,n,1,99,-5,6,7,8;P000001,n,2,-3,1,2,3,4;", table_, Region::China);
    EXPECT_EQ(t.columns.size(), 8);
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[1].mid(2), (QStringList{"2", "-3", "1", "2", "3", "4"}));
}

} // namespace
} // namespace qdx
