// The common stock list tree (one node per key, one child per title) and the
// table viewer's row layout.
#include "core/market/common_list_tree.h"
#include "core/text/comma_table.h"

#include <gtest/gtest.h>

using namespace qdx;

TEST(CommonListTree, TitlesGroupUnderTheirKeyAndResendsAddNoNode)
{
    CommonListTree tree;
    EXPECT_TRUE(tree.add("S01", "新能源", 0));
    EXPECT_TRUE(tree.add("S01", "半導體", 1));     // same key, another title
    EXPECT_TRUE(tree.add("1001", "起漲", 2));
    EXPECT_FALSE(tree.add("S01", "新能源", 0));    // the list sent again
    EXPECT_FALSE(tree.add("S01", "半導體", 4));    // refilled at another index: the node follows it
    ASSERT_EQ(tree.keys().size(), 2u);
    EXPECT_EQ(tree.keys()[0].key, "S01");
    ASSERT_EQ(tree.keys()[0].titles.size(), 2u);
    EXPECT_EQ(tree.keys()[0].titles[1].title, "半導體");
    EXPECT_EQ(tree.keys()[0].titles[1].index, 4);
    EXPECT_EQ(tree.keys()[1].titles.size(), 1u);
    // The same title under another key is another list.
    EXPECT_TRUE(tree.add("1001", "新能源", 5));
    EXPECT_EQ(tree.keys()[1].titles.size(), 2u);
}

TEST(CommaTable, RowsAreLaidOutInOrderOrReversedBelowTheHeading)
{
    struct Case { QStringList lines; bool reversed; std::vector<QString> firstCells; int columns; };
    const Case cases[] = {
        {{"H,x", "A,1", "B,2", "C,3"}, false, {"H", "A", "B", "C"}, 2},
        {{"H,x", "A,1", "B,2", "C,3"}, true, {"H", "C", "B", "A"}, 2},
        {{"H"}, true, {"H"}, 2},
        {{"a,b,c", "d"}, false, {"a", "d"}, 3},
        {{}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        const CommaTable table = layoutCommaTable(c.lines, c.reversed);
        std::vector<QString> first;
        for (const QStringList& row : table.rows)
            first.push_back(row.value(0));
        EXPECT_EQ(first, c.firstCells);
        EXPECT_EQ(table.columns, c.columns);
    }
}

TEST(CommaTable, CellsPastTheColumnLimitAreDropped)
{
    QStringList cells;
    for (int i = 0; i < 120; ++i)
        cells << QString::number(i);
    const CommaTable table = layoutCommaTable({cells.join(',')}, false);
    EXPECT_EQ(table.columns, 100);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].size(), 100);
    EXPECT_EQ(table.rows[0].back(), "99");
}
