// Industry groups: a record's group is the first general class whose code
// begins the code of its detailed class.
#include "core/market/industry_groups.h"
#include "core/market/stock_table.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

const QList<QByteArray> kClasses = {"0101", "0201", "0202", "99"};
const QList<QByteArray> kGroups = {"01", "02", "020"};

TEST(IndustryGroups, GroupOfAClass)
{
    const struct {
        int classNo;
        uint8_t group;
    } cases[] = {
        {0, 0},   // no class
        {1, 1},
        {2, 2},   // "02" comes before "020"
        {3, 2},
        {4, 0},   // no group begins "99"
        {5, 0},   // past the class list
        {-1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classNo);
        EXPECT_EQ(classGroupOf(c.classNo, kClasses, kGroups), c.group);
    }
}

TEST(IndustryGroups, AppliedToEveryRecordOfALoadedTable)
{
    StockTable table;
    table.startTable(3);
    for (const uint8_t classNo : {uint8_t(3), uint8_t(0), uint8_t(1)}) {
        STOCK_NAME record;
        record.setCode(QByteArray("C") + QByteArray::number(classNo));
        record.classNo = classNo;
        record.classGroupNo = 7;   // stale
        ASSERT_TRUE(table.append(record));
    }
    EXPECT_EQ(applyIndustryGroups(table, kClasses, kGroups), 2);
    EXPECT_EQ(table.at(0).classGroupNo, 2);
    EXPECT_EQ(table.at(1).classGroupNo, 0);
    EXPECT_EQ(table.at(2).classGroupNo, 1);

    // Without class lists the stored groups stay (a table read from its file).
    table.setClassGroupNo(1, 5);
    EXPECT_EQ(applyIndustryGroups(table, {}, kGroups), 0);
    EXPECT_EQ(table.at(1).classGroupNo, 5);
}

} // namespace
} // namespace qdx
