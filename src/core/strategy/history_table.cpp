/*
 * Parses the ranking service's reply texts into a table of strategies by days. It keeps the
 * current day and its column between calls, so results may arrive in a later text than their 'D'
 * record. apply splits each text into ';' records and ',' items, moves the current day or gathers
 * one result's fields, and hands a complete result to applyResult. applyResult finds or adds the
 * strategy's row and fills the current column's cell. On D0, finish totals each row, sorts by
 * total profit and computes the positive share; reset must come first, since start_ and end_ bound
 * every accepted day.
 */
#include "core/strategy/history_table.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

constexpr qint64 kNoDataDate = 99999999;
// A day's profit beyond this cannot come from a real session; such a value
// would only break the totals' formatting.
constexpr double kMaxProfit = 1e12;
constexpr qsizetype kMaxErrorBytes = 512;

// Empty or non-numeric values, and anything toLongLong rejects, give nullopt.
std::optional<qint64> integerOf(QByteArrayView value)
{
    bool ok = false;
    const qint64 v = value.toLongLong(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// The pieces of text between separators, as views into it.
QList<QByteArrayView> piecesOf(QByteArrayView text, char separator)
{
    QList<QByteArrayView> pieces;
    qsizetype from = 0;
    // The <= makes a trailing separator give a last empty piece and empty text give one empty
    // piece, e.g. "a;;b" gives a, an empty piece, then b.
    while (from <= text.size()) {
        qsizetype at = text.indexOf(separator, from);
        if (at < 0)
            at = text.size();
        pieces.append(text.sliced(from, at - from));
        from = at + 1;
    }
    return pieces;
}

} // namespace

void HistoryTable::reset(QDate start, QDate end, int firstStrategy, int lastStrategy)
{
    *this = HistoryTable{};
    start_ = start;
    end_ = end;
    firstStrategy_ = firstStrategy;
    lastStrategy_ = lastStrategy;
}

HistoryEvent HistoryTable::apply(QByteArrayView text)
{
    for (QByteArrayView record : piecesOf(text, ';')) {
        std::optional<int> strategy, lots, swing;
        std::optional<double> profit;
        bool malformed = false;
        bool result = false;
        for (QByteArrayView item : piecesOf(record, ',')) {
            // Empty items, such as from ",," or a trailing ',', are skipped.
            if (item.isEmpty())
                continue;
            const char letter = item.front();
            const QByteArrayView value = item.sliced(1);
            switch (letter) {
            case 'D': {
                const std::optional<qint64> date = integerOf(value);
                if (!date) {
                    malformed = true;
                    break;
                }
                // D0 ends the reply at once; later items and records are never read, and a result
                // gathered earlier in this record is dropped.
                if (*date == 0) {
                    finish();
                    return HistoryEvent::Finished;
                }
                if (*date == kNoDataDate)
                    return HistoryEvent::NoData;
                // The yyyymmdd number is split by arithmetic: / 10000 gives the year, / 100 % 100
                // the month, % 100 the day; a month of 13 fails isValid below.
                const QDate day(int(*date / 10000), int(*date / 100 % 100), int(*date % 100));
                // Clearing current_ makes the results that follow count as ignored instead of
                // being filed under the previous day.
                if (!day.isValid() || day < start_ || day > end_) {
                    current_.reset();
                    ++ignored_;
                    break;
                }
                current_ = day;
                // A repeated day reuses its column. A new day is appended, and every existing row
                // grows by one blank cell, so each row keeps as many cells as days_ has.
                currentColumn_ = int(days_.indexOf(day));
                if (currentColumn_ < 0) {
                    days_.append(day);
                    currentColumn_ = int(days_.size()) - 1;
                    for (HistoryRow& row : rows_)
                        row.days.resize(days_.size());
                }
                break;
            }
            case 'M':
                // An 'M' item marks the record as a result even when its number is out of range,
                // so such a record counts as ignored.
                result = true;
                if (const auto v = integerOf(value); v && *v >= firstStrategy_ && *v <= lastStrategy_)
                    strategy = int(*v);
                else
                    malformed = true;
                break;
            case 'P': {
                bool ok = false;
                const double v = value.toDouble(&ok);
                // The profit must be finite and below kMaxProfit in magnitude; anything else makes
                // the whole result malformed.
                if (ok && std::isfinite(v) && std::abs(v) < kMaxProfit)
                    profit = v;
                else
                    malformed = true;
                break;
            }
            case 'C':
                if (const auto v = integerOf(value); v && *v >= -1'000'000 && *v <= 1'000'000)
                    lots = int(*v);
                else
                    malformed = true;
                break;
            case 'S':
                if (const auto v = integerOf(value); v && *v >= 0 && *v <= 9)
                    swing = int(*v);
                else
                    malformed = true;
                break;
            case 'e':
                // The error text is cut to 512 bytes, and the rest of the reply is not read.
                error_ = value.first(std::min(value.size(), kMaxErrorBytes)).toByteArray();
                return HistoryEvent::Error;
            // Unknown letters are skipped without marking the record malformed.
            default:
                break;
            }
        }
        if (result) {
            // A result needs a strategy, a profit and a current day, while lots and swing default
            // to 0.
            if (malformed || !strategy || !current_ || !profit)
                ++ignored_;
            else
                applyResult(*strategy, *profit, lots.value_or(0), swing.value_or(0));
        }
    }
    return HistoryEvent::Continue;
}

void HistoryTable::applyResult(int strategy, double profit, int lots, int swing)
{
    // The swing of the latest result is kept for the whole table.
    swing_ = swing;
    auto row = std::find_if(rows_.begin(), rows_.end(), [strategy](const HistoryRow& r) { return r.strategy == strategy; });
    if (row == rows_.end()) {
        // A new row gets one blank cell per known day, matching the resize done when a day is
        // added.
        rows_.push_back(HistoryRow{strategy, std::vector<HistoryCell>(days_.size()), 0, 0});
        row = rows_.end() - 1;
    }
    // A second result for the same strategy and day overwrites the first.
    row->days[std::size_t(currentColumn_)] = HistoryCell{profit, lots, true};
}

void HistoryTable::finish()
{
    for (HistoryRow& row : rows_) {
        row.totalProfit = 0;
        row.totalLots = 0;
        for (const HistoryCell& cell : row.days) {
            // Unfilled cells hold 0 and add nothing to the totals.
            row.totalProfit += cell.profit;
            row.totalLots += cell.lots;
        }
    }
    // stable_sort keeps the first-seen order among equal totals.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const HistoryRow& a, const HistoryRow& b) { return a.totalProfit > b.totalProfit; });
    const auto positive =
        std::count_if(rows_.begin(), rows_.end(), [](const HistoryRow& r) { return r.totalProfit > 0; });
    // Rounded half up, e.g. 2 positive rows of 3 give 66.7 + 0.5, truncated to 67.
    share_ = rows_.empty() ? 0 : int(double(positive) * 100.0 / double(rows_.size()) + 0.5);
    finished_ = true;
}

} // namespace qdx
