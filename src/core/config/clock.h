#pragma once
// The one clock seam: monotonic milliseconds for time-outs and pacing, and the
// calendar date at the exchanges (both regions keep UTC+8 all year), for the
// once-a-day rules. Tests substitute a ManualClock.
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QtGlobal>

namespace qdx {

class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
    virtual QDate exchangeDate() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock() { timer_.start(); }
    qint64 nowMs() const override { return timer_.elapsed(); }
    QDate exchangeDate() const override
    {
        return QDateTime::currentDateTimeUtc().addSecs(kExchangeUtcOffsetSeconds).date();
    }
    // The process-wide system clock, for owners that are not handed another.
    static const Clock& instance()
    {
        static const SystemClock clock;
        return clock;
    }

private:
    static constexpr qint64 kExchangeUtcOffsetSeconds = 8 * 3600;
    QElapsedTimer timer_;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    qint64 nowMs() const override { return nowMs_; }
    QDate exchangeDate() const override { return date_; }
    void advanceMs(qint64 ms) { nowMs_ += ms; }
    void setNowMs(qint64 ms) { nowMs_ = ms; }
    void setExchangeDate(QDate date) { date_ = date; }

private:
    qint64 nowMs_ = 0;
    QDate date_{2026, 3, 18};
};

} // namespace qdx
