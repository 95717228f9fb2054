// Today's ranking: the table run's steps, the answers it files, the table's
// order, totals, shares and best five.
#include "core/strategy/today_ranking_run.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

// A stand-in simulation: the profit depends on strategy and swing so the
// order is known.
RankingAnswer simulate(const RankingStep& step)
{
    // Swing counts as the factor times ten when on, and the profit is strategyNo % 7 - 3 plus a
    // hundredth of that swing. For example, strategy 13 with swing off makes 3.0 with 1 trade,
    // since 6 is the largest remainder by 7.
    const double swing = step.block.swingOn ? step.block.swingFactor * 10 : 0;
    return {step.block.strategyNo, (step.block.strategyNo % 7) - 3 + swing * 0.01, double(step.block.strategyNo % 3)};
}

int runToEnd(TodayRankingRun& run)
{
    int steps = 0;
    // next hands out one step at a time, and each step must be answered through take with the
    // table flag set before the next one appears.
    while (const std::optional<RankingStep> step = run.next()) {
        EXPECT_TRUE(run.take(simulate(*step), true));
        ++steps;
    }
    return steps;
}

TEST(RankingAnswer, ParsesTheSimulationAnswer)
{
    // The answer carries n, A and N fields for strategy, profit and trades. A missing field, a
    // non-number or NaN makes it fail.
    const auto a = parseRankingAnswer(u"n12,A+3.50,N4");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->strategy, 12);
    EXPECT_DOUBLE_EQ(a->profit, 3.5);
    EXPECT_DOUBLE_EQ(a->trades, 4);
    EXPECT_DOUBLE_EQ(parseRankingAnswer(u"n5,A-0.25,N0")->profit, -0.25);
    for (const char16_t* bad : {u"", u"A1,N2", u"n1,N2", u"nx,A1", u"n1,Anan"})
        EXPECT_FALSE(parseRankingAnswer(bad));
}

TEST(TodayRankingRun, RunsPerKindAndTheEditedBlockStaysAsItWas)
{
    DECITION_SETUP edited;
    edited.strategyNo = 33;
    edited.swingOn = true;
    edited.swingFactor = 0.4;
    edited.stopLoss.enabled = true;
    struct Case { RankingRunKind kind; int minimum; int steps; };
    // Define and Original run one step per strategy from the minimum to 50, giving 41 and 46
    // steps. Optimization runs 11 columns for each of 41 strategies, giving 451 steps. The edited
    // block comes back unchanged, and the table has one row per strategy.
    const Case cases[] = {
        {RankingRunKind::Define, 10, 41},
        {RankingRunKind::Original, 5, 46},
        {RankingRunKind::Optimization, 10, 451},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TodayRankingRun run;
        run.start(c.kind, edited, c.minimum);
        EXPECT_EQ(runToEnd(run), c.steps);
        EXPECT_TRUE(run.finished());
        EXPECT_FALSE(run.running());
        EXPECT_EQ(run.savedBlock(), edited);
        EXPECT_EQ(run.table().rowCount(), 51 - c.minimum);
    }
}

TEST(TodayRankingRun, OptimizationStepsWalkTheSwingColumns)
{
    DECITION_SETUP edited;
    edited.swingOn = true;
    edited.swingFactor = 0.4;
    TodayRankingRun run;
    run.start(RankingRunKind::Optimization, edited, 10);
    // For each strategy the optimization walks columns 2 to 12. Column 2 keeps the edited factor
    // 0.4, column 3 turns swing off, and columns 4 to 12 use (13 - column) tenths, 0.9 down to
    // 0.1. After the 11th answer the next strategy begins, and one row is done.
    for (int column = 2; column <= 12; ++column) {
        const std::optional<RankingStep> step = run.next();
        ASSERT_TRUE(step);
        EXPECT_EQ(step->strategy, 10);
        EXPECT_EQ(step->column, column);
        EXPECT_EQ(step->block.swingOn, column != 3) << column;
        if (column >= 4)
            EXPECT_DOUBLE_EQ(step->block.swingFactor, (13 - column) * 0.1);
        if (column == 2)
            EXPECT_DOUBLE_EQ(step->block.swingFactor, 0.4);
        EXPECT_FALSE(run.next()) << "no second step before the answer";
        run.take(simulate(*step), true);
    }
    EXPECT_EQ(run.next()->strategy, 11);
    EXPECT_EQ(run.rowsDone(), 1);
}

