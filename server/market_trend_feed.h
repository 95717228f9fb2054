#pragma once
// The market trend strip's data (reply 13): one sample per trading
// minute of the stock market, each a time and three values, the long/short
// trend, the dragon line and the phoenix line. The values are a smooth,
// seeded function of the minute, so every connection sees the same day.
// After its first stock table a connection gets the last full day; while the market trades
// it gets each new minute as a one-sample reply.
#include "simulated_clock.h"
#include "trading_calendar.h"

#include <QByteArray>
#include <vector>

namespace qdx {

struct TrendPoint {
    qint32 time = 0;   // exchange-local seconds, the minute's start
    qint16 trend = 0;
    qint16 dragon = 0;
    qint16 phoenix = 0;
};

class MarketTrendFeed {
public:
    // Minutes in a full day's reply: the Taiwan session's length.
    static constexpr int kDayMinutes = 270;

    MarketTrendFeed(bool taiwan, quint32 seed);

    // The sample of the trading minute that starts at t.
    TrendPoint pointAt(SimSeconds t) const;
    // The kDayMinutes trading minutes up to the last one begun at or before
    // now, oldest first.
    std::vector<TrendPoint> lastDay(SimSeconds now) const;
    // The trading minutes begun after `after` and at or before now, oldest
    // first, at most `limit`.
    std::vector<TrendPoint> minutesSince(SimSeconds after, SimSeconds now, int limit) const;
    // The start of the last trading minute begun at or before now.
    SimSeconds lastMinute(SimSeconds now) const;

private:
    TradingCalendar calendar_;
    double phase_[3] = {};
};

// Reply 13 with the points in order: form 1 with all three values, form 0
// with the time and the trend only.
QByteArray trendReplyPayload(const std::vector<TrendPoint>& points, int form = 1);

} // namespace qdx
