#pragma once
// The demo server's market: for any instrument of the universe, its day bars
// from the first trading day two calendar years before the latest one, and
// its minute bars of any period, as they stand at a simulated time. Built on
// the price process (price_process.h), the trading calendar and the
// indicator model; the same seed and time always give the same bars.
#include "indicator_model.h"
#include "instrument_universe.h"
#include "market_bars.h"
#include "price_process.h"

#include <memory>
#include <vector>

namespace qdx {

struct IntradayMinutes {
    qint64 day = 0;
    std::vector<RawMinute> minutes;
    qint64 previousClose = 0;
};

// Minute bars a full load carries, before the forecast bar.
inline constexpr int kMinuteSeriesBars = 300;

class MarketSimulator {
public:
    MarketSimulator(quint32 seed, bool taiwan);

    bool taiwan() const { return taiwan_; }
    CodePage codePage() const { return taiwan_ ? CodePage::Big5 : CodePage::Gb2312; }
    InstrumentProfile profile(const Instrument& instrument) const;

    bool isOpen(const Instrument& instrument, SimSeconds now) const;
    // The instant whose market the instrument shows at now: now during a
    // session, else the close of the last session.
    SimSeconds marketInstant(const Instrument& instrument, SimSeconds now) const;

    // Day bars up to the latest trading day (partial while it trades), then
    // the placeholder.
    MarketDaySeries daySeries(const Instrument& instrument, SimSeconds now);

    // The last count bars of the period (1-60 minutes), the last one forming
    // while its period trades, then the forecast bar.
    MarketMinuteSeries minuteSeries(const Instrument& instrument, int period, SimSeconds now,
                              int count = kMinuteSeriesBars);

    // Day bars of trading days [from, to] with complete days only, without
    // warm-up or placeholder: for tests that look at a stretch of history.
    std::vector<DayBar> dayBarsBetween(const Instrument& instrument, qint64 from, qint64 to);

    ProfitFigures profit(const Instrument& instrument, std::span<const DayBar> bars) const;

    // The trading day the market shows at now, minute by minute as traded
    // by then, with the close of the day before (price units): the ticks
    // of that day end on the day bar's close.
    IntradayMinutes intradayMinutes(const Instrument& instrument, SimSeconds now);

private:
    PriceProcess& processFor(const Instrument& instrument);
    std::vector<RawBin> binsOfDay(PriceProcess& process, qint64 day, int period, SimSeconds until);

    quint32 seed_;
    bool taiwan_;
    struct Cached {
        quint64 key = 0;
        quint64 lastUse = 0;
        std::unique_ptr<PriceProcess> process;
    };
    std::vector<Cached> processes_;
    quint64 uses_ = 0;
};

// Whether minute texts use the margin-trading wording: China A shares.
bool usesMarginWording(const Instrument& instrument, bool taiwan);

} // namespace qdx
