/*
 * Computes the minute profit study from a signal list. Each record's state length makes it an
 * opening, a close at the bar's close, a close at the mode's price, or nothing. One pass pairs
 * openings with the closes after them while keeping running day, week and overall totals. Prices
 * come from the record texts through number, which reads unreadable or huge values as 0. The same
 * file formats each record's grid texts and decides which rows show a date.
 */
#include "core/studies/minute_profit_study.h"

#include "core/bars/peer_numbers.h"
#include "core/bars/same_week.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

constexpr int64_t kDaySeconds = 86400;
// No price reaches this; larger texts read as 0, so the sums of a whole
// list stay finite.
constexpr double kLargestPrice = 1e12;

double number(QByteArrayView text)
{
    const double value = readDecimal(text).value_or(0.0);
    return std::fabs(value) <= kLargestPrice ? value : 0.0;
}

int64_t dayNumber(int32_t time)
{
    // Division truncates toward zero, so negative times need one day less: time -1 gives quotient
    // 0 and remainder -1, hence day -1.
    int64_t days = time / kDaySeconds;
    if (time % kDaySeconds < 0)
        --days;
    return days;
}

// 0 closes nothing; 2 closes at the close; 3 closes at the mode's price.
enum class RecordRole { Open, CloseAtClose, CloseAtModePrice, None };

RecordRole roleOf(const MinuteSignalRecord& record)
{
    // Checked longest first: a state of three or more letters closes at the mode price even on the
    // forecast bar. The forecast bar with no letter or one letter closes at its close.
    const qsizetype letters = record.state.size();
    if (letters >= 3)
        return RecordRole::CloseAtModePrice;
    if (letters == 2 || record.isForecast())
        return RecordRole::CloseAtClose;
    // A bar without a state carries no side, so it cannot open a trade.
    return letters == 1 ? RecordRole::Open : RecordRole::None;
}

double modePrice(EntryMode mode, const SignalPrices& prices, double signalPrice)
{
    switch (mode) {
    case EntryMode::Turning: return signalPrice;
    case EntryMode::Centre: return prices.centre();
    case EntryMode::Close: return prices.close;
    }
    // Reached only for a mode value outside the enum, which falls back to the signal price.
    return signalPrice;
}

QString fixed(double value, int decimals, int width)
{
    // Decimals are clamped to 0..8 and the text is right-aligned with spaces: 1.5 with 2 decimals
    // and width 6 gives "  1.50".
    return QStringLiteral("%1").arg(value, width, 'f', std::clamp(decimals, 0, 8));
}

} // namespace

SignalPrices signalPrices(const MinuteSignalRecord& record)
{
    return SignalPrices{number(record.high), number(record.low), number(record.close), number(record.turning),
                        number(record.exit)};
}

MinuteProfitResult computeMinuteProfits(std::span<const MinuteSignalRecord> records, EntryMode mode)
{
    MinuteProfitResult result;
    result.cells.resize(records.size());
    // open and long_ describe the one trade in progress. An opening while one is open replaces its
    // entry and side without booking anything.
    bool open = false;
    bool long_ = false;
    double entry = 0;
    std::optional<int64_t> currentDay;
    std::optional<int32_t> currentWeek;
    double day = 0, week = 0, total = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const MinuteSignalRecord& record = records[i];
        ProfitCells& cells = result.cells[i];
        const SignalPrices prices = signalPrices(record);
        switch (roleOf(record)) {
        case RecordRole::Open:
            // With Turning the entry is the record's turning price; the other modes use the centre
            // or the close.
            entry = modePrice(mode, prices, prices.turning);
            // 'B' opens long; any other letter opens short.
            long_ = record.state.front() == 'B';
            open = true;
            // Day and week totals restart only at openings, so a trade that closes on the next
            // date still counts toward the date it opened.
            if (currentDay != dayNumber(record.time)) {
                currentDay = dayNumber(record.time);
                day = 0;
            }
            // The week anchor is the opening that started the week; each later opening is compared
            // with it through SameWeek.
            if (!currentWeek || !SameWeek(*currentWeek, record.time)) {
                currentWeek = record.time;
                week = 0;
            }
            break;
        case RecordRole::CloseAtClose:
        case RecordRole::CloseAtModePrice:
            if (open) {
                // A close while nothing is open leaves this row's cells empty.
                const double exit = roleOf(record) == RecordRole::CloseAtClose
                                        ? prices.close
                                        : modePrice(mode, prices, prices.exit);
                open = false;
                // A short trade gains when the price falls: entry 100 and exit 95 give +5 short
                // and -5 long.
                const double profit = long_ ? exit - entry : entry - exit;
                total += profit;
                day += profit;
                week += profit;
                cells.closedTrade = true;
                cells.trade = profit;
                cells.day = day;
                cells.week = week;
                ++result.trades;
            }
            break;
        case RecordRole::None:
            break;
        }
        // The oldest row can never close a trade, since nothing is open before it, so it is the
        // only row without a total. Every later row shows the running total.
        if (cells.closedTrade || i > 0)
            cells.total = total;
    }
    result.total = total;
    return result;
}

