#pragma once
// The price process of one instrument: a day-by-day random walk of closes
// with trend regimes, fat tails, momentum bursts, mean reversion and the
// instrument's price limit, and inside each trading day a minute path that is a random bridge
// from the day's open to its close. Volume follows a U-shaped day profile;
// each minute's volume is split into the net flows of four investor
// classes. Everything is a pure function of (seed, instrument, date), so any
// day can be rebuilt alone once the chain of closes reaches it.
#include "civil_time.h"
#include "instrument_profile.h"
#include "seeded_random.h"
#include "trading_calendar.h"

#include <deque>
#include <map>
#include <vector>

namespace qdx {

// One simulated minute (or, for the forming minute, the part traded so
// far). Prices in units of the instrument's decimals.
struct RawMinute {
    SimSeconds start = 0;   // local time
    SimSeconds end = 0;     // start + 60
    qint64 open = 0, high = 0, low = 0, close = 0;
    qint64 volume = 0;
    // Net flows of the four classes; they sum to zero (every buy has a seller).
    qint64 retail = 0, midHolder = 0, largeHolder = 0, mainForce = 0;
    double turnover = 0;    // volume x price units, for the average price
    double startLog = 0;    // log price at the minute's start and end, for partial minutes
    double endLog = 0;
};

// A day, or the part of it traded so far, summed from its minutes.
struct RawDay {
    qint64 day = 0;
    qint64 open = 0, high = 0, low = 0, close = 0;
    qint64 volume = 0;
    qint64 retail = 0, midHolder = 0, largeHolder = 0, mainForce = 0;
};

RawDay aggregateDay(qint64 day, const std::vector<RawMinute>& minutes);

class PriceProcess {
public:
    PriceProcess(const InstrumentProfile& profile, quint32 seed);

    const InstrumentProfile& profile() const { return profile_; }
    const TradingCalendar& calendar() const { return calendar_; }

    // Every minute of a trading day. The reference stays valid until the
    // next call.
    const std::vector<RawMinute>& minutesOf(qint64 day);

    // The minutes traded by t on t's day: the complete ones and, when t falls
    // inside a minute, that minute as far as it has gone. t is a trading
    // instant (TradingCalendar::lastTradingInstant).
    std::vector<RawMinute> minutesUntil(SimSeconds t);

    // A complete trading day (cached), and the day of t as traded by t.
    RawDay day(qint64 day);
    RawDay dayUntil(SimSeconds t);

    // The first day the chain of closes starts from.
    static qint64 anchorDay();

private:
    double closeLogOf(qint64 day, double& previousLog, int& burst);
    void extendChain(qint64 day);
    std::vector<RawMinute> buildDay(qint64 day);

    InstrumentProfile profile_;
    TradingCalendar calendar_;
    quint32 seed_;
    // Trading days from the anchor and the log close of each.
    std::vector<qint64> chainDays_;
    std::vector<double> chainCloses_;
    // Per chain day: 0, or the day of a momentum burst (1, 2, 3) signed by
    // its direction.
    std::vector<qint8> chainBursts_;
    double chainDrift_ = 0;
    quint64 chainState_ = 0;
    int burstDay_ = 0;          // day of the running burst, 0 when none runs
    int burstDirection_ = 0;    // direction of the running (or last) burst
    std::map<qint64, RawDay> days_;
    std::map<qint64, std::vector<RawMinute>> minutes_;
    std::deque<qint64> minuteOrder_;     // oldest cached day first
    qsizetype cachedMinutes_ = 0;
};

// A standard normal draw (Box-Muller on 53-bit uniforms).
double normalDraw(SeededRandom& random);
double uniformDraw(SeededRandom& random);   // in (0, 1)

} // namespace qdx
