/*
 * Drives a ranking run one request at a time over strategies minimum..50. next() hands out a step
 * and holds it as pending. take() accepts only an answer for that pending strategy, files it in
 * the table and moves to the next column or the next strategy. After strategy 50 it finishes the
 * table. parseRankingAnswer reads an answer's comma-separated fields, and blockForColumn derives
 * each column's block variant.
 */
#include "core/strategy/today_ranking_run.h"

#include "core/strategy/ranking_request.h"

#include <cmath>

namespace qdx {

std::optional<RankingAnswer> parseRankingAnswer(QStringView text)
{
    RankingAnswer answer;
    bool haveStrategy = false, haveProfit = false;
    // Fields are a letter and a value. Unknown letters and empty items are skipped, and a repeated
    // letter overwrites the earlier value.
    for (QStringView item : text.split(QLatin1Char(','))) {
        if (item.isEmpty())
            continue;
        const QChar letter = item.front();
        const QStringView value = item.sliced(1);
        bool ok = false;
        if (letter == QLatin1Char('n')) {
            answer.strategy = value.toInt(&ok);
            haveStrategy = ok;
        } else if (letter == QLatin1Char('A')) {
            answer.profit = value.toDouble(&ok);
            haveProfit = ok && std::isfinite(answer.profit);
        } else if (letter == QLatin1Char('N')) {
            const int trades = value.toInt(&ok);
            // N is optional: a missing or unreadable value leaves 0 trades without failing the
            // answer.
            answer.trades = ok ? trades : 0;
        }
    }
    if (!haveStrategy || !haveProfit)
        return std::nullopt;
    return answer;
}

DECITION_SETUP blockForColumn(DECITION_SETUP block, int column)
{
    // Column 2 keeps the block, column 3 turns swing off, and columns 4..12 turn it on with factor
    // (13 − column) × 0.1, so column 4 gives 0.9 and column 12 gives 0.1.
    if (column == RankingRow::kFirstColumn + 1) {
        block.swingOn = false;
    } else if (column > RankingRow::kFirstColumn + 1 && column <= RankingRow::kLastResultColumn) {
        block.swingOn = true;
        block.swingFactor = (RankingRow::kLastResultColumn + 1 - column) * 0.1;
    }
    return block;
}

void TodayRankingRun::start(RankingRunKind kind, const DECITION_SETUP& edited, int minimum)
{
    kind_ = kind;
    saved_ = edited;
    // An Original run simulates a default-constructed block; saved_ still keeps the edited one.
    runBlock_ = kind == RankingRunKind::Original ? DECITION_SETUP{} : edited;
    table_.reset(minimum);
    running_ = true;
    finished_ = false;
    nextStrategy_ = table_.minimum();
    column_ = RankingRow::kFirstColumn;
    rowsDone_ = 0;
    pending_.reset();
}

int TodayRankingRun::stepsPerStrategy() const
{
    return kind_ == RankingRunKind::Optimization ? RankingRow::kLastResultColumn - RankingRow::kFirstColumn + 1 : 1;
}

std::optional<RankingStep> TodayRankingRun::next()
{
    // Only one step is out at a time: a second next() before take() returns nothing.
    if (!running_ || pending_ || nextStrategy_ > kMaxStrategyNo)
        return std::nullopt;
    RankingStep step;
    step.strategy = nextStrategy_;
    step.column = column_;
    step.block = blockForColumn(runBlock_, column_);
    // The strategy number is set after blockForColumn, so every column variant runs the step's
    // strategy.
    step.block.strategyNo = nextStrategy_;
    pending_ = step;
    return step;
}

bool TodayRankingRun::take(const RankingAnswer& answer, bool fromRun)
{
    // A wrong strategy or an answer not from the run is refused and leaves the step pending.
    if (!running_ || !fromRun || !pending_ || answer.strategy != pending_->strategy)
        return false;
    table_.store(pending_->strategy, pending_->column, {answer.profit, answer.trades});
    pending_.reset();
    // An Optimization run takes 11 answers per strategy, one for each of columns 2..12; the other
    // kinds take only column 2.
    if (kind_ == RankingRunKind::Optimization && column_ < RankingRow::kLastResultColumn) {
        ++column_;
        return true;
    }
    column_ = RankingRow::kFirstColumn;
    ++nextStrategy_;
    ++rowsDone_;
    // With a minimum of 10, the 41st counted strategy ends the run and computes the totals.
    if (nextStrategy_ > kMaxStrategyNo) {
        table_.finish();
        running_ = false;
        finished_ = true;
    }
    return true;
}

void TodayRankingRun::abandon()
{
    // The table keeps whatever was filed, but the run counts as neither running nor finished.
    running_ = false;
    finished_ = false;
    pending_.reset();
}

} // namespace qdx