SignalRowTexts signalRowTexts(const MinuteSignalRecord& record, int decimals)
{
    SignalRowTexts texts;
    if (record.isForecast()) {
        texts.date = QStringLiteral("--/--");
        texts.time = QStringLiteral("--:--");
    } else {
        // Times are local time read as UTC, so the day number is the shown date, and seconds is
        // the time of day in 0..86399 even for negative times.
        const QDate date = QDate(1970, 1, 1).addDays(dayNumber(record.time));
        const int64_t seconds = int64_t(record.time) - dayNumber(record.time) * kDaySeconds;
        // dayOfWeek runs from 1 for Monday to 7 for Sunday; % 7 writes Sunday as 0.
        texts.date = QStringLiteral("%1/%2/%3周%4")
                         .arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                         .arg(date.month(), 2, 10, QLatin1Char('0'))
                         .arg(date.day(), 2, 10, QLatin1Char('0'))
                         .arg(date.dayOfWeek() % 7);
        // Hours are space-padded and minutes zero-padded: 34200 seconds gives " 9:30".
        texts.time = QStringLiteral("%1:%2")
                         .arg(int(seconds / 3600), 2)
                         .arg(int(seconds / 60 % 60), 2, 10, QLatin1Char('0'));
    }
    const SignalText& state = record.state;
    // An empty state gives two spaces to keep the column width. Otherwise a first letter 'B' means
    // 多 and any other letter 空, with 平 added for states of two or more letters.
    if (state.isEmpty())
        texts.state = QStringLiteral("  ");
    else if (state.size() == 1)
        texts.state = state.front() == 'B' ? QStringLiteral("多") : QStringLiteral("空");
    else
        texts.state = state.front() == 'B' ? QStringLiteral("多平") : QStringLiteral("空平");
    // A state shorter than two letters shows the turning price, a longer one the exit price, both
    // as the server wrote them.
    texts.price = QString::fromLatin1((state.size() < 2 ? record.turning : record.exit).view());
    const SignalPrices prices = signalPrices(record);
    texts.centre = fixed(prices.centre(), decimals, 7);
    texts.close = QString::fromLatin1(record.close.view());
    return texts;
}

QString profitText(double value, int decimals)
{
    return fixed(value, decimals, 6);
}

bool showsDate(std::span<const MinuteSignalRecord> records, std::size_t i)
{
    // Row 0 shows its date whenever the list is not empty; an index past the end never does.
    if (i == 0 || i >= records.size())
        return i == 0 && !records.empty();
    const MinuteSignalRecord& record = records[i];
    const MinuteSignalRecord& before = records[i - 1];
    // Beside the forecast bar, a date shows only when exactly one of the pair is the forecast bar,
    // so both the forecast row and the real record next to it show theirs.
    if (record.isForecast() || before.isForecast())
        return record.isForecast() != before.isForecast();
    return dayNumber(record.time) != dayNumber(before.time);
}

} // namespace qdx
