#include "price_process.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qdx {

namespace {

// Far enough back that every date a demo shows has a long chain behind it.
constexpr qint64 kAnchorDay = dayNumberOf(1990, 1, 2);
// Chance per day that a trend regime ends and a new one is drawn, and the
// drift of a trend in units of the daily volatility.
constexpr double kRegimeChange = 0.04;
constexpr double kTrendDrift = 0.3;
// Chance of a day with a shock, and its size in standard deviations.
constexpr double kShockChance = 0.05;
constexpr double kShockScale = 2.2;
// Pull of the log price back to its level per day.
constexpr double kMeanReversion = 0.01;
// Momentum bursts: three days running in one direction, the kind of run
// that pushes a chart's highs and lows past the over-bought and over-sold
// levels. Those levels are fixed percentages (the Taiwan ones the
// stricter), so a burst moves at least kBurstFloor a day whatever the
// instrument's volatility. The steps are a big first day, a smaller second
// one and a third that outruns the second: the third day breaks out by
// both regions' rules, while the second stays short of the looser one, so
// each burst marks one breakout in either region. Bursts alternate in
// direction, so they widen a year's range less than they move the price.
constexpr double kBurstChance = 1.0 / 25;
constexpr double kBurstFloor = 0.05;
constexpr double kBurstSigmas = 2.3;
constexpr double kBurstSteps[] = {1.0, 0.6, 0.95};
// Instruments that move less than this a day (pegged currencies, bonds,
// bond futures) never burst: a run of several percent would be absurd there.
constexpr double kBurstMinVolatility = 0.004;
// A burst day trends steadily: it opens part of the way towards its close
// and its minute path wanders less, so its low (high) stays near the open.
constexpr double kBurstGap = 0.25;
constexpr double kBurstWander = 0.3;
// Share of a day's variance that happens inside the session (the rest is the
// overnight gap).
constexpr double kIntradayVariance = 0.8;
// Minutes kept per instrument for minute series (about 40 A-share days).
constexpr qsizetype kMaxCachedMinutes = 10'000;
constexpr double kMaxDayVolume = 1.5e9;

// Shares of a minute's volume the three non-retail classes trade, how
// strongly each follows the minute's move and the day's move, and how much
// it trades against both.
struct ClassFlow {
    double share;
    double follow;
    double dayFollow;
    double noise;
};
constexpr ClassFlow kMain{0.15, 0.6, 0.35, 0.35};
constexpr ClassFlow kLarge{0.20, 0.4, 0.2, 0.5};
constexpr ClassFlow kMid{0.25, 0.2, 0.05, 0.7};

qint64 flowOf(qint64 volume, const ClassFlow& flow, double move, double dayMove, double noise)
{
    const double side = std::clamp(flow.follow * move + flow.dayFollow * dayMove + flow.noise * noise, -1.0, 1.0);
    return std::llround(static_cast<double>(volume) * flow.share * side);
}

quint64 dayStream(quint64 key, qint64 day)
{
    return key ^ (static_cast<quint64>(day) * 0x9E3779B97F4A7C15ull);
}

} // namespace

double uniformDraw(SeededRandom& random)
{
    return (static_cast<double>(random.next() >> 11) + 0.5) * 0x1.0p-53;
}

