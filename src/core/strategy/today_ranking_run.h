#pragma once
// A table run of today's ranking: the flash chart's simulation over today's
// transactions once per strategy number from the minimum to 50, and in the
// optimization run once more per swing setting (grid columns 2 to 12, eleven
// runs per strategy). The run hands out one step at a time, each with the
// block to simulate, and files the answer of that step only. It never
// changes the block being edited: every step carries its own copy, so saving
// or restoring during a run always sees the user's block, and the block is
// the same after the run as before it.
#include "core/strategy/decision_setup.h"
#include "core/strategy/ranking_table.h"

#include <QStringView>
#include <optional>

namespace qdx {

// The simulation's answer "n<strategy>,A<profit>,N<messages>".
struct RankingAnswer {
    int strategy = 0;
    double profit = 0;
    double trades = 0;
};
// Items are split at ','; an item's letter names it. Nothing when n or A is
// missing or a number does not read.
std::optional<RankingAnswer> parseRankingAnswer(QStringView text);

enum class RankingRunKind {
    Define,         // "使用者定義 DefineRun": the edited block
    Original,       // "單算策略 OrgRun": a block of creation values
    Optimization,   // "最佳獲利 Optimization": the edited block and all swing settings
};

struct RankingStep {
    int strategy = 0;
    int column = RankingRow::kFirstColumn;
    DECITION_SETUP block;   // strategyNo already set to `strategy`
};

class TodayRankingRun {
public:
    // Starts over: the table is cleared for strategies minimum..50.
    void start(RankingRunKind kind, const DECITION_SETUP& edited, int minimum);
    bool running() const { return running_; }
    bool optimizing() const { return running_ && kind_ == RankingRunKind::Optimization; }

    // The next simulation to run; nothing when every step was handed out.
    // Until its answer is taken no further step is handed out.
    std::optional<RankingStep> next();
    const std::optional<RankingStep>& pending() const { return pending_; }

    // Files the answer of the pending step. Ignored (false) when it is not a
    // table run's answer for the pending strategy: single runs started by
    // edits or TestRun during the run must not become table rows.
    bool take(const RankingAnswer& answer, bool fromRun);
    // All steps answered: the table is totalled and sorted, the run ends.
    bool finished() const { return finished_; }
    // Ends the run early; the table keeps what it has.
    void abandon();

    int rowsDone() const { return rowsDone_; }
    int rowCount() const { return table_.rowCount(); }
    int stepsPerStrategy() const;
    const RankingTable& table() const { return table_; }
    RankingTable& table() { return table_; }
    // The block the run started from (as edited; for OrgRun too).
    const DECITION_SETUP& savedBlock() const { return saved_; }

private:
    RankingTable table_;
    RankingRunKind kind_ = RankingRunKind::Define;
    DECITION_SETUP saved_;
    DECITION_SETUP runBlock_;
    bool running_ = false;
    bool finished_ = false;
    int nextStrategy_ = 0;
    int column_ = RankingRow::kFirstColumn;
    int rowsDone_ = 0;
    std::optional<RankingStep> pending_;
};

// The block of one grid column: column 3 swing off, 4..12 swing on with
// factor (13 − column) × 0.1, any other column the block as it is.
DECITION_SETUP blockForColumn(DECITION_SETUP block, int column);

} // namespace qdx
