#pragma once
// Watches one account's decision alarms against the simulated market and
// says when one goes off: a price limit when the last price reaches it
// (again after it has been left), a signal kind when the day's reference
// code is of that kind (once per day and code). The texts are what reply 29
// carries, in the region's code page, without ';'.
#include "core/usersetup/user_block.h"
#include "instrument_universe.h"
#include "market_simulator.h"

#include <QByteArray>
#include <QList>
#include <array>

namespace qdx {

class AlarmWatch {
public:
    // New alarms start unarmed: a limit already reached goes off at the next check.
    void setAlarms(const std::array<AlarmRecord, kAlarmSlots>& alarms);
    bool empty() const;

    QList<QByteArray> check(MarketSimulator& market, const InstrumentUniverse& universe, SimSeconds now);

private:
    struct Watched {
        AlarmRecord alarm;
        bool aboveHeld = false;   // the last check was at or above the upper limit
        bool belowHeld = false;
        qint32 signalDay = 0;     // the day and code last reported
        char signalCode = 0;
    };
    std::array<Watched, kAlarmSlots> watched_;
};

} // namespace qdx
