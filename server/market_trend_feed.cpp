#include "market_trend_feed.h"

#include "little_endian_writer.h"
#include "seeded_random.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

constexpr quint64 kTrendStream = 0x7472656E64;   // "trend"
// Walking back over nights, weekends and holidays finds a full day within
// this many calendar days.
constexpr int kMaxDaysBack = 20;

qint16 clampShort(double v) { return qint16(std::clamp(std::lround(v), -32768L, 32767L)); }

} // namespace

MarketTrendFeed::MarketTrendFeed(bool taiwan, quint32 seed)
    : calendar_(taiwan ? MarketHours::TaiwanStocks : MarketHours::ChinaStocks)
{
    SeededRandom random(seed, kTrendStream);
    for (double& phase : phase_)
        phase = double(random.below(10000)) / 10000.0 * 6.283;
}

TrendPoint MarketTrendFeed::pointAt(SimSeconds t) const
{
    // Trading minutes, not clock minutes, so the lines run on across the
    // lunch break and the night instead of jumping.
    const qint64 day = dayNumberOfTime(t);
    const int second = secondOfDay(t);
    int minuteOfDay = 0;
    for (const TradingSession& session : calendar_.sessions())
        minuteOfDay += std::clamp(second - session.open, 0, session.close - session.open) / 60;
    const double m = double(day) * calendar_.minutesPerDay() + minuteOfDay;
    TrendPoint p;
    p.time = qint32(t);
    // Slow swings with a faster ripple: the trend crosses zero a few times a
    // day, the dragon and phoenix lines drift apart and back.
    p.trend = clampShort(70 * std::sin(m / 47.0 + phase_[0]) + 25 * std::sin(m / 11.0 + phase_[1]));
    p.dragon = clampShort(55 * std::sin(m / 83.0 + phase_[1]) + 12 * std::sin(m / 7.0 + phase_[2]) + 20);
    p.phoenix = clampShort(45 * std::cos(m / 61.0 + phase_[2]) + 10 * std::sin(m / 5.0 + phase_[0]) - 15);
    return p;
}

SimSeconds MarketTrendFeed::lastMinute(SimSeconds now) const
{
    SimSeconds t = calendar_.lastTradingInstant(now);
    t -= t % 60;
    // At a close the last minute began one minute earlier.
    if (!calendar_.isOpen(t))
        t -= 60;
    return t;
}

std::vector<TrendPoint> MarketTrendFeed::lastDay(SimSeconds now) const
{
    std::vector<TrendPoint> points;
    points.reserve(kDayMinutes);
    const SimSeconds stop = now - kMaxDaysBack * kSecondsPerDay;
    for (SimSeconds t = lastMinute(now); t > stop && int(points.size()) < kDayMinutes; t -= 60) {
        if (calendar_.isOpen(t))
            points.push_back(pointAt(t));
    }
    std::reverse(points.begin(), points.end());
    return points;
}

std::vector<TrendPoint> MarketTrendFeed::minutesSince(SimSeconds after, SimSeconds now, int limit) const
{
    std::vector<TrendPoint> points;
    const SimSeconds last = lastMinute(now);
    for (SimSeconds t = after - after % 60 + 60; t <= last && int(points.size()) < limit; t += 60) {
        if (calendar_.isOpen(t))
            points.push_back(pointAt(t));
    }
    return points;
}

QByteArray trendReplyPayload(const std::vector<TrendPoint>& points, int form)
{
    QByteArray out;
    out.reserve(3 + qsizetype(points.size()) * (form == 0 ? 6 : 10));
    out.append(char(form == 0 ? 0 : 1));
    appendU16(out, quint16(points.size()));
    for (const TrendPoint& p : points) {
        appendI32(out, p.time);
        appendU16(out, quint16(p.trend));
        if (form != 0) {
            appendU16(out, quint16(p.dragon));
            appendU16(out, quint16(p.phoenix));
        }
    }
    return out;
}

} // namespace qdx
