#pragma once
// Monotonic milliseconds for the link's time-outs; tests substitute their own.
#include <QElapsedTimer>
#include <QtGlobal>

namespace qdx {

class LinkClock {
public:
    virtual ~LinkClock() = default;
    virtual qint64 nowMs() const = 0;
};

class SteadyLinkClock final : public LinkClock {
public:
    SteadyLinkClock() { timer_.start(); }
    qint64 nowMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

} // namespace qdx
