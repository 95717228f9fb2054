// The simulated market: calendar, determinism, consistency between day and
// minute bars, prices on the tick grid, and the state codes a year brings.
#include "day_bar_payloads.h"
#include "market_simulator.h"
#include "minute_bar_payloads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qdx {
namespace {

// Builds a simulated instant from a civil date and a clock time: the day number times
// kSecondsPerDay plus the seconds into the day, so 10:00:10 adds 36010 seconds to that day's
// midnight.
SimSeconds at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

// Finds an instrument by both kind and raw code with a linear scan, because the same raw code
// alone is not assumed unique across kinds.
const Instrument& instrumentOf(const InstrumentUniverse& universe, uint16_t kind, const char* rawCode)
{
    for (const Instrument& instrument : universe.instruments()) {
        if (instrument.kind == kind && instrument.rawCode == rawCode)
            return instrument;
    }
    // A miss records a non-fatal failure and still returns the universe's first instrument, so the
    // calling test keeps running with a wrong instrument instead of a dangling reference; this
    // assumes the universe is not empty.
    ADD_FAILURE() << "no instrument " << kind << ' ' << rawCode;
    return universe.instruments().front();
}

// Picks one instrument; taiwan chooses both the universe and the simulator region, so it must
// match the region the kind belongs to.
struct KindCase {
    bool taiwan;
    uint16_t kind;
    const char* rawCode;
};

// One instrument of every kind of both regions.
const KindCase kKinds[] = {
    {false, kKindShanghai, "600000"},  {false, kKindShenzhen, "000001"}, {false, kKindIndexProduct, "IF2406"},
    {false, kKindFutures, "01cu2407"}, {false, kKindSpot, "NF001"},      {false, kKindForeign, "XAUUSD"},
    {true, kKindListed, "2330"},       {true, kKindOverTheCounter, "5347"}, {true, kKindTaiwanIndex, "A001"},
    {true, kKindIndexAbroad, "STWN1"}, {true, kKindForeign, "USDJPY"},
};

// Label for SCOPED_TRACE, for example "taiwan 3 2330", so a failing assertion names the instrument
// it came from.
std::string nameOf(const KindCase& c)
{
    return (c.taiwan ? "taiwan " : "china ") + std::to_string(c.kind) + ' ' + c.rawCode;
}

// Bars of a period in one trading day.
int barsPerDay(const TradingCalendar& calendar, int period)
{
    // Sessions hold their open and close as seconds of the day, so each session is divided into
    // period*60-second slices.
    int bars = 0;
    for (const TradingSession& session : calendar.sessions())
        bars += (session.close - session.open + period * 60 - 1) / (period * 60);
    return bars;
}

// Each case sits on or right next to a session edge; the 9:30 and 11:30 cases show a session
// includes its open and excludes its close.
TEST(TradingCalendarTest, SessionsWeekendsAndHolidays)
{
    struct Case {
        MarketHours hours;
        SimSeconds t;
        bool open;
    };
    const Case cases[] = {
        {MarketHours::ChinaStocks, at(2026, 12, 14, 9, 29, 59), false},
        {MarketHours::ChinaStocks, at(2026, 12, 14, 9, 30), true},
        {MarketHours::ChinaStocks, at(2026, 12, 14, 11, 29, 59), true},
        {MarketHours::ChinaStocks, at(2026, 12, 14, 11, 30), false},
        {MarketHours::ChinaStocks, at(2026, 12, 14, 13, 0), true},
        {MarketHours::ChinaStocks, at(2026, 12, 14, 15, 0), false},
        {MarketHours::ChinaStocks, at(2026, 12, 12, 10, 0), false},   // Saturday
        {MarketHours::ChinaStocks, at(2026, 10, 1, 10, 0), false},    // holiday
        {MarketHours::ChinaFutures, at(2026, 12, 14, 9, 0), true},
        {MarketHours::ChinaFutures, at(2026, 12, 14, 10, 20), false}, // morning break
        {MarketHours::ChinaFutures, at(2026, 12, 14, 13, 29), false},
        {MarketHours::ChinaFutures, at(2026, 12, 14, 14, 59), true},
        {MarketHours::TaiwanStocks, at(2026, 12, 14, 9, 0), true},
        {MarketHours::TaiwanStocks, at(2026, 12, 14, 13, 30), false},
        {MarketHours::TaiwanStocks, at(2026, 10, 12, 10, 0), true},   // Monday
        {MarketHours::TaiwanStocks, at(2025, 10, 10, 10, 0), false},  // holiday (a Friday)
        {MarketHours::TaiwanFutures, at(2026, 12, 14, 8, 45), true},
        {MarketHours::TaiwanFutures, at(2026, 12, 14, 13, 44, 59), true},
        {MarketHours::TaiwanFutures, at(2026, 12, 14, 13, 45), false},
        {MarketHours::Foreign, at(2026, 12, 14, 22, 59), true},
        {MarketHours::Foreign, at(2026, 12, 25, 12, 0), false},
        {MarketHours::Foreign, at(2026, 12, 13, 12, 0), false},       // Sunday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(TradingCalendar(c.hours).isOpen(c.t), c.open);
    }
}

// While the market is open the instant is returned unchanged; otherwise the result is the close of
// the latest session before it, reaching back over lunch, weekends and holidays.
TEST(TradingCalendarTest, TheLastTradingInstantIsTheLatestClose)
{
    const TradingCalendar china(MarketHours::ChinaStocks);
    EXPECT_EQ(china.lastTradingInstant(at(2026, 12, 14, 10, 0, 5)), at(2026, 12, 14, 10, 0, 5));
    EXPECT_EQ(china.lastTradingInstant(at(2026, 12, 14, 12, 0)), at(2026, 12, 14, 11, 30));
    EXPECT_EQ(china.lastTradingInstant(at(2026, 12, 14, 8, 0)), at(2026, 12, 11, 15, 0));   // Monday morning
    EXPECT_EQ(china.lastTradingInstant(at(2026, 12, 13, 12, 0)), at(2026, 12, 11, 15, 0));  // Sunday
    // 1 to 7 October are closed: early on the 8th the market is still at 30 September's close.
    EXPECT_EQ(china.lastTradingInstant(at(2025, 10, 8, 9, 0)), at(2025, 9, 30, 15, 0));
}

// Results must depend only on the seed and the instrument, never on which queries the same
// simulator answered before.
TEST(MarketSimulatorTest, SameSeedSameBarsAndBytesWhateverWasAskedBefore)
{
    InstrumentUniverse universe(false, 7);
    const Instrument& share = instrumentOf(universe, kKindShanghai, "600000");
    const Instrument& other = instrumentOf(universe, kKindFutures, "03SR2409");
    const SimSeconds now = at(2026, 12, 14, 10, 17, 30);

    MarketSimulator first(7, false);
    const MarketDaySeries days = first.daySeries(share, now);
    const MarketMinuteSeries minutes = first.minuteSeries(share, 5, now);

    // A second simulator that has first built the chain to an earlier date
    // and looked at another instrument must agree bar for bar.
    MarketSimulator second(7, false);
    // These earlier queries go to another date and another instrument; the comparisons below show
    // they do not change the later answers.
    second.daySeries(share, at(2024, 6, 3, 11, 0));
    second.minuteSeries(other, 1, now);
    EXPECT_EQ(second.daySeries(share, now).bars, days.bars);
    EXPECT_EQ(second.minuteSeries(share, 5, now).bars, minutes.bars);
    // Besides the bar values, the encoded payload bytes must match too, so the encoding adds
    // nothing of its own that varies between runs.
    EXPECT_EQ(binaryDayForm(share, second.daySeries(share, now).bars), binaryDayForm(share, days.bars));
    EXPECT_EQ(minuteFullForm(share, 5, second.minuteSeries(share, 5, now).bars),
              minuteFullForm(share, 5, minutes.bars));

    MarketSimulator otherSeed(8, false);
    // A different seed must give a different day series, which shows the seed is actually used.
    EXPECT_NE(otherSeed.daySeries(share, now).bars, days.bars);
}

TEST(MarketSimulatorTest, BarsOnlyOnTradingDaysAndInsideSessions)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(nameOf(c));
        InstrumentUniverse universe(c.taiwan, 1);
        MarketSimulator market(1, c.taiwan);
        const Instrument& instrument = instrumentOf(universe, c.kind, c.rawCode);
        const TradingCalendar calendar(marketHoursFor(instrument, c.taiwan));
        const SimSeconds now = at(2026, 3, 17, 21, 0);