TEST(TodayRankingRun, OnlyThePendingTableAnswerIsFiled)
{
    TodayRankingRun run;
    run.start(RankingRunKind::Define, DECITION_SETUP{}, 10);
    const RankingStep step = *run.next();
    // Only an answer for the pending strategy with the table flag set is filed. The same number
    // without the flag, or another number with it, is refused.
    EXPECT_FALSE(run.take({20, 99, 1}, false));            // an edit's single run
    EXPECT_FALSE(run.take({step.strategy, 99, 1}, false));  // TestRun for the same number
    EXPECT_FALSE(run.take({step.strategy + 1, 99, 1}, true));
    EXPECT_TRUE(run.take({step.strategy, 1.5, 2}, true));
    // The filed answer lands in column 2 of the first row.
    EXPECT_DOUBLE_EQ(run.table().rows()[0].at(2).profit, 1.5);
    // After abandon the run has no further steps.
    run.abandon();
    EXPECT_FALSE(run.running());
    EXPECT_FALSE(run.next());
}

TEST(RankingTable, SortsTotalsSharesAndBestFive)
{
    TodayRankingRun run;
    run.start(RankingRunKind::Optimization, DECITION_SETUP{}, 10);
    runToEnd(run);
    // The top row is therefore a strategy whose remainder by 7 is 6, the largest column-2 profit
    // the simulation can give.
    const RankingTable& table = run.table();
    // Sorted by column 2, largest first; totals are columns 3..12.
    for (std::size_t i = 1; i < table.rows().size(); ++i)
        EXPECT_GE(table.rows()[i - 1].at(2).profit, table.rows()[i].at(2).profit);
    const RankingRow& top = table.rows().front();
    EXPECT_EQ(top.strategy % 7, 6);
    double total = 0;
    for (int c = 3; c <= 12; ++c)
        total += top.at(c).profit;
    EXPECT_DOUBLE_EQ(top.total, total);
    // strategy % 7 of 4, 5 or 6 profit with swing off: 18 of 41 rows.
    EXPECT_EQ(table.shareOf(3), 44);

    // best picks the top strategy and five cells drawn only from the total columns, 3 and up.
    const RankingBest best = table.best();
    ASSERT_TRUE(best.strategy);
    EXPECT_EQ(*best.strategy % 7, 6);
    ASSERT_EQ(best.five.size(), 5);
    EXPECT_EQ(best.five[0].column, 4);   // swing 9 adds the most
    for (const RankingBestCell& cell : best.five)
        EXPECT_GE(cell.column, 3);

    RankingTable sorted = table;
    // sortBy(13) sorts by the total instead and records 13 as the sort column.
    sorted.sortBy(13);
    EXPECT_EQ(sorted.sortColumn(), 13);
    for (std::size_t i = 1; i < sorted.rows().size(); ++i)
        EXPECT_GE(sorted.rows()[i - 1].total, sorted.rows()[i].total);
}

TEST(RankingTable, WithoutTotalsTheEditedColumnDecides)
{
    TodayRankingRun run;
    run.start(RankingRunKind::Define, DECITION_SETUP{}, 10);
    runToEnd(run);
    // A Define run fills only column 2 and leaves no totals, so the best five come from column 2.
    const RankingBest best = run.table().best();
    ASSERT_TRUE(best.strategy);
    EXPECT_EQ(*best.strategy % 7, 6);
    ASSERT_FALSE(best.five.isEmpty());
    EXPECT_EQ(best.five[0].column, 2);
    RankingTable empty;
    empty.reset(10);
    // A table with no answers has no best strategy.
    EXPECT_FALSE(empty.best().strategy);
    // Only losses and strategies that never traded: the least loss is the best.
    RankingTable losses;
    // reset(48) covers strategies 48 to 50. Strategy 48 gets no answer, and 50's loss of 1 beats
    // 49's loss of 3.
    losses.reset(48);
    losses.store(49, 2, {-3, 2});
    losses.store(50, 2, {-1, 2});
    losses.finish();
    EXPECT_EQ(losses.best().strategy, 50);
}

} // namespace
} // namespace qdx
