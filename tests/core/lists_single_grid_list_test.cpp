// The single-grid list windows' content: buy/sell split, what is kept for
// codes the stock table lacks, and the counted captions.
#include "core/lists/single_grid_list.h"
#include "core/text/text_mode.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using market_test::big5;
using market_test::fillTable;
using market_test::record;
using market_test::str;

class SingleGridListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Captions and state texts in the Traditional script.
        previousMode_ = currentTextMode();
        setCurrentTextMode(TextMode::Big5);
        STOCK_NAME a = record("2330", 96, "2330");
        a.setName(big5("台積電"));
        a.signalState = 1;
        STOCK_NAME b = record("2317", 96, "2317");
        b.setName(big5("鴻海"));
        b.signalState = 40;   // a state without a text
        fillTable(table_, {a, b});
    }

    SingleGridContent build(SingleGridList list, const QByteArray& payload) const
    {
        return buildSingleGridList(list, payload, table_, Region::Taiwan);
    }

    void TearDown() override { setCurrentTextMode(previousMode_); }

    StockTable table_;
    TextMode previousMode_ = TextMode::Big5;
};

TEST_F(SingleGridListTest, BuyAndSellSplitBySignAndKeepUnknownCodes)
{
    const QByteArray payload = "1,2330,A,10050,10100,9900,10000;0,2317,B,1,2,3,4;1,9999,X,100,200,300,400;-1,2330,C,1,1,1,1;";
    const SingleGridContent buy = build(SingleGridList::BuyList, payload);
    ASSERT_EQ(buy.grid.rows.size(), 2);
    EXPECT_EQ(buy.grid.rows[0], (QStringList{"2330", "A", "100.50", "101.00", "99.00", "100.00"}));
    // A code the table lacks is shown and kept as listed.
    EXPECT_EQ(str(buy.grid.keptAt(1)->codeBytes()), "9999");
    EXPECT_EQ(buy.caption(), QString::fromUtf8("參考買進各股 [共有 2 ]"));
    const SingleGridContent sell = build(SingleGridList::SellList, payload);
    ASSERT_EQ(sell.grid.rows.size(), 2);
    EXPECT_EQ(sell.caption(), QString::fromUtf8("參考賣出各股 [共有 2 ]"));
    // Two table records: at most two stocks are kept, the rest only shown.
    EXPECT_EQ(sell.grid.keptCount(), 2);
}

TEST_F(SingleGridListTest, ConditionSearchListsKnownStocksWithStateTexts)
{
    const SingleGridContent c = build(SingleGridList::ConditionSearch, "9999;2330;2317;");
    ASSERT_EQ(c.grid.rows.size(), 2);
    EXPECT_EQ(c.grid.rows[0], (QStringList{"2330", QString::fromUtf8("台積電"), QString::fromUtf8("參考買進")}));
    EXPECT_EQ(c.grid.rows[1][2], QString());
    EXPECT_EQ(str(c.grid.keptAt(1)->codeBytes()), "2317");
    EXPECT_EQ(c.caption(), QString::fromUtf8("智能選股 [共有 2 ]"));
    EXPECT_EQ(build(SingleGridList::ConditionSearch, "").caption(), QString::fromUtf8("智能選股 [共有 0 ]"));
}

TEST_F(SingleGridListTest, GainListsAreNotCounted)
{
    const SingleGridContent c = build(SingleGridList::GainMoney, "2330,A,5000,12.5;9999,X,100,1.0;");
    ASSERT_EQ(c.grid.rows.size(), 2);
    EXPECT_EQ(c.grid.rows[0], (QStringList{"2330", "A", "5000", "12.5"}));
    EXPECT_EQ(c.caption(), QString::fromUtf8("獲利(金額)排名列表(100名)"));
}

} // namespace
} // namespace qdx
