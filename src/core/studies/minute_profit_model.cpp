/*
 * Holds the state of one minute profit study. The instrument and requested bar length decide which
 * payloads apply passes to the signal list. Row texts are made lazily when a cell first asks for
 * them. Profits are recomputed from the whole list once it completes or the entry mode changes.
 * Grid rows are the records reversed, and the title and result labels stay a placeholder or empty
 * until a complete list has been shown.
 */
#include "core/studies/minute_profit_model.h"

#include "core/market/stock_kind.h"
#include "core/text/text_mode.h"

#include <algorithm>

namespace qdx {

void MinuteProfitModel::setInstrument(const STOCK_NAME& stock)
{
    // The same kind and code keep the list, the requested period and the result, so selecting the
    // shown instrument again drops nothing.
    if (hasInstrument_ && stock.kind == stock_.kind && stock.code == stock_.code)
        return;
    stock_ = stock;
    // A stock without code bytes leaves the study without an instrument, so apply ignores every
    // payload until another stock is set.
    hasInstrument_ = !stock.codeBytes().isEmpty();
    // With requested_ at 0, every payload is ignored until a period is asked for the new
    // instrument.
    requested_ = 0;
    clearList();
}

void MinuteProfitModel::setRequestedPeriod(int minutes)
{
    // Any length outside 1..60 stores 0, which makes apply ignore every payload.
    requested_ = minutes >= 1 && minutes <= 60 ? minutes : 0;
}

void MinuteProfitModel::clearList()
{
    list_.clear();
    rows_.clear();
    result_ = {};
    startDate_.clear();
    shown_ = false;
}

int MinuteProfitModel::decimals() const
{
    // Clamped so a decimals value outside 0..kMaxDecimals never reaches the number formatting.
    return std::clamp<int>(stock_.decimals, 0, kMaxDecimals);
}

SignalListStatus MinuteProfitModel::apply(QByteArrayView payload)
{
    if (!hasInstrument_ || requested_ == 0)
        return SignalListStatus::Ignored;
    const SignalListOwner owner{stock_.kind, stock_.rawCodeBytes(), requested_};
    const SignalListStatus status = list_.apply(payload, owner);
    // Ignored and Malformed payloads leave the rows, the result and the labels untouched.
    if (status != SignalListStatus::Partial && status != SignalListStatus::Complete)
        return status;
    // Rows grow on each Partial payload, so the grid can list records as they arrive.
    fillRows();
    if (status == SignalListStatus::Complete) {
        // The start date is the oldest record's date text; an empty list leaves it empty.
        startDate_ = rows_.empty() ? QString() : texts(0).date;
        shown_ = true;
        recompute();
    }
    return status;
}

void MinuteProfitModel::fillRows()
{
    const std::vector<MinuteSignalRecord>& records = list_.records();
    // lastStart 0 means the payload began a new list. Every cached text and the old result are
    // dropped, because the records behind them were replaced.
    if (list_.lastStart() == 0) {
        rows_.assign(records.size(), std::nullopt);
        result_ = {};
    }
    // A continuation may have added records the rows do not cover yet.
    if (rows_.size() < records.size())
        rows_.resize(records.size());
}

const SignalRowTexts& MinuteProfitModel::texts(std::size_t i) const
{
    // A row whose record has not arrived yet stays blank.
    static const SignalRowTexts blank;
    // Rows at or past received() belong to records not yet arrived, and they all share one static
    // blank.
    if (i >= static_cast<std::size_t>(list_.received()))
        return blank;
    // The text is cached in the mutable row, so const cell calls format each record at most once
    // until the list restarts.
    if (!rows_[i])
        rows_[i] = signalRowTexts(list_.records()[i], decimals());
    return *rows_[i];
}

void MinuteProfitModel::setEntryMode(EntryMode mode)
{
    mode_ = mode;
    // Takes effect at once on a complete list; otherwise the mode is applied when the list
    // completes.
    recompute();
}

void MinuteProfitModel::recompute()
{
    // Profits are computed only from a complete list; while payloads arrive, the result stays as
    // fillRows left it.
    if (!list_.complete())
        return;
    result_ = computeMinuteProfits(list_.records(), mode_);
}

QString MinuteProfitModel::cell(int row, ProfitColumn column) const
{
    const int n = rowCount();
    if (row < 0 || row >= n)
        return {};
    // Row 0 is the newest record: with 5 rows, row 0 reads record 4 and row 4 reads record 0.
    const std::size_t i = static_cast<std::size_t>(n - 1 - row);
    const SignalRowTexts& texts = this->texts(i);
    // cells is null while no result covers this record, which blanks every profit column.
    const ProfitCells* cells = i < result_.cells.size() ? &result_.cells[i] : nullptr;
    // The trade, day and week columns show only on rows where a trade closed.
    const auto trade = [&](double value) { return cells && cells->closedTrade ? profitText(value, decimals()) : QString(); };
    switch (column) {
    case ProfitColumn::Date:
        // The date shows only on arrived records whose date differs from the older record's.
        // Because rows are reversed, it appears on the bottom row of each date's block.
        return i < static_cast<std::size_t>(list_.received()) && showsDate(list_.records(), i) ? texts.date
                                                                                                : QString();
    case ProfitColumn::Time: return texts.time;
    case ProfitColumn::Total: return cells && cells->total ? profitText(*cells->total, decimals()) : QString();
    case ProfitColumn::Week: return trade(cells ? cells->week : 0);
    case ProfitColumn::Day: return trade(cells ? cells->day : 0);
    case ProfitColumn::Trade: return trade(cells ? cells->trade : 0);
    case ProfitColumn::State: return texts.state;
    case ProfitColumn::Price: return texts.price;
    case ProfitColumn::Centre: return texts.centre;
    case ProfitColumn::Close: return texts.close;
    }
    return {};
}

QStringList MinuteProfitModel::headers()
{
    return {textFor("日期", "日期"),     textFor("時間", "时间"),     textFor("總獲利", "总获利"),
            textFor("周獲利", "周获利"), textFor("日獲利", "日获利"), textFor("分獲利", "分获利"),
            textFor("狀態", "状态"),     textFor("轉折價", "转折价"), textFor("中間價", "中间价"),
            textFor("收盤價", "收盘价")};
}

std::vector<ProfitChartPoint> MinuteProfitModel::chartPoints() const
{
    if (!list_.complete())
        return {};
    return closedTradePoints(list_.records(), result_);
}

QString MinuteProfitModel::titleText(Region region) const
{
    if (!shown_)
        return QStringLiteral("Goods Name");
    const int kind = stock_.kind;
    const QString label = kind <= kKindSpot || kind == kKindForeign ? KindLetter(kind) : PrefixLetter(kind);
    return QStringLiteral("%1 %2 %3")
        .arg(label, QString::fromLatin1(stock_.rawCodeBytes()), stock_.displayName(region));
}

QString MinuteProfitModel::resultTitleText() const
{
    if (!shown_)
        return {};
    return QStringLiteral("%1:%2  %3:%4")
        .arg(textFor("起始", "起始"), startDate_, textFor("分決策", "分决策"))
        .arg(list_.period());
}

QString MinuteProfitModel::resultText() const
{
    if (!shown_)
        return {};
    // A non-negative total gets a leading '+'; a negative one already carries '-'.
    const QString total = QStringLiteral("%1%2")
                              .arg(result_.total >= 0 ? QStringLiteral("+") : QString())
                              .arg(result_.total, 0, 'f', decimals());
    return QStringLiteral("%1:%2  %3:%4")
        .arg(textFor("績效", "绩效"), total, textFor("交易次數", "交易次数"))
        .arg(result_.trades);
}

} // namespace qdx
