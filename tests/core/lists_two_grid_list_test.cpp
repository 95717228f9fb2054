// The two-grid list windows' content: which grid each record goes to, the
// heading rows, the stocks the rows keep and the counted captions.
#include "core/lists/two_grid_list.h"
#include "core/text/text_mode.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using market_test::big5;
using market_test::fillTable;
using market_test::record;
using market_test::str;

// Returns a table record whose name is stored as the Big5 bytes of name.
STOCK_NAME named(const QByteArray& code, const char* name)
{
    STOCK_NAME r = record(code, 96, code);
    r.setName(big5(name));
    return r;
}

class TwoGridListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Captions and state texts in the Traditional script.
        previousMode_ = currentTextMode();
        setCurrentTextMode(TextMode::Big5);
        QList<STOCK_NAME> records;
        // Seventy filler stocks, codes 1000 to 1069, plus four named ones give 74 records. That
        // keeps the kept-row limit of table count + 2 above every payload here.
        for (int i = 0; i < 70; ++i)
            records << named(QByteArray::number(1000 + i), "股票");
        records << named("2330", "台積電") << named("2317", "鴻海") << named("2454", "聯發科") << named("1101", "台泥");
        fillTable(table_, records);
    }

    TwoGridContent build(TwoGridList list, const QByteArray& payload) const
    {
        return buildTwoGridList(list, payload, table_, Region::Taiwan);
    }

    static QByteArray energy(const QByteArray& code, const QByteArray& value)
    {
        // The fourth field is the value whose sign picks the grid. The name field is "N" plus the
        // code.
        return code + ",N" + code + ",1," + value + ",1,2,3,4;";
    }

    void TearDown() override { setCurrentTextMode(previousMode_); }

    StockTable table_;
    TextMode previousMode_ = TextMode::Big5;
};

TEST_F(TwoGridListTest, RecentDayEnergyHeadsBothGridsAndSplitsBySign)
{
    // A heading record comes first, then 30 positive values (90.5 down to 61.5) and 30 negative
    // ones (-30.5 to -59.5).
    QByteArray payload = "01/02-01/08," + big5("近5日統計") + ",1-30,x,%,%,%,%;";
    for (int i = 0; i < 30; ++i)
        payload += energy(QByteArray::number(1000 + i), QByteArray::number(90 - i) + ".5");
    for (int i = 30; i < 60; ++i)
        payload += energy(QByteArray::number(1000 + i), "-" + QByteArray::number(i) + ".5");
    const TwoGridContent c = build(TwoGridList::EnergyDay, payload);
    ASSERT_EQ(c.upper.headingRows.size(), 1);
    ASSERT_EQ(c.lower.headingRows.size(), 1);
    EXPECT_EQ(c.upper.headingRows[0][1], QString::fromUtf8("近5日統計"));
    EXPECT_EQ(c.upper.rows.size(), 30);
    EXPECT_EQ(c.lower.rows.size(), 30);
    // The heading keeps no stock: data row 0 of each grid keeps its first record.
    EXPECT_EQ(str(c.upper.keptAt(0)->codeBytes()), "1000");
    EXPECT_EQ(str(c.lower.keptAt(0)->codeBytes()), "1030");
    EXPECT_EQ(str(c.lower.keptAt(29)->codeBytes()), "1059");
    // Energy windows show both grids and the bare title.
    EXPECT_TRUE(c.upperShown());
    EXPECT_TRUE(c.lowerShown());
    EXPECT_EQ(c.caption(), twoGridTitle(TwoGridList::EnergyDay));
}

