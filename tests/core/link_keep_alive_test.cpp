// The keep-alive watchdog, ticked once a second.
#include "core/link/keep_alive.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

// Ticks with the socket open until the watchdog asks to drop; 0 if it never
// does within the limit.
int ticksUntilDrop(KeepAliveWatchdog& watchdog, int limit = 100)
{
    for (int tick = 1; tick <= limit; ++tick) {
        if (watchdog.tick(true).dropConnection)
            return tick;
    }
    return 0;
}

} // namespace

TEST(KeepAlive, SilentServerIsDroppedSixteenSecondsAfterConnecting)
{
    KeepAliveWatchdog watchdog;
    watchdog.onConnected();
    EXPECT_EQ(ticksUntilDrop(watchdog), 16);
    // Ready for the next connection without a stale countdown.
    EXPECT_EQ(watchdog.countdown(), KeepAliveWatchdog::kAfterHeartbeat);
}

TEST(KeepAlive, ServerThatStopsIsDroppedTwentyOneSecondsAfterItsLastHeartbeat)
{
    KeepAliveWatchdog watchdog;
    watchdog.onConnected();
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(watchdog.tick(true).dropConnection);
        watchdog.onHeartbeat();
    }
    EXPECT_EQ(ticksUntilDrop(watchdog), 21);
}

TEST(KeepAlive, StatusShowsFiveTimesTheCountdownBeforeItMoves)
{
    KeepAliveWatchdog watchdog;
    watchdog.onConnected();
    KeepAliveWatchdog::Tick tick = watchdog.tick(true);
    EXPECT_TRUE(tick.sendKeepAlive);
    EXPECT_EQ(tick.statusSuffix.toStdString(), "(75)");
    EXPECT_EQ(watchdog.tick(true).statusSuffix.toStdString(), "(70)");
}

TEST(KeepAlive, ClosedSocketSendsNothingAndNeverDrops)
{
    KeepAliveWatchdog watchdog;
    watchdog.onConnected();
    for (int i = 0; i < 10; ++i)
        watchdog.tick(true);
    for (int i = 0; i < 100; ++i) {
        const KeepAliveWatchdog::Tick tick = watchdog.tick(false);
        EXPECT_FALSE(tick.sendKeepAlive);
        EXPECT_TRUE(tick.statusSuffix.isEmpty());
        EXPECT_FALSE(tick.dropConnection);
    }
    EXPECT_EQ(watchdog.countdown(), KeepAliveWatchdog::kAfterDisconnect);
}
