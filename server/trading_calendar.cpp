/*
 * Maps an instrument to one of five fixed session tables and answers whether a day or an instant
 * trades, skipping weekends and fixed month-and-day holidays. Sessions are constant arrays of
 * [open, close) seconds after local midnight, listed in ascending order. The neighbour-day
 * searches step one day at a time up to a bound, and lastTradingInstant combines the day test with
 * the session table to find the latest moment the market traded.
 */
#include "trading_calendar.h"

#include "instrument_universe.h"

namespace qdx {

namespace {

// Seconds after midnight, so hm(9, 30) is 34200.
constexpr int hm(int hour, int minute) { return hour * 3600 + minute * 60; }

constexpr TradingSession kChinaStocks[] = {{hm(9, 30), hm(11, 30)}, {hm(13, 0), hm(15, 0)}};
constexpr TradingSession kChinaFutures[] = {{hm(9, 0), hm(10, 15)}, {hm(10, 30), hm(11, 30)},
                                            {hm(13, 30), hm(15, 0)}};
constexpr TradingSession kTaiwanStocks[] = {{hm(9, 0), hm(13, 30)}};
constexpr TradingSession kTaiwanFutures[] = {{hm(8, 45), hm(13, 45)}};
constexpr TradingSession kForeign[] = {{hm(8, 0), hm(23, 0)}};

struct MonthDay {
    int month;
    int day;
};

// Fixed-date holidays only: the lunar ones move, and a demo needs no more
// than a few closed weekdays a year.
constexpr MonthDay kChinaHolidays[] = {{1, 1}, {5, 1}, {5, 2}, {5, 3}, {10, 1}, {10, 2},
                                       {10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}};
constexpr MonthDay kTaiwanHolidays[] = {{1, 1}, {2, 28}, {4, 4}, {10, 10}};
constexpr MonthDay kForeignHolidays[] = {{1, 1}, {12, 25}};

// Holidays never run longer than a week, so a search for the neighbouring
// trading day ends within this many days.
constexpr int kMaxClosedDays = 16;

} // namespace

// Only month and day are compared, so each listed date closes the market in every year.
bool isMarketHoliday(MarketHours hours, CivilDate date)
{
    std::span<const MonthDay> list;
    // With no default branch, a value outside the five leaves list empty and the answer false.
    switch (hours) {
    case MarketHours::ChinaStocks:
    case MarketHours::ChinaFutures:
        list = kChinaHolidays;
        break;
    case MarketHours::TaiwanStocks:
    case MarketHours::TaiwanFutures:
        list = kTaiwanHolidays;
        break;
    case MarketHours::Foreign:
        list = kForeignHolidays;
        break;
    }
    for (const MonthDay& holiday : list) {
        if (holiday.month == date.month && holiday.day == date.day)
            return true;
    }
    return false;
}

// Foreign kinds win in either region; otherwise the region decides, and only the named
// futures-like kinds get futures hours.
MarketHours marketHoursFor(const Instrument& instrument, bool taiwan)
{
    if (instrument.kind == kKindForeign)
        return MarketHours::Foreign;
    if (taiwan) {
        if (instrument.kind == kKindIndexAbroad || (instrument.kind == kKindTaiwanIndex && instrument.market == 1))
            return MarketHours::TaiwanFutures;
        return MarketHours::TaiwanStocks;
    }
    if (instrument.kind == kKindFutures || instrument.kind == kKindSpot)
        return MarketHours::ChinaFutures;
    return MarketHours::ChinaStocks;
}

TradingCalendar::TradingCalendar(MarketHours hours) : hours_(hours) {}

std::span<const TradingSession> TradingCalendar::sessions() const
{
    switch (hours_) {
    case MarketHours::ChinaStocks: return kChinaStocks;
    case MarketHours::ChinaFutures: return kChinaFutures;
    case MarketHours::TaiwanStocks: return kTaiwanStocks;
    case MarketHours::TaiwanFutures: return kTaiwanFutures;
    case MarketHours::Foreign: return kForeign;
    }
    // Reached only for a value outside the enum.
    return kChinaStocks;
}

// ChinaStocks gives 7200 + 7200 = 14400 seconds, so 240 minutes; ChinaFutures gives 4500 + 3600 +
// 5400 = 13500, so 225.
int TradingCalendar::minutesPerDay() const
{
    int seconds = 0;
    for (const TradingSession& session : sessions())
        seconds += session.close - session.open;
    return seconds / 60;
}

bool TradingCalendar::isTradingDay(qint64 day) const
{
    const int weekday = weekdayOf(day);
    return weekday != 0 && weekday != 6 && !isMarketHoliday(hours_, civilDateOf(day));
}

qint64 TradingCalendar::previousTradingDay(qint64 day) const
{
    // When no trading day turns up within the bound, day − 1 is returned even if it does not
    // trade.
    for (int i = 1; i <= kMaxClosedDays; ++i) {
        if (isTradingDay(day - i))
            return day - i;
    }
    return day - 1;
}

qint64 TradingCalendar::nextTradingDay(qint64 day) const
{
    for (int i = 1; i <= kMaxClosedDays; ++i) {
        if (isTradingDay(day + i))
            return day + i;
    }
    return day + 1;
}

qint64 TradingCalendar::tradingDayOnOrBefore(qint64 day) const
{
    return isTradingDay(day) ? day : previousTradingDay(day);
}

bool TradingCalendar::isOpen(SimSeconds t) const
{
    if (!isTradingDay(dayNumberOfTime(t)))
        return false;
    const int second = secondOfDay(t);
    for (const TradingSession& session : sessions()) {
        if (second >= session.open && second < session.close)
            return true;
    }
    return false;
}

SimSeconds TradingCalendar::lastTradingInstant(SimSeconds t) const
{
    const qint64 day = dayNumberOfTime(t);
    if (isTradingDay(day)) {
        const int second = secondOfDay(t);
        // Sessions ascend, so the last assignment is the latest close already passed.
        int lastClose = -1;
        for (const TradingSession& session : sessions()) {
            if (second >= session.open && second < session.close)
                return t;
            if (session.close <= second)
                lastClose = session.close;
        }
        // At 12:00 on a ChinaStocks day (43200), the first session closed at 41400, so the answer
        // is 11:30 that day.
        if (lastClose >= 0)
            return day * kSecondsPerDay + lastClose;
    }
    // Reached before the day's first open or on a closed day: the previous trading day's final
    // close, 15:00 for ChinaStocks.
    return previousTradingDay(day) * kSecondsPerDay + sessions().back().close;
}

} // namespace qdx
