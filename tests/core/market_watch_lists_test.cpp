// The watch-list store: ten groups of twenty slots, linked to the table.
#include "core/market/stock_table.h"
#include "core/market/watch_lists.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::market_test;

// Group 9 gets 25 codes, "2310" to "2334" ("23" plus 10 to 34), so the checks can show that slot
// 19 holds the twentieth code, "2329", and that codes past the twentieth find no slot.
TEST(WatchLists, GroupsHoldTwentyCodesUntilTheTableLinksThem)
{
    WatchLists watch;
    QList<QByteArray> codes;
    for (int i = 0; i < 25; ++i)
        codes.append("23" + QByteArray::number(10 + i));
    codes[1] = QByteArray(16, '9');   // too long for a slot: stays empty
    codes[2] = "";
    // The 300-byte name is accepted but stored cut to kMaxWatchGroupNameBytes. Indices 10 and -1
    // lie outside the ten groups, so setGroup refuses them.
    EXPECT_TRUE(watch.setGroup(9, QByteArray(300, 'g'), codes));
    EXPECT_FALSE(watch.setGroup(10, "x", codes));
    EXPECT_FALSE(watch.setGroup(-1, "x", codes));

    const WatchGroup& group = watch.group(9);
    EXPECT_EQ(group.name.size(), kMaxWatchGroupNameBytes);
    EXPECT_EQ(str(group.slots[0].codeBytes()), "2310");
    EXPECT_TRUE(group.slots[1].isEmptySlot());
    EXPECT_TRUE(group.slots[2].isEmptySlot());
    EXPECT_EQ(str(group.slots[19].codeBytes()), "2329");

    StockTable table;
    fillTable(table, {record("2310"), record("2329"), record("------")});
    // refresh is expected to report 2 links, one each for "2310" and "2329". The table's "------"
    // matches no slot, and "2315" in slot 5 is not in the table.
    EXPECT_EQ(watch.refresh(table), 2);
    EXPECT_EQ(watch.group(9).slots[0], table.at(0));
    EXPECT_EQ(watch.group(9).slots[19], table.at(1));
    EXPECT_EQ(watch.group(9).slots[1], STOCK_NAME::emptySlot());   // empty never becomes a stock
    EXPECT_EQ(str(watch.group(9).slots[5].codeBytes()), "2315");     // not in the table: kept
}

TEST(WatchLists, ReplacedSlotsCloseTheirGaps)
{
    WatchLists watch;
    // An empty slot and a default-constructed record sit around two stocks. replaceSlots must pack
    // the stocks into slots 0 and 1 in their order and leave slot 2 empty.
    const STOCK_NAME slots[] = {STOCK_NAME::emptySlot(), record("2330"), STOCK_NAME{}, record("1101")};
    watch.replaceSlots(0, slots);
    EXPECT_EQ(str(watch.group(0).slots[0].codeBytes()), "2330");
    EXPECT_EQ(str(watch.group(0).slots[1].codeBytes()), "1101");
    EXPECT_TRUE(watch.group(0).slots[2].isEmptySlot());
    // clear must bring slot 0 back to the empty-slot value.
    watch.clear();
    EXPECT_EQ(watch.group(0).slots[0], STOCK_NAME::emptySlot());
}
