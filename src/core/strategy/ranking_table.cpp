/*
 * Holds the ranking grid: one row per strategy from the minimum to 50, each with results for
 * columns 2..12 and a total. store files a result by strategy and column, finish computes the
 * totals and sorts by column 2, and sortBy reorders the rows. best reads the current order and
 * sortColumn_ to pick the best strategy, the share of profitable rows and the top five cells. Rows
 * are found by searching, because sorting moves them.
 */
#include "core/strategy/ranking_table.h"

#include "core/strategy/ranking_request.h"

#include <algorithm>

namespace qdx {

void RankingTable::reset(int minimum)
{
    // Clamps the minimum: 0 becomes 1, and 70 becomes 50, leaving a single row. A minimum of 10
    // gives 41 rows.
    minimum_ = std::clamp(minimum, 1, kMaxStrategyNo);
    sortColumn_ = RankingRow::kFirstColumn;
    rows_.assign(std::size_t(kMaxStrategyNo - minimum_ + 1), RankingRow{});
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i].strategy = minimum_ + int(i);
}

int RankingTable::rowOf(int strategy) const
{
    // A linear search, because after a sort the row index no longer follows the strategy number.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].strategy == strategy)
            return int(i);
    }
    return -1;
}

bool RankingTable::store(int strategy, int column, RankingResult result)
{
    const int row = rowOf(strategy);
    if (row < 0 || column < RankingRow::kFirstColumn || column > RankingRow::kLastResultColumn)
        return false;
    // Column 2 is stored at index 0.
    rows_[std::size_t(row)].results[std::size_t(column - RankingRow::kFirstColumn)] = result;
    return true;
}

void RankingTable::finish()
{
    for (RankingRow& row : rows_) {
        row.total = 0;
        // The total starts at column 3, so the edited block's own result in column 2 is left out.
        for (int c = RankingRow::kFirstColumn + 1; c <= RankingRow::kLastResultColumn; ++c)
            row.total += row.at(c).profit;
    }
    sortBy(RankingRow::kFirstColumn);
}

void RankingTable::sortBy(int column)
{
    if (column < RankingRow::kFirstColumn || column > RankingRow::kTotalColumn)
        return;
    sortColumn_ = column;
    // Sorting by strategy first makes the stable profit sort break ties in ascending strategy
    // order, whatever the earlier order was.
    std::stable_sort(rows_.begin(), rows_.end(), [](const RankingRow& a, const RankingRow& b) {
        return a.strategy < b.strategy;
    });
    std::stable_sort(rows_.begin(), rows_.end(), [column](const RankingRow& a, const RankingRow& b) {
        return a.profitOf(column) > b.profitOf(column);
    });
}

int RankingTable::shareOf(int column) const
{
    if (rows_.empty())
        return 0;
    const auto positive = std::count_if(rows_.begin(), rows_.end(),
                                        [column](const RankingRow& row) { return row.profitOf(column) > 0; });
    // Rounds half up: 20 positive rows out of 41 gives 48.78, which shows as 49.
    return int(double(positive) * 100.0 / double(rows_.size()) + 0.5);
}

RankingBest RankingTable::best() const
{
    RankingBest best;
    if (rows_.empty())
        return best;
    // When every total is zero, the best is judged by column 2 instead of the total.
    const bool anyTotal = std::any_of(rows_.begin(), rows_.end(), [](const RankingRow& r) { return r.total != 0; });
    const int bestColumn = anyTotal ? RankingRow::kTotalColumn : RankingRow::kFirstColumn;
    // The largest result; a strategy that never traded (a result of 0) is
    // no best, even when every other one lost.
    const RankingRow* top = nullptr;
    for (const RankingRow& row : rows_) {
        const double profit = row.profitOf(bestColumn);
        // The strict > keeps the first of equal profits in the current row order.
        if (profit != 0 && (!top || profit > top->profitOf(bestColumn)))
            top = &row;
    }
    if (top)
        best.strategy = top->strategy;
    best.share = shareOf(sortColumn_);
    QList<RankingBestCell> cells;
    // When totals exist, column 2 is left out of the best cells, matching the totals.
    const int first = anyTotal ? RankingRow::kFirstColumn + 1 : RankingRow::kFirstColumn;
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = first; c <= RankingRow::kLastResultColumn; ++c)
            cells.append({c, r, rows_[std::size_t(r)].at(c).profit});
    }
    // Stable, so equal profits keep their row-then-column order.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const RankingBestCell& a, const RankingBestCell& b) { return a.profit > b.profit; });
    best.five = cells.mid(0, 5);
    return best;
}

} // namespace qdx
