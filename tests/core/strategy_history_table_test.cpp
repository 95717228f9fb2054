// The history ranking table filled from the service's reply texts.
#include "core/strategy/history_table.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

class HistoryTableTest : public ::testing::Test {
protected:
    // reset takes the date range and the first and last strategy numbers to keep, here 10 to 50.
    // Records outside either bound are dropped later.
    void SetUp() override { table.reset(QDate(2024, 1, 2), QDate(2024, 1, 31), 10, 50); }
    HistoryTable table;
};

// Each reply text holds D records that open a day and M records giving strategy, profit, lots and
// swing for that day, and D0 ends the run. Totals traced: strategy 10 sums 1.5 - 0.5 = 1.0 over 2
// + 1 lots, and 11 sums -3 + 1 = -2 over 6 lots. Strategy 12 keeps only its later 2.25 for the
// 2nd, so the rows sort 12, 10, 11 by total, largest first.
TEST_F(HistoryTableTest, DaysBecomeColumnsAndD0TotalsSortsAndShares)
{
    EXPECT_EQ(table.apply("D20240102;M10,P1.5,C2,S0;M11,P-3,C4,S0;M12,P0.25,C1,S0;"), HistoryEvent::Continue);
    EXPECT_EQ(table.apply("D20240103;M10,P-0.5,C1,S0;M11,P1,C2,S0;"), HistoryEvent::Continue);
    // The same strategy and day again: the later record wins.
    EXPECT_EQ(table.apply("D20240102;M12,P2.25,C3,S0;"), HistoryEvent::Continue);
    EXPECT_FALSE(table.finished());
    EXPECT_EQ(table.apply("D0;"), HistoryEvent::Finished);

    ASSERT_EQ(table.days(), (QList<QDate>{QDate(2024, 1, 2), QDate(2024, 1, 3)}));
    ASSERT_EQ(table.rows().size(), 3u);
    struct Expect { int strategy; double total; qint64 lots; };
    const Expect order[] = {{12, 2.25, 3}, {10, 1.0, 3}, {11, -2.0, 6}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(table.rows()[i].strategy, order[i].strategy);
        EXPECT_DOUBLE_EQ(table.rows()[i].totalProfit, order[i].total);
        EXPECT_EQ(table.rows()[i].totalLots, order[i].lots);
    }
    EXPECT_FALSE(table.rows()[0].days[1].filled);   // 12 had no result on the 3rd
    // share is the rounded percentage of rows with a positive total.
    EXPECT_EQ(table.share(), 67);                   // 2 of 3
    EXPECT_EQ(table.swing(), 0);
}

TEST_F(HistoryTableTest, EndingsNoDataAndErrors)
{
    // A D record with this date ends the reply as having no data.
    EXPECT_EQ(table.apply("D99999999;"), HistoryEvent::NoData);
    table.reset(QDate(2024, 1, 2), QDate(2024, 1, 31), 10, 50);
    // An e record ends the reply with an error whose text is everything after the e up to the
    // semicolon, markup included. The swing of the record before it is still taken.
    EXPECT_EQ(table.apply("D20240102;M10,P1,C1,S3;eService busy <b>now</b>;"), HistoryEvent::Error);
    EXPECT_EQ(table.errorText(), QByteArray("Service busy <b>now</b>"));
    EXPECT_EQ(table.swing(), 3);
}

TEST_F(HistoryTableTest, RecordsOutsideTheRequestAreIgnored)
{
    // Dropped here are a record before any day, and records under a date before the start or under
    // an invalid date. Also dropped are strategies 51 and 9, which fall outside 10 to 50, a NaN or
    // huge profit, and a swing of 12. The second D20240105 adds no second column.
    table.apply("M10,P1,C1,S0;"                 // no day yet
                "D20231231;M10,P1,C1,S0;"       // before the start
                "D20240132;M10,P1,C1,S0;"       // not a date
                "D20240105;M51,P1,C1,S0;M9,P1,C1,S0;M10,Pnan,C1,S0;M10,P1e300,C1,S0;M10,P1,C1,S12;"
                "D20240105;M20,P4,C1,S0;");
    EXPECT_EQ(table.apply("D0;"), HistoryEvent::Finished);
    ASSERT_EQ(table.rows().size(), 1u);
    EXPECT_EQ(table.rows()[0].strategy, 20);
    EXPECT_EQ(table.days(), QList<QDate>{QDate(2024, 1, 5)});
    EXPECT_EQ(table.recordsIgnored(), 10);
}

TEST_F(HistoryTableTest, NinetyTwoDaysOfFiftyStrategiesStayBounded)
{
    // January 1 to April 1, 2024 spans 92 days because February has 29, with fifty strategies on
    // each day. Rows stay one per strategy, and day columns one per date.
    table.reset(QDate(2024, 1, 1), QDate(2024, 4, 1), 1, 50);
    for (QDate day(2024, 1, 1); day <= QDate(2024, 4, 1); day = day.addDays(1)) {
        QByteArray text = "D" + day.toString("yyyyMMdd").toLatin1() + ';';
        for (int m = 1; m <= 50; ++m)
            text += "M" + QByteArray::number(m) + ",P" + QByteArray::number(m % 7 - 3) + ",C1,S0;";
        ASSERT_EQ(table.apply(text), HistoryEvent::Continue);
    }
    ASSERT_EQ(table.apply("D0;"), HistoryEvent::Finished);
    EXPECT_EQ(table.days().size(), 92);
    EXPECT_EQ(table.rows().size(), 50u);
    EXPECT_EQ(table.rows().front().days.size(), 92u);
}

} // namespace
} // namespace qdx
