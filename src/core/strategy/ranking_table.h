#pragma once
// Today's strategy ranking: one row per strategy number from the minimum to
// 50 and, per row, the simulation's result for each grid column:
//   2      the block as edited
//   3      swing off
//   4..12  swing on with factor (13 − column) × 0.1
//   13     the total of columns 3 to 12
// Rows are sorted by one column, largest profit first; the best five cells
// and the share of profitable strategies follow the sort column.
#include <QList>
#include <array>
#include <optional>
#include <vector>

namespace qdx {

struct RankingResult {
    double profit = 0;
    double trades = 0;   // messages of the run (a reversal counts two)
};

struct RankingRow {
    static constexpr int kFirstColumn = 2;
    static constexpr int kLastResultColumn = 12;
    static constexpr int kTotalColumn = 13;

    int strategy = 0;
    std::array<RankingResult, kLastResultColumn - kFirstColumn + 1> results{};
    double total = 0;

    const RankingResult& at(int column) const { return results[std::size_t(column - kFirstColumn)]; }
    // The profit a sort or a best pick reads: column 13 is the total.
    double profitOf(int column) const { return column == kTotalColumn ? total : at(column).profit; }
};

struct RankingBestCell {
    int column = 0;
    int row = 0;   // index into the sorted rows
    double profit = 0;
};

struct RankingBest {
    std::optional<int> strategy;      // "最佳策略:%d"; none shows "--"
    int share = 0;                    // percent of rows with a profit above 0 in the sort column
    QList<RankingBestCell> five;      // at most five, largest profit first
};

class RankingTable {
public:
    // Strategy minimum..50, all results zero, sorted by column 2.
    void reset(int minimum);
    int minimum() const { return minimum_; }
    int rowCount() const { return int(rows_.size()); }
    const std::vector<RankingRow>& rows() const { return rows_; }
    int sortColumn() const { return sortColumn_; }

    // Files one run's result; false when the strategy or column is outside the table.
    bool store(int strategy, int column, RankingResult result);
    // After the last run: totals of columns 3..12, sorted by column 2.
    void finish();
    // Sorts by a column of 2..13, largest profit first (ties keep the strategy order).
    void sortBy(int column);
    // Percent of the rows whose profit in the column is above 0, rounded half up.
    int shareOf(int column) const;
    RankingBest best() const;
    // The row of a strategy, or -1.
    int rowOf(int strategy) const;

private:
    int minimum_ = 10;
    int sortColumn_ = RankingRow::kFirstColumn;
    std::vector<RankingRow> rows_;
};

} // namespace qdx
