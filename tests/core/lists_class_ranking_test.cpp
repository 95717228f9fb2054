// The industry class ranking: counts, percentages and the combined order.
#include "core/lists/class_ranking.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using market_test::fillTable;
using market_test::record;

class ClassRankingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // General class 1 holds detailed classes 1 and 2; general class 2
        // holds detailed class 3; detailed class 4 has no stocks.
        lists_.general = {{"A", "GA"}, {"B", "GB"}};
        lists_.detailed = {{"A1", "D1"}, {"A2", "D2"}, {"B1", "D3"}, {"B2", "D4"}};
        QList<STOCK_NAME> records;
        const auto add = [&records](int n, int group, int cls) {
            for (int i = 0; i < n; ++i) {
                STOCK_NAME r = record(QByteArray::number(1000 + records.size()));
                r.classGroupNo = static_cast<uint8_t>(group);
                r.classNo = static_cast<uint8_t>(cls);
                records << r;
            }
        };
        // Records are appended in order, so table positions 0–9 are in detailed class 1, 10–13 in
        // class 2 and 14–18 in class 3. Codes built from 1000 + records.size() keep every code
        // unique.
        add(10, 1, 1);
        add(4, 1, 2);
        add(5, 2, 3);
        fillTable(table_, records);
        ranking_.setClasses(lists_, table_, Region::Taiwan);
    }

    std::vector<STOCK_NAME> stocks(std::initializer_list<int> positions) const
    {
        std::vector<STOCK_NAME> out;
        for (const int p : positions)
            out.push_back(table_.at(p));
        return out;
    }

    static std::vector<int> order(const std::vector<ClassRankRow>& rows)
    {
        std::vector<int> out;
        for (const ClassRankRow& r : rows)
            out.push_back(r.classIndex);
        return out;
    }

    ClassLists lists_;
    StockTable table_;
    ClassRanking ranking_;
};

TEST_F(ClassRankingTest, WithoutSourcesClassesStayInOrderWithTotals)
{
    const auto detailed = ranking_.ranked(ClassLevel::Detailed);
    EXPECT_EQ(order(detailed), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(detailed[0].total, 10);
    EXPECT_EQ(detailed[3].total, 0);
    // A class with no stocks has a zero total and gives an empty count text.
    EXPECT_EQ(detailed[3].countText(0), QString());
    const auto general = ranking_.ranked(ClassLevel::General);
    // General totals add up their detailed classes: 10 + 4 = 14, and 5.
    EXPECT_EQ(general[0].total, 14);
    EXPECT_EQ(general[1].total, 5);
}

TEST_F(ClassRankingTest, ThreeOfTenGivesThirtyPercent)
{
    const int slot = ranking_.takeSlot();
    ASSERT_EQ(slot, 0);
    ranking_.countSlot(slot, stocks({0, 1, 2}));
    const auto detailed = ranking_.ranked(ClassLevel::Detailed);
    EXPECT_EQ(detailed[0].classIndex, 0);
    EXPECT_EQ(detailed[0].countText(slot), QString("3/10"));
    // The percent is count × 100 / total: 3 × 100 / 10 = 30.
    EXPECT_EQ(detailed[0].percents[0], 30);
    // The empty class keeps 0 and no text.
    const auto empty = std::find_if(detailed.begin(), detailed.end(), [](const auto& r) { return r.classIndex == 3; });
    EXPECT_EQ(empty->percents[0], 0);
    EXPECT_EQ(empty->countText(slot), QString());
}

TEST_F(ClassRankingTest, TwoSourcesRankBySumAndTiesKeepClassOrder)
{
    const int buy = ranking_.takeSlot();
    const int sell = ranking_.takeSlot();
    ASSERT_EQ(sell, 1);
    // Detailed: class 1 10% + 10%, class 2 25% + 0, class 3 20% + 0.
    ranking_.countSlot(buy, stocks({0, 10, 14}));
    ranking_.countSlot(sell, stocks({1}));
    // The sums are 20, 25, 20 and 0, so class 2 leads. In the tie at 20, class 1 comes before
    // class 3.
    EXPECT_EQ(order(ranking_.ranked(ClassLevel::Detailed)), (std::vector<int>{1, 0, 2, 3}));
    // Class 1 ties with class 3 at 20 once class 1's sell share is gone;
    // the lower class number comes first.
    ranking_.freeSlot(sell);
    EXPECT_EQ(order(ranking_.ranked(ClassLevel::Detailed)), (std::vector<int>{1, 2, 0, 3}));
    // Counting a slot again replaces its earlier counts. Class 1 now has 2 of 10, which is 20%,
    // and the rest have 0, so plain class order returns.
    ranking_.countSlot(buy, stocks({0, 1}));
    EXPECT_EQ(order(ranking_.ranked(ClassLevel::Detailed)), (std::vector<int>{0, 1, 2, 3}));
    // The freed slot is taken again first.
    EXPECT_EQ(ranking_.takeSlot(), 1);
}

TEST_F(ClassRankingTest, SlotsRunOutAfterFive)
{
    for (int i = 0; i < kRankingSlots; ++i)
        EXPECT_EQ(ranking_.takeSlot(), i);
    // With all kRankingSlots slots taken, takeSlot returns -1.
    EXPECT_EQ(ranking_.takeSlot(), -1);
    ranking_.countSlot(-1, stocks({0}));   // ignored
    ranking_.freeSlot(7);                  // ignored
    // Neither ignored call changed anything, so five slots are still in use.
    EXPECT_EQ(ranking_.slotsInUse().size(), 5u);
}

} // namespace
} // namespace qdx