        const MarketDaySeries days = market.daySeries(instrument, now);
        // Stopping before the last bar skips the placeholder day, whose time lies inside the first
        // day of the epoch rather than on a trading day.
        for (size_t i = 0; i + 1 < days.bars.size(); ++i) {
            const qint32 time = days.bars[i].time;
            // Day bars are stamped at midnight of their day, so the time divides evenly by
            // kSecondsPerDay.
            ASSERT_EQ(time % kSecondsPerDay, 0);
            ASSERT_TRUE(calendar.isTradingDay(time / kSecondsPerDay)) << time;
            if (i > 0) {
                ASSERT_GT(time, days.bars[i - 1].time);
            }
        }
        for (const int period : {1, 5, 60}) {
            // Here 400 is the bar count; the year test below sizes the same argument with
            // barsPerDay.
            const MarketMinuteSeries minutes = market.minuteSeries(instrument, period, now, 400);
            // The last minute bar is the forecast, with time -1, so it is excluded the same way as
            // the day placeholder.
            for (size_t i = 0; i + 1 < minutes.bars.size(); ++i) {
                const SimSeconds end = minutes.bars[i].time;
                ASSERT_TRUE(calendar.isTradingDay(dayNumberOfTime(end))) << end;
                // Minute bars are stamped with their end time, which is why the check is second >
                // open rather than >=.
                const int second = secondOfDay(end);
                bool inside = false;
                for (const TradingSession& session : calendar.sessions()) {
                    // A bar ends a whole number of periods after its session's
                    // open, or with the session.
                    inside = inside || (second > session.open && second <= session.close
                                        && ((second - session.open) % (period * 60) == 0 || second == session.close));
                }
                ASSERT_TRUE(inside) << "period " << period << " bar ending " << end;
            }
        }
    }
}

