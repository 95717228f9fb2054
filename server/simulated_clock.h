#pragma once
// The simulated market's time: the wall clock in exchange-local time
// (UTC+8), or a given start, running at a given number of simulated seconds
// per real second (0 stops it).
#include "civil_time.h"

#include <QElapsedTimer>
#include <QStringView>
#include <optional>

namespace qdx {

class SimulatedClock {
public:
    // start: the simulated time now; nothing for the wall clock's.
    SimulatedClock(std::optional<SimSeconds> start, qint64 speed);

    SimSeconds now() const;
    qint64 speed() const { return speed_; }

private:
    SimSeconds start_;
    qint64 speed_;
    QElapsedTimer elapsed_;
};

// "YYYY-MM-DDTHH:MM:SS" or "YYYY-MM-DDTHH:MM", exchange-local, years
// 2000-2037 (bar times are signed 32-bit seconds, which end in January 2038);
// nothing when malformed or out of range.
std::optional<SimSeconds> parseClockText(QStringView text);

// The wall clock now, in exchange-local time.
SimSeconds wallClockNow();

} // namespace qdx
