#pragma once
// When each simulated market trades: its sessions of a day, its weekends and
// a few fixed holidays. Times are exchange-local (see civil_time.h).
#include "civil_time.h"

#include <cstdint>
#include <span>

namespace qdx {

struct Instrument;

enum class MarketHours : uint8_t {
    ChinaStocks,     // shares, indices, funds, bonds, index futures: 09:30-11:30, 13:00-15:00
    ChinaFutures,    // commodity futures and spot: 09:00-10:15, 10:30-11:30, 13:30-15:00
    TaiwanStocks,    // stocks and indices: 09:00-13:30
    TaiwanFutures,   // index futures: 08:45-13:45
    Foreign,         // foreign indices, currencies, metals: 08:00-23:00
};

// One session of a trading day: trading in [open, close), in seconds after
// local midnight.
struct TradingSession {
    int open = 0;
    int close = 0;
};

class TradingCalendar {
public:
    explicit TradingCalendar(MarketHours hours);

    MarketHours hours() const { return hours_; }
    std::span<const TradingSession> sessions() const;
    int minutesPerDay() const;

    // Monday to Friday and not one of the market's fixed holidays.
    bool isTradingDay(qint64 day) const;
    qint64 previousTradingDay(qint64 day) const;   // strictly before
    qint64 nextTradingDay(qint64 day) const;       // strictly after
    qint64 tradingDayOnOrBefore(qint64 day) const;

    bool isOpen(SimSeconds t) const;

    // t itself while a session runs; otherwise the close of the last session
    // that ended at or before t. Market data at t is the data at this instant,
    // so two times with the same answer show the same market.
    SimSeconds lastTradingInstant(SimSeconds t) const;

private:
    MarketHours hours_;
};

bool isMarketHoliday(MarketHours hours, CivilDate date);

// China: kinds 1-3 trade stock hours, 4 and 5 futures hours, 176 foreign
// hours. Taiwan: stocks and indices stock hours, index futures (kind 160
// market 1, kind 168) futures hours, 176 foreign hours.
MarketHours marketHoursFor(const Instrument& instrument, bool taiwan);

} // namespace qdx