// The third Wednesday of every month falls between the 15th and the 21st, so a Wednesday bar in
// that range in each of the twelve months of 2025 shows trading continues on those days.
TEST(MarketSimulatorTest, TaiwanFuturesTradeOnSettlementWednesdays)
{
    InstrumentUniverse universe(true, 1);
    MarketSimulator market(1, true);
    const std::vector<DayBar> bars = market.dayBarsBetween(instrumentOf(universe, kKindTaiwanIndex, "A001"),
                                                           dayNumberOf(2025, 1, 1), dayNumberOf(2025, 12, 31));
    std::set<int> months;
    for (const DayBar& bar : bars) {
        const qint64 day = bar.time / kSecondsPerDay;
        const CivilDate date = civilDateOf(day);
        // Here weekdayOf returning 3 stands for Wednesday.
        if (weekdayOf(day) == 3 && date.day >= 15 && date.day <= 21)
            months.insert(date.month);
    }
    EXPECT_EQ(months.size(), 12u);
}

TEST(MarketSimulatorTest, PricesRespectDecimalsAndTicks)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(nameOf(c));
        InstrumentUniverse universe(c.taiwan, 1);
        MarketSimulator market(1, c.taiwan);
        const Instrument& instrument = instrumentOf(universe, c.kind, c.rawCode);
        const InstrumentProfile profile = market.profile(instrument);
        const double scale = static_cast<double>(profile.scale);
        // A price lies on the grid when price times scale is within 1e-6 of an integer. With tick
        // also set, those whole units must be a multiple of the tick at that price level; for
        // example, with scale 100, the price 10.05 gives 1005 units, which passes for a tick of 5
        // units.
        const auto onGrid = [&](double price, bool tick) {
            const double units = price * scale;
            const qint64 whole = std::llround(units);
            if (std::abs(units - static_cast<double>(whole)) > 1e-6)
                return false;
            // The tick size is looked up from the price itself, so different price levels can have
            // different ticks.
            return !tick || whole % tickUnitsAt(profile, whole) == 0;
        };
        const SimSeconds now = at(2026, 3, 17, 10, 41, 20);
        for (const DayBar& bar : market.daySeries(instrument, now).bars) {
            ASSERT_TRUE(onGrid(bar.open, true) && onGrid(bar.high, true) && onGrid(bar.low, true)
                        && onGrid(bar.close, true))
                << bar.time;
            // Derived figures only need to be whole in the instrument's decimals; they are not
            // traded prices, so no tick applies.
            ASSERT_TRUE(onGrid(bar.decision, false) && onGrid(bar.navigation, false) && onGrid(bar.direction, false)
                        && onGrid(bar.refPrice, false) && onGrid(bar.invEnergy, false))
                << bar.time;
            // Besides the grid, each bar must have a positive low and a high and low that contain
            // both its open and its close.
            ASSERT_GT(bar.low, 0);
            ASSERT_GE(bar.high, std::max(bar.open, bar.close));
            ASSERT_LE(bar.low, std::min(bar.open, bar.close));
            // Every buyer has a seller: the four classes' flows cancel.
            ASSERT_EQ(qint64(bar.retail) + bar.midHolder + bar.largeHolder + bar.mainForce, 0);
        }
        for (const MinuteBar& bar : market.minuteSeries(instrument, 5, now).bars) {
            ASSERT_TRUE(onGrid(bar.open, true) && onGrid(bar.close, true) && onGrid(bar.value, false)
                        && onGrid(bar.decision, false) && onGrid(bar.navigation, false))
                << bar.time;
            // The preformatted text must be exactly the value's units formatted with the profile's
            // decimals, so the text and the number can never disagree.
            ASSERT_EQ(bar.valueText, formatUnits(std::llround(bar.value * scale), profile.decimals));
            ASSERT_LT(bar.signalText.size(), 48);
            // Commas and semicolons separate the fields of the text payloads, so the signal text
            // must contain neither.
            ASSERT_FALSE(bar.signalText.contains(',') || bar.signalText.contains(';'));
        }
    }
}

