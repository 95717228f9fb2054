/*
 * Builds the demo market's bars on demand from seeded price processes, which are kept in a small
 * least-recently-used cache keyed by the instrument profile's key. Each series call gets the
 * instrument's process through processFor and finds the market instant with the process's trading
 * calendar. It then generates raw days or minutes from far enough back to warm up the indicators,
 * runs the indicator model over them, trims the warm-up and appends the placeholder or forecast
 * bar. Minutes are first grouped into period bins per trading day by binsOfDay. The process cache
 * and its use counter are the only state kept between calls.
 */
#include "market_simulator.h"

#include <algorithm>

namespace qdx {

namespace {

// Instruments whose price process is kept; a session rarely looks at more.
constexpr size_t kCachedProcesses = 16;
// Bars computed before the first one shown, so averages, inventories and
// the reference position are settled by then.
constexpr int kWarmUpDays = 80;
// Counted in period bins, not in minutes: minuteSeries asks for this many bins beyond the ones it
// shows.
constexpr int kWarmUpMinuteBars = 80;
// Calendar years of day history before the latest day's year.
constexpr int kHistoryYears = 2;

} // namespace

bool usesMarginWording(const Instrument& instrument, bool taiwan)
{
    return !taiwan && (instrument.kind == kKindShanghai || instrument.kind == kKindShenzhen)
           && instrument.market == kBoardA;
}

MarketSimulator::MarketSimulator(quint32 seed, bool taiwan) : seed_(seed), taiwan_(taiwan) {}

InstrumentProfile MarketSimulator::profile(const Instrument& instrument) const
{
    return profileFor(instrument, taiwan_, seed_);
}

bool MarketSimulator::isOpen(const Instrument& instrument, SimSeconds now) const
{
    return TradingCalendar(marketHoursFor(instrument, taiwan_)).isOpen(now);
}

SimSeconds MarketSimulator::marketInstant(const Instrument& instrument, SimSeconds now) const
{
    return TradingCalendar(marketHoursFor(instrument, taiwan_)).lastTradingInstant(now);
}

PriceProcess& MarketSimulator::processFor(const Instrument& instrument)
{
    const InstrumentProfile wanted = profile(instrument);
    // Every lookup, hit or miss, takes a new use number, so the entry with the smallest lastUse is
    // the least recently used one.
    ++uses_;
    for (Cached& cached : processes_) {
        if (cached.key == wanted.key) {
            cached.lastUse = uses_;
            return *cached.process;
        }
    }
    // At the limit the least recently used process is dropped before the new one is added, so the
    // cache holds at most kCachedProcesses entries.
    if (processes_.size() >= kCachedProcesses) {
        const auto oldest = std::min_element(processes_.begin(), processes_.end(),
                                             [](const Cached& a, const Cached& b) { return a.lastUse < b.lastUse; });
        processes_.erase(oldest);
    }
    // The process lives on the heap behind a unique_ptr, so a reference handed out earlier
    // survives the vector growing and other entries being erased; it ends only when its own entry
    // is evicted.
    processes_.push_back(Cached{wanted.key, uses_, std::make_unique<PriceProcess>(wanted, seed_)});
    return *processes_.back().process;
}

ProfitFigures MarketSimulator::profit(const Instrument& instrument, std::span<const DayBar> bars) const
{
    return profitFigures(bars, profile(instrument));
}

MarketDaySeries MarketSimulator::daySeries(const Instrument& instrument, SimSeconds now)
{
    PriceProcess& process = processFor(instrument);
    const TradingCalendar& calendar = process.calendar();
    const SimSeconds instant = calendar.lastTradingInstant(now);
    const qint64 latest = dayNumberOfTime(instant);
    // nextTradingDay of the day before the first of January gives the first trading day on or
    // after it; with the latest day in year Y, shown history starts with the first trading day of
    // Y-2.
    const qint64 historyStart = calendar.nextTradingDay(dayNumberOf(civilDateOf(latest).year - kHistoryYears, 1, 1) - 1);
    qint64 first = historyStart;
    for (int i = 0; i < kWarmUpDays; ++i)
        first = calendar.previousTradingDay(first);
    // The warm-up never reaches back past the first trading day after the price process's anchor
    // day, so near the anchor fewer than kWarmUpDays warm-up days are computed.
    first = std::max(first, calendar.nextTradingDay(PriceProcess::anchorDay()));

    std::vector<RawDay> days;
    for (qint64 day = first; day < latest; day = calendar.nextTradingDay(day))
        days.push_back(process.day(day));
    // Whole days run up to the day before the latest one; the latest day goes only as far as the
    // instant, so it is partial while the market trades.
    days.push_back(process.dayUntil(instant));

    MarketDaySeries series;
    series.decimals = process.profile().decimals;
    // Complete only when the instant is exactly the close of the day's last session, which is what
    // lastTradingInstant gives outside sessions.
    series.latestComplete = instant == latest * kSecondsPerDay + calendar.sessions().back().close;
    std::vector<DayBar> bars = computeDayBars(days, process.profile());
    const auto shownFrom = std::find_if(bars.begin(), bars.end(), [&](const DayBar& bar) {
        return bar.time >= historyStart * kSecondsPerDay;
    });
    series.bars.assign(shownFrom, bars.end());
    // The placeholder is projected from all computed bars, warm-up included, while only bars from
    // historyStart on are shown.
    series.bars.push_back(projectedDayBar(bars, process.profile()));
    return series;
}

std::vector<DayBar> MarketSimulator::dayBarsBetween(const Instrument& instrument, qint64 from, qint64 to)
{
    PriceProcess& process = processFor(instrument);
    const TradingCalendar& calendar = process.calendar();
    qint64 first = calendar.tradingDayOnOrBefore(from);
    for (int i = 0; i < kWarmUpDays; ++i)
        first = calendar.previousTradingDay(first);
    std::vector<RawDay> days;
    for (qint64 day = first; day <= to; day = calendar.nextTradingDay(day))
        days.push_back(process.day(day));
    std::vector<DayBar> bars = computeDayBars(days, process.profile());
    // The warm-up bars, and any bar dated before from, are dropped; trading days up to and
    // including to stay.
    std::erase_if(bars, [&](const DayBar& bar) { return bar.time < from * kSecondsPerDay; });
    return bars;
}

IntradayMinutes MarketSimulator::intradayMinutes(const Instrument& instrument, SimSeconds now)
{
    PriceProcess& process = processFor(instrument);
    const TradingCalendar& calendar = process.calendar();
    const SimSeconds instant = calendar.lastTradingInstant(now);
    IntradayMinutes out;
    out.day = dayNumberOfTime(instant);
    out.minutes = process.minutesUntil(instant);
    // The reference close is the whole-day close of the trading day before the one shown.
    out.previousClose = process.day(calendar.previousTradingDay(out.day)).close;
    return out;
}

std::vector<RawBin> MarketSimulator::binsOfDay(PriceProcess& process, qint64 day, int period, SimSeconds until)
{
    const TradingCalendar& calendar = process.calendar();
    const bool today = dayNumberOfTime(until) == day;
    const std::vector<RawMinute> partial = today ? process.minutesUntil(until) : std::vector<RawMinute>{};
    // The partial vector keeps today's minutes alive for this reference; other days use the
    // process's whole-day minutes.
    const std::vector<RawMinute>& minutes = today ? partial : process.minutesOf(day);
    std::vector<RawBin> bins;
    const SimSeconds midnight = day * kSecondsPerDay;
    const int length = period * 60;
    size_t next = 0;
    for (const TradingSession& session : calendar.sessions()) {
        // Periods start at each session's open; the last one of a session
        // ends with the session.
        for (int start = session.open; start < session.close; start += length) {
            // Example: a 120-minute session with period 7 gives 17 bins of 7 minutes and an 18th
            // bin of 1 minute that ends at the close.
            const SimSeconds end = midnight + std::min(start + length, session.close);
            RawBin bin;
            bin.end = end;
            bool any = false;
            // next carries on across sessions, so each minute lands in the first bin whose end
            // lies after the minute's start.
            while (next < minutes.size() && minutes[next].start < end) {
                const RawMinute& m = minutes[next++];
                if (!any) {
                    bin.open = m.open;
                    bin.high = m.high;
                    bin.low = m.low;
                    any = true;
                }
                bin.high = std::max(bin.high, m.high);
                bin.low = std::min(bin.low, m.low);
                bin.close = m.close;
                bin.volume += m.volume;
                bin.retail += m.retail;
                bin.midHolder += m.midHolder;
                bin.largeHolder += m.largeHolder;
                bin.mainForce += m.mainForce;
                bin.turnover += m.turnover;
            }
            // The first bin with no minutes ends the list; on the current day that is the first
            // period not yet traded.
            if (!any)
                return bins;   // the day has not got this far yet
            // Bins of past days are all closed; today's bins close only once their end is at or
            // before until, so the last one stays open in mid-period.
            bin.closed = !today || end <= until;
            bins.push_back(bin);
        }
    }
    return bins;
}

MarketMinuteSeries MarketSimulator::minuteSeries(const Instrument& instrument, int period, SimSeconds now, int count)
{
    PriceProcess& process = processFor(instrument);
    const TradingCalendar& calendar = process.calendar();
    period = std::clamp(period, 1, 60);
    count = std::max(count, 1);
    const SimSeconds instant = calendar.lastTradingInstant(now);
    // Counted in bins: with count 300 and 4 bins a day, 380 bins means walking back 95 trading
    // days, or fewer if the oldest day stops the walk.
    const size_t needed = static_cast<size_t>(count + kWarmUpMinuteBars);

    std::vector<std::vector<RawBin>> days;   // newest first
    size_t collected = 0;
    const qint64 oldest = calendar.nextTradingDay(PriceProcess::anchorDay());
    for (qint64 day = dayNumberOfTime(instant); collected < needed && day >= oldest;
         day = calendar.previousTradingDay(day)) {
        days.push_back(binsOfDay(process, day, period, instant));
        collected += days.back().size();
    }
    std::vector<RawBin> bins;
    bins.reserve(collected);
    // days was filled newest first, so walking it in reverse puts the bins in time order before
    // the indicators run over them.
    for (auto it = days.rbegin(); it != days.rend(); ++it)
        bins.insert(bins.end(), it->begin(), it->end());

    MarketMinuteSeries series;
    series.period = period;
    series.decimals = process.profile().decimals;
    std::vector<MinuteBar> bars = computeMinuteBars(bins, process.profile(), period, codePage(),
                                                    usesMarginWording(instrument, taiwan_));
    // Fewer than count bars are shown only when the walk reached the oldest trading day first.
    const size_t shown = std::min(bars.size(), static_cast<size_t>(count));
    series.bars.assign(bars.end() - static_cast<std::ptrdiff_t>(shown), bars.end());
    series.latestForming = !bins.empty() && !bins.back().closed;
    // The forecast is built from the shown bars only, whereas the day placeholder uses the warm-up
    // too.
    series.bars.push_back(forecastMinuteBar(series.bars, process.profile()));
    return series;
}

} // namespace qdx