TEST_F(TwoGridListTest, RealTimeFirstNegativeRecordStaysAboveAndRowsKeepTheirOwnStocks)
{
    const QByteArray payload = energy("2330", "-1.5") + energy("2317", "-2.5") + energy("2454", "-3.5");
    // Every value is negative, yet the first record stays in the upper grid and only the rest go
    // below. The real-time list has no heading.
    const TwoGridContent c = build(TwoGridList::EnergyReal, payload);
    ASSERT_EQ(c.upper.rows.size(), 1);
    ASSERT_EQ(c.lower.rows.size(), 2);
    EXPECT_EQ(c.upper.headingRows.size(), 0);
    EXPECT_EQ(str(c.upper.keptAt(0)->codeBytes()), "2330");
    // Each lower row keeps the stock it shows.
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        // The kept stock and the shown code must agree row by row.
        EXPECT_EQ(c.lower.rows[row][0], QString::fromLatin1(c.lower.keptAt(row)->codeBytes()));
    }
}

TEST_F(TwoGridListTest, EnergyRecordsTheTableLacksAreShownAndKept)
{
    // 9999 is not in the table, but an energy record carries its own name, so the row is shown and
    // keeps a record built from that name.
    const TwoGridContent c = build(TwoGridList::EnergyReal, energy("9999", "5") + energy("2330", "4"));
    ASSERT_EQ(c.upper.rows.size(), 2);
    EXPECT_EQ(str(c.upper.keptAt(0)->codeBytes()), "9999");
    EXPECT_EQ(str(c.upper.keptAt(0)->nameBytes()), "N9999");
}

TEST_F(TwoGridListTest, SelectedStatesSplitMarkAndCount)
{
    // After the END header, states 4 and 3 go above and 2 and 1 below. 9999 is missing from the
    // table and appears in neither grid.
    const QByteArray payload = "END 20260318;2330,4;2317,3;9999,4;2454,1;1101,2;";
    const TwoGridContent c = build(TwoGridList::SelectEnd, payload);
    ASSERT_EQ(c.upper.rows.size(), 2);
    ASSERT_EQ(c.lower.rows.size(), 2);
    EXPECT_EQ(c.upper.rows[0][2], QString::fromUtf8("    強勢"));
    EXPECT_EQ(c.upper.rows[1][2], QString::fromUtf8("可能強勢"));
    EXPECT_EQ(c.lower.rows[0][2], QString::fromUtf8("可能弱勢"));
    EXPECT_EQ(c.lower.rows[1][2], QString::fromUtf8("    弱勢"));
    const auto keptName = [](const ListGrid& g, int row) { return g.keptAt(row)->displayName(Region::Taiwan); };
    // Kept names are marked by state: 4 adds "+", 2 adds "-", and 3 and 1 add a space.
    EXPECT_EQ(keptName(c.upper, 0), QString::fromUtf8("台積電+"));
    EXPECT_EQ(keptName(c.upper, 1), QString::fromUtf8("鴻海 "));
    EXPECT_EQ(keptName(c.lower, 0), QString::fromUtf8("聯發科 "));
    EXPECT_EQ(keptName(c.lower, 1), QString::fromUtf8("台泥-"));
    // The caption appends the upper and lower row counts to the title.
    EXPECT_EQ(c.caption(), twoGridTitle(TwoGridList::SelectEnd) + " ( 2 , 2 )");
}