TEST(MarketSimulatorTest, ADayBarIsTheSumOfItsMinuteBars)
{
    InstrumentUniverse universe(false, 1);
    MarketSimulator market(1, false);
    const Instrument& instrument = instrumentOf(universe, kKindFutures, "02jm2409");
    // Friday's bars seen on Saturday. 60-minute bars start at each session's
    // open and the last one of a session ends with it: 10:00, 10:15, 11:30,
    // 14:30 and 15:00.
    const SimSeconds saturday = at(2026, 3, 21, 12, 0);
    // Asking for five 60-minute bars on Saturday returns Friday's five real bars plus the
    // forecast, hence six in all and the sum over indices 0 to 4.
    const MarketMinuteSeries minutes = market.minuteSeries(instrument, 60, saturday, 5);
    const MarketDaySeries days = market.daySeries(instrument, saturday);
    // The second-last day bar is the latest real day; the last one is the placeholder.
    const DayBar& friday = days.bars[days.bars.size() - 2];
    ASSERT_EQ(friday.time, dayNumberOf(2026, 3, 20) * kSecondsPerDay);
    ASSERT_EQ(minutes.bars.size(), 6u);
    EXPECT_EQ(minutes.bars.front().time, at(2026, 3, 20, 10, 0));
    EXPECT_EQ(minutes.bars[1].time, at(2026, 3, 20, 10, 15));
    EXPECT_EQ(minutes.bars[4].time, at(2026, 3, 20, 15, 0));
    // The low starts at 1e300 so that the first bar's low always replaces it.
    double high = 0;
    double low = 1e300;
    qint64 flows[4] = {};
    for (size_t i = 0; i < 5; ++i) {
        const MinuteBar& bar = minutes.bars[i];
        high = std::max(high, bar.high);
        low = std::min(low, bar.low);
        flows[0] += bar.retail;
        flows[1] += bar.midHolder;
        flows[2] += bar.largeHolder;
        flows[3] += bar.mainForce;
    }
    EXPECT_EQ(friday.open, minutes.bars.front().open);
    EXPECT_EQ(friday.close, minutes.bars[4].close);
    EXPECT_EQ(friday.high, high);
    EXPECT_EQ(friday.low, low);
    EXPECT_EQ(flows[0], friday.retail);
    EXPECT_EQ(flows[1], friday.midHolder);
    EXPECT_EQ(flows[2], friday.largeHolder);
    EXPECT_EQ(flows[3], friday.mainForce);
    // On Saturday nothing is trading: the latest day is complete and no minute bar is still
    // forming.
    EXPECT_TRUE(days.latestComplete);
    EXPECT_FALSE(minutes.latestForming);
}