double normalDraw(SeededRandom& random)
{
    const double u1 = uniformDraw(random);
    const double u2 = uniformDraw(random);
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

RawDay aggregateDay(qint64 day, const std::vector<RawMinute>& minutes)
{
    RawDay out;
    out.day = day;
    for (const RawMinute& m : minutes) {
        if (out.open == 0) {
            out.open = m.open;
            out.high = m.high;
            out.low = m.low;
        }
        out.high = std::max(out.high, m.high);
        out.low = std::min(out.low, m.low);
        out.close = m.close;
        out.volume += m.volume;
        out.retail += m.retail;
        out.midHolder += m.midHolder;
        out.largeHolder += m.largeHolder;
        out.mainForce += m.mainForce;
    }
    return out;
}

qint64 PriceProcess::anchorDay()
{
    return kAnchorDay;
}

PriceProcess::PriceProcess(const InstrumentProfile& profile, quint32 seed)
    : profile_(profile), calendar_(profile.hours), seed_(seed)
{
}

void PriceProcess::extendChain(qint64 day)
{
    if (!chainDays_.empty() && chainDays_.back() >= day)
        return;
    // The chain's generator state is kept between extensions, so a chain
    // built in steps equals one built at once.
    SeededRandom random = chainDays_.empty() ? SeededRandom(seed_ ^ profile_.key, 0xC4A1) : SeededRandom(chainState_);
    const double sigma = profile_.dailyVolatility;
    const double level = std::log(profile_.basePrice);
    const double limit = profile_.priceLimit;
    qint64 next = chainDays_.empty() ? calendar_.tradingDayOnOrBefore(kAnchorDay + 7)
                                     : calendar_.nextTradingDay(chainDays_.back());
    double previous = chainCloses_.empty() ? level : chainCloses_.back();
    while (next <= day) {
        if (uniformDraw(random) < kRegimeChange)
            chainDrift_ = (static_cast<int>(random.below(3)) - 1) * kTrendDrift * sigma;
        double shock = normalDraw(random);
        if (uniformDraw(random) < kShockChance)
            shock *= kShockScale;
        double change = chainDrift_ + sigma * shock - kMeanReversion * (previous - level);
        qint8 burst = 0;
        if (burstDay_ == 0 && uniformDraw(random) < kBurstChance && sigma >= kBurstMinVolatility) {
            burstDirection_ = burstDirection_ == 0 ? (random.below(2) == 0 ? 1 : -1) : -burstDirection_;
            burstDay_ = 1;
        }
        if (burstDay_ > 0) {
            change = burstDirection_ * std::max(kBurstFloor, kBurstSigmas * sigma) * kBurstSteps[burstDay_ - 1];
            burst = static_cast<qint8>(burstDirection_ * burstDay_);
            burstDay_ = burstDay_ == static_cast<int>(std::size(kBurstSteps)) ? 0 : burstDay_ + 1;
        }
        if (limit > 0)
            change = std::clamp(change, std::log(1 - 0.95 * limit), std::log(1 + 0.95 * limit));
        previous += change;
        chainDays_.push_back(next);
        chainCloses_.push_back(previous);
        chainBursts_.push_back(burst);
        next = calendar_.nextTradingDay(next);
    }
    chainState_ = random.state();
}

double PriceProcess::closeLogOf(qint64 day, double& previousLog, int& burst)
{
    extendChain(day);
    const auto it = std::lower_bound(chainDays_.begin(), chainDays_.end(), day);
    const auto index = static_cast<size_t>(it - chainDays_.begin());
    previousLog = index == 0 ? std::log(profile_.basePrice) : chainCloses_[index - 1];
    const size_t at = std::min(index, chainCloses_.size() - 1);
    burst = chainBursts_[at];
    return chainCloses_[at];
}

std::vector<RawMinute> PriceProcess::buildDay(qint64 day)
{
    double previousLog = 0;
    int burst = 0;
    const double closeLog = closeLogOf(day, previousLog, burst);
    SeededRandom random(seed_, dayStream(profile_.key, day));
    const double sigma = profile_.dailyVolatility;
    const double limit = profile_.priceLimit;
    const double lowest = limit > 0 ? previousLog + std::log(1 - limit) : -1e300;
    const double highest = limit > 0 ? previousLog + std::log(1 + limit) : 1e300;

    const int count = calendar_.minutesPerDay();
    const double minuteSigma = sigma * std::sqrt(kIntradayVariance / count);
    const double gap = 0.25 * sigma * normalDraw(random);
    const double openLog = std::clamp(burst != 0 ? previousLog + kBurstGap * (closeLog - previousLog)
                                                 : previousLog + gap,
                                      lowest, highest);

    // A random walk pinned to the open and the close: a Brownian bridge.
    const double wander = burst != 0 ? kBurstWander * minuteSigma : minuteSigma;
    std::vector<double> walk(static_cast<size_t>(count) + 1, 0.0);
    for (int j = 1; j <= count; ++j)
        walk[j] = walk[j - 1] + wander * normalDraw(random);
    std::vector<double> path(walk.size());
    for (int j = 0; j <= count; ++j) {
        const double f = static_cast<double>(j) / count;
        path[j] = std::clamp(openLog + (closeLog - openLog) * f + walk[j] - f * walk[count], lowest, highest);
    }

    // Busy at the open and the close, busier on big moves.
    const double dayTrend = std::tanh((closeLog - previousLog) / sigma);
    const double dayMove = std::abs(closeLog - previousLog) / sigma;
    const double dayVolume = std::min(kMaxDayVolume, profile_.baseVolume * std::exp(0.35 * normalDraw(random))
                                                         * (1 + 0.25 * dayMove));
    std::vector<double> weights(static_cast<size_t>(count));
    double weightSum = 0;
    for (int j = 0; j < count; ++j) {
        const double u = 2.0 * (j + 0.5) / count - 1;
        const double move = std::abs(path[j + 1] - path[j]) / minuteSigma;
        weights[j] = (1 + 1.2 * u * u) * std::exp(0.5 * normalDraw(random)) * (1 + 0.3 * move);
        weightSum += weights[j];
    }

    std::vector<RawMinute> minutes;
    minutes.reserve(static_cast<size_t>(count));
    double cumulative = 0;
    qint64 volumeSoFar = 0;
    int j = 0;
    for (const TradingSession& session : calendar_.sessions()) {
        for (int start = session.open; start < session.close && j < count; start += 60, ++j) {
            RawMinute m;
            m.start = day * kSecondsPerDay + start;
            m.end = m.start + 60;
            m.startLog = path[j];
            m.endLog = path[j + 1];
            const double from = std::exp(path[j]);
            const double to = std::exp(path[j + 1]);
            m.open = roundToTick(profile_, from);
            m.close = roundToTick(profile_, to);
            const double wick = 0.6 * minuteSigma;
            const double top = std::min(std::max(from, to) * std::exp(wick * std::abs(normalDraw(random))),
                                        std::exp(highest));
            const double bottom = std::max(std::min(from, to) * std::exp(-wick * std::abs(normalDraw(random))),
                                           std::exp(lowest));
            m.high = std::max({roundToTick(profile_, top), m.open, m.close});
            m.low = std::min({roundToTick(profile_, bottom), m.open, m.close});
            // Cumulative rounding, so the minutes add up to the day's volume.
            cumulative += weights[j];
            const qint64 target = std::llround(dayVolume * cumulative / weightSum);
            m.volume = target - volumeSoFar;
            volumeSoFar = target;
            const double move = std::tanh(0.8 * (path[j + 1] - path[j]) / minuteSigma);
            m.mainForce = flowOf(m.volume, kMain, move, dayTrend, normalDraw(random));
            m.largeHolder = flowOf(m.volume, kLarge, move, dayTrend, normalDraw(random));
            m.midHolder = flowOf(m.volume, kMid, move, dayTrend, normalDraw(random));
            m.retail = -(m.mainForce + m.largeHolder + m.midHolder);
            m.turnover = static_cast<double>(m.volume) * static_cast<double>(m.close);
            minutes.push_back(m);
        }
    }
    return minutes;
}

const std::vector<RawMinute>& PriceProcess::minutesOf(qint64 day)
{
    auto it = minutes_.find(day);
    if (it != minutes_.end())
        return it->second;
    while (!minuteOrder_.empty() && cachedMinutes_ > kMaxCachedMinutes) {
        const auto old = minutes_.find(minuteOrder_.front());
        cachedMinutes_ -= static_cast<qsizetype>(old->second.size());
        minutes_.erase(old);
        minuteOrder_.pop_front();
    }
    std::vector<RawMinute> built = buildDay(day);
    cachedMinutes_ += static_cast<qsizetype>(built.size());
    minuteOrder_.push_back(day);
    return minutes_.emplace(day, std::move(built)).first->second;
}

std::vector<RawMinute> PriceProcess::minutesUntil(SimSeconds t)
{
    const qint64 today = dayNumberOfTime(t);
    if (!calendar_.isTradingDay(today))
        return {};
    const std::vector<RawMinute>& all = minutesOf(today);
    std::vector<RawMinute> out;
    for (const RawMinute& m : all) {
        if (m.end <= t) {
            out.push_back(m);
            continue;
        }
        if (m.start <= t) {
            // The forming minute: the price has come part of the way, the
            // extremes and the flows grow with the share of the minute gone.
            const double f = static_cast<double>(t - m.start) / 60.0;
            RawMinute part = m;
            part.close = roundToTick(profile_, std::exp(m.startLog + f * (m.endLog - m.startLog)));
            const double scale = static_cast<double>(profile_.scale);
            const double high = static_cast<double>(m.open) + f * static_cast<double>(m.high - m.open);
            const double low = static_cast<double>(m.open) - f * static_cast<double>(m.open - m.low);
            part.high = std::max({std::min(roundToTick(profile_, high / scale), m.high), part.open, part.close});
            part.low = std::min({std::max(roundToTick(profile_, low / scale), m.low), part.open, part.close});
            part.volume = static_cast<qint64>(std::floor(static_cast<double>(m.volume) * f));
            part.mainForce = std::llround(static_cast<double>(m.mainForce) * f);
            part.largeHolder = std::llround(static_cast<double>(m.largeHolder) * f);
            part.midHolder = std::llround(static_cast<double>(m.midHolder) * f);
            part.retail = -(part.mainForce + part.largeHolder + part.midHolder);
            part.turnover = static_cast<double>(part.volume) * static_cast<double>(part.close);
            out.push_back(part);
        }
        break;
    }
    return out;
}

RawDay PriceProcess::day(qint64 dayNumber)
{
    const auto it = days_.find(dayNumber);
    if (it != days_.end())
        return it->second;
    const RawDay built = aggregateDay(dayNumber, buildDay(dayNumber));
    days_.emplace(dayNumber, built);
    return built;
}

RawDay PriceProcess::dayUntil(SimSeconds t)
{
    const qint64 today = dayNumberOfTime(t);
    const SimSeconds close = today * kSecondsPerDay + calendar_.sessions().back().close;
    if (t >= close)
        return day(today);
    return aggregateDay(today, minutesUntil(t));
}

} // namespace qdx