TEST_F(TwoGridListTest, PickSectionsGoToTheirGrids)
{
    // One stock per section; each window shows its two sections.
    const QByteArray payload = ":2330,1.0,2.0;:2317;:2454;:1101;:1000;:1001,1,2;:1002,-1,2;:1003,3,4;:1004,-3,4;:1005;:1006;";
    struct Case {
        TwoGridList list;
        const char* upper;
        const char* lower;
    };
    // Sections begin with ':' and are numbered 0 to 10 in payload order. Section 0 alone fills the
    // decision window. The other windows take sections 2 and 1, 4 and 3, 5 and 6, 7 and 8, and 9
    // and 10 as upper and lower.
    const Case cases[] = {
        {TwoGridList::PickDecision, "2330", nullptr},
        {TwoGridList::PickTopBottom, "2454", "2317"},        // bottoms above, tops below
        {TwoGridList::PickOverBoughtSold, "1000", "1101"},   // over-sold above, over-bought below
        {TwoGridList::PickEnergy3Days, "1001", "1002"},
        {TwoGridList::PickEnergy6Days, "1003", "1004"},
        {TwoGridList::PickContinued, "1005", "1006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.list));
        const TwoGridContent content = build(c.list, payload);
        ASSERT_EQ(content.upper.keptCount(), 1);
        EXPECT_EQ(str(content.upper.keptAt(0)->codeBytes()), c.upper);
        if (c.lower) {
            ASSERT_EQ(content.lower.keptCount(), 1);
            EXPECT_EQ(str(content.lower.keptAt(0)->codeBytes()), c.lower);
        } else {
            EXPECT_EQ(content.lower.keptCount(), 0);
            // With no lower section, the lower grid keeps nothing and is hidden.
            EXPECT_FALSE(content.lowerShown());
        }
    }
}

TEST_F(TwoGridListTest, UserPickListBringsItsTitleAndColumns)
{
    // The header carries the title and the extra column titles A and B. 2330, with a positive
    // first value, goes above and 2317, with a negative one, goes below. 9999 and the short 1101
    // record show in neither grid.
    const QByteArray payload = "3," + big5("主力排名") + ",A,B;2330,1.5,7;2317,-2,8;9999,1,1;1101,4;";
    const TwoGridContent c = build(TwoGridList::UserPick, payload);
    EXPECT_EQ(c.title, QString::fromUtf8("主力排名"));
    EXPECT_EQ(c.upper.titles.size(), 4);
    EXPECT_EQ(c.upper.titles.mid(2), (QStringList{"A", "B"}));
    ASSERT_EQ(c.upper.rows.size(), 1);
    EXPECT_EQ(c.upper.rows[0], (QStringList{"2330", QString::fromUtf8("台積電"), "1.5", "7"}));
    ASSERT_EQ(c.lower.rows.size(), 1);
    EXPECT_EQ(c.caption(), QString::fromUtf8("主力排名 ( 1 , 1 )"));
}

TEST_F(TwoGridListTest, ServerColumnCountIsCapped)
{
    QByteArray header = "0,T";
    for (int i = 0; i < 5000; ++i)
        header += ",C";
    const TwoGridContent c = build(TwoGridList::UserPick, header + ";");
    // Of 5000 column titles, at most 32 follow the code and name columns.
    EXPECT_LE(c.upper.titles.size(), 2 + 32);
}

TEST_F(TwoGridListTest, RowsPastTheTableCountAreShownButNotKept)
{
    StockTable small;
    fillTable(small, {named("2330", "台積電")});
    QByteArray payload;
    for (int i = 0; i < 5; ++i)
        payload += energy(QByteArray::number(5000 + i), "1");
    const TwoGridContent c = buildTwoGridList(TwoGridList::EnergyReal, payload, small, Region::Taiwan);
    EXPECT_EQ(c.upper.rows.size(), 5);
    // One table record allows 1 + 2 = 3 kept rows, so rows 3 and 4 are shown but not kept.
    EXPECT_EQ(c.upper.keptCount(), 3);   // the table's count + 2
    EXPECT_FALSE(c.upper.keptAt(3).has_value());
    EXPECT_FALSE(c.upper.keptAt(-1).has_value());

    const TwoGridContent none = buildTwoGridList(TwoGridList::EnergyReal, payload, StockTable(), Region::Taiwan);
    EXPECT_EQ(none.upper.rows.size(), 5);
    // An empty table keeps no rows at all, while all five rows are still shown.
    EXPECT_EQ(none.upper.keptCount(), 0);
}

TEST_F(TwoGridListTest, ChinaEnergyCodesDropTheirMarketLetter)
{
    const TwoGridContent c = buildTwoGridList(TwoGridList::EnergyReal, "0600000,N,1,2,1,2,3,4;", table_, Region::China);
    ASSERT_EQ(c.upper.rows.size(), 1);
    // In China the shown code drops its leading market digit, while the kept record keeps all
    // seven bytes.
    EXPECT_EQ(c.upper.rows[0][0], QString("600000"));
    EXPECT_EQ(str(c.upper.keptAt(0)->codeBytes()), "0600000");
}

} // namespace
} // namespace qdx