TEST(MarketSimulatorTest, TheLatestBarsFormWhileTheMarketTrades)
{
    InstrumentUniverse universe(false, 1);
    MarketSimulator market(1, false);
    const Instrument& share = instrumentOf(universe, kKindShanghai, "600036");
    const qint64 monday = dayNumberOf(2026, 12, 14);

    // Before Monday's open the latest real day is still the previous Friday.
    const MarketDaySeries before = market.daySeries(share, at(2026, 12, 14, 9, 0));
    EXPECT_EQ(before.bars[before.bars.size() - 2].time, dayNumberOf(2026, 12, 11) * kSecondsPerDay);

    const MarketDaySeries morning = market.daySeries(share, at(2026, 12, 14, 10, 2, 30));
    const MarketDaySeries closed = market.daySeries(share, at(2026, 12, 14, 15, 0));
    const DayBar& partial = morning.bars[morning.bars.size() - 2];
    const DayBar& full = closed.bars[closed.bars.size() - 2];
    EXPECT_EQ(partial.time, monday * kSecondsPerDay);
    EXPECT_FALSE(morning.latestComplete);
    EXPECT_TRUE(closed.latestComplete);
    EXPECT_EQ(partial.open, full.open);
    EXPECT_LT(partial.volume, full.volume);
    // The forming day is already part of the series in the morning, so the count equals the count
    // after the close; only the volume is still growing.
    EXPECT_EQ(morning.bars.size(), closed.bars.size());

    const MarketMinuteSeries forming = market.minuteSeries(share, 5, at(2026, 12, 14, 10, 2, 30));
    EXPECT_TRUE(forming.latestForming);
    // At 10:02:30 the forming 5-minute bar carries its end time, 10:05.
    EXPECT_EQ(forming.bars[forming.bars.size() - 2].time, at(2026, 12, 14, 10, 5));
    const MarketMinuteSeries lunch = market.minuteSeries(share, 5, at(2026, 12, 14, 12, 0));
    // At lunch the morning session has closed, so the latest bar is the complete 11:30 one and
    // nothing is forming.
    EXPECT_FALSE(lunch.latestForming);
    EXPECT_EQ(lunch.bars[lunch.bars.size() - 2].time, at(2026, 12, 14, 11, 30));
}

TEST(MarketSimulatorTest, SeriesEndWithThePlaceholderAndTheForecast)
{
    InstrumentUniverse universe(false, 1);
    MarketSimulator market(1, false);
    const Instrument& share = instrumentOf(universe, kKindShenzhen, "000858");
    const SimSeconds now = at(2026, 12, 14, 14, 3);
    const InstrumentProfile profile = market.profile(share);

    const MarketDaySeries days = market.daySeries(share, now);
    ASSERT_GE(days.bars.size(), 3u);
    // The series ends with a placeholder day that copies the latest close, with its low also set
    // to that close.
    const DayBar& placeholder = days.bars.back();
    const DayBar& latest = days.bars[days.bars.size() - 2];
    EXPECT_GE(placeholder.time, 0);
    EXPECT_LT(placeholder.time, kSecondsPerDay);
    EXPECT_EQ(placeholder.close, latest.close);
    EXPECT_EQ(placeholder.low, latest.close);
    // Tomorrow's decision is today's pivot; today's is yesterday's.
    const auto pivot = [&](const DayBar& bar) {
        // Pivot in hundredths, rounded: for a high of 10.30, a low of 9.90 and a close of 10.10,
        // (1030 + 990 + 1010) / 3 = 1010 gives 10.10.
        return std::llround((std::llround(bar.high * 100) + std::llround(bar.low * 100) + std::llround(bar.close * 100))
                            / 3.0)
               / 100.0;
    };
    EXPECT_DOUBLE_EQ(placeholder.decision, pivot(latest));
    EXPECT_DOUBLE_EQ(latest.decision, pivot(days.bars[days.bars.size() - 3]));
    EXPECT_GT(placeholder.navigation, 0);
    EXPECT_GT(placeholder.direction, 0);
    EXPECT_EQ(stateString(placeholder.state), "");
    EXPECT_EQ(profile.decimals, 2);

    const MarketMinuteSeries minutes = market.minuteSeries(share, 10, now);
    // The minute series holds kMinuteSeriesBars real bars plus one forecast, stamped -1, that
    // repeats the last close.
    ASSERT_EQ(minutes.bars.size(), static_cast<size_t>(kMinuteSeriesBars) + 1);
    const MinuteBar& forecast = minutes.bars.back();
    EXPECT_EQ(forecast.time, -1);
    EXPECT_EQ(forecast.close, minutes.bars[minutes.bars.size() - 2].close);
    EXPECT_GT(forecast.navigation, 0);
    EXPECT_GT(forecast.decision, 0);
}

