#include "core/link/keep_alive.h"

namespace qdx {

KeepAliveWatchdog::Tick KeepAliveWatchdog::tick(bool socketOpen)
{
    Tick result;
    if (socketOpen) {
        result.sendKeepAlive = true;
        // Shown as five times the countdown, before it moves.
        result.statusSuffix = QStringLiteral("(%1)").arg(5 * countdown_);
        --countdown_;
    } else {
        countdown_ = kAfterDisconnect;
    }
    if (countdown_ < 0) {
        countdown_ = kAfterDisconnect;
        result.dropConnection = true;
    }
    return result;
}

} // namespace qdx
