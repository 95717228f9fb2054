// The quick watch-list choice: finding a stock in the groups, slot texts and
// placing a stock so that the group is packed afterwards.
#include "core/lists/quick_watch_list.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using market_test::fillTable;
using market_test::record;
using market_test::str;

TEST(QuickWatchListTest, FindsTheFirstGroupHoldingACode)
{
    WatchLists lists;
    const QByteArray codes3[] = {"2330"};
    const QByteArray codes5[] = {"2317", "2330"};
    lists.setGroup(3, "G3", codes3);
    lists.setGroup(5, "G5", codes5);
    QuickWatchList quick;
    quick.load(lists);
    // 2330 sits in groups 3 and 5, and the lower group number, 3, is returned.
    EXPECT_EQ(quick.groupHolding("2330"), 3);
    EXPECT_EQ(quick.groupHolding("2317"), 5);
    EXPECT_EQ(quick.groupHolding("1101"), -1);
    // Empty slots ("------") never match.
    EXPECT_EQ(quick.groupHolding("------"), -1);
    EXPECT_EQ(quick.groupHolding(""), -1);
}

TEST(QuickWatchListTest, PlacingInALaterSlotOfAnEmptyGroupEndsInSlotOne)
{
    WatchLists lists;
    StockTable table;
    fillTable(table, {record("2330")});
    QuickWatchList quick;
    quick.load(lists);
    quick.setCurrentGroup(2);
    // Placing at slot index 4 of the empty group 2 returns slots with the stock packed into the
    // first slot.
    const auto slots = quick.placed(4, table.at(0));
    ASSERT_TRUE(slots.has_value());
    ASSERT_TRUE(lists.replaceSlots(2, *slots));
    EXPECT_EQ(str(lists.group(2).slots[0].codeBytes()), "2330");
    EXPECT_TRUE(lists.group(2).slots[1].isEmptySlot());
    // Slot indexes 20 and -1 give no placement.
    EXPECT_FALSE(quick.placed(20, table.at(0)).has_value());
    EXPECT_FALSE(quick.placed(-1, table.at(0)).has_value());
}

TEST(QuickWatchListTest, SlotTextsNameStocksOrNumberEmptySlots)
{
    WatchLists lists;
    StockTable table;
    fillTable(table, {record("2330", 96, "2330")});
    const QByteArray codes[] = {"2330"};
    lists.setGroup(0, "G", codes);
    lists.refresh(table);
    QuickWatchList quick;
    quick.load(lists);
    // Group 11 is refused, so the current group stays the one whose slot 0 holds 2330.
    quick.setCurrentGroup(11);   // ignored
    const QStringList texts = quick.slotTexts(Region::Taiwan);
    ASSERT_EQ(texts.size(), kWatchSlots);
    EXPECT_TRUE(texts[0].contains("2330    2330")) << texts[0].toStdString();
    // An empty slot shows its one-based number padded to two places: index 4 gives "--- 5---".
    EXPECT_EQ(texts[4], QString("--- 5---"));
    EXPECT_EQ(texts[19], QString("---20---"));
}

} // namespace
} // namespace qdx