TEST(MarketSimulatorTest, AYearBringsEveryDayAndMinuteCodeForEveryKind)
{
    // All ten day codes and all ten minute codes must appear within one simulated year for every
    // kind.
    const std::set<char> dayCodes = {'B', 'S', 'A', 'P', 'H', 'F', 'b', 's', 'U', 'D'};
    const std::set<QByteArray> minuteCodes = {"B", "S", "LS", "PS", "LB", "PB", "LSS", "PSS", "LBB", "PBB"};
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(nameOf(c));
        InstrumentUniverse universe(c.taiwan, 1);
        MarketSimulator market(1, c.taiwan);
        const Instrument& instrument = instrumentOf(universe, c.kind, c.rawCode);

        std::set<char> days;
        for (const DayBar& bar : market.dayBarsBetween(instrument, dayNumberOf(2025, 1, 1), dayNumberOf(2025, 12, 31))) {
            // The second character is the position the code leaves.
            if (bar.state[0] != 0) {
                days.insert(bar.state[0]);
                EXPECT_TRUE(bar.state[1] == '+' || bar.state[1] == '-') << bar.time;
            }
        }
        EXPECT_EQ(days, dayCodes);

        const TradingCalendar calendar(marketHoursFor(instrument, c.taiwan));
        int tradingDays = 0;
        for (qint64 day = dayNumberOf(2025, 1, 1); day <= dayNumberOf(2025, 12, 31); ++day)
            tradingDays += calendar.isTradingDay(day) ? 1 : 0;
        // The requested count equals the year's trading days times the bars per day, so the series
        // reaches back to 1 January 2025; the year check on the front bar shows it does not run
        // into 2024.
        const MarketMinuteSeries minutes = market.minuteSeries(instrument, 5, at(2025, 12, 31, 23, 59),
                                                         tradingDays * barsPerDay(calendar, 5));
        std::set<QByteArray> seen;
        for (const MinuteBar& bar : minutes.bars) {
            const QByteArray code = stateString(bar.state);
            if (!code.isEmpty()) {
                seen.insert(code);
                // A minute bar with a state code must also carry signal text.
                EXPECT_FALSE(bar.signalText.isEmpty());
            }
        }
        EXPECT_EQ(seen, minuteCodes);
        EXPECT_EQ(civilDateOf(dayNumberOfTime(minutes.bars.front().time)).year, 2025);
    }
}

TEST(MarketSimulatorTest, ProfitFiguresFollowTheReferenceSignals)
{
    InstrumentProfile profile;
    profile.lotValue = 100;
    const auto bar = [](double close, char code) {
        DayBar b;
        b.time = 86400 * 20000;
        b.close = close;
        b.state[0] = code;
        return b;
    };
    // Long at 10 to 12 (+2), short at 12 to 11 (+1), long at 11 to 10.5 (open, -0.5);
    // the placeholder is not a trading day.
    std::vector<DayBar> bars = {bar(9, 0), bar(10, 'B'), bar(11, 'b'), bar(12, 'S'), bar(11, 'A'), bar(10.5, 0)};
    DayBar placeholder;
    // The placeholder close of 99 lies far from the other closes, so including it would visibly
    // change both figures.
    placeholder.close = 99;
    bars.push_back(placeholder);
    const ProfitFigures profit = profitFigures(bars, profile);
    // (2 + 1 - 0.5) price units times the lot value of 100 gives 250.
    EXPECT_EQ(profit.amount, 250);
    // 20% + 8.33% - 4.55% = 23.79%, truncated.
    EXPECT_EQ(profit.rate, 23);
}

} // namespace
} // namespace qdx
