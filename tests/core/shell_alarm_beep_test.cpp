// The alarm beep's pacing: at most one beep per 300 ms while raised, counted
// from creation, with a backwards clock counting as elapsed.
#include "core/shell/alarm_beep.h"

#include <gtest/gtest.h>

using namespace qdx;

TEST(AlarmBeep, BeepsOnlyWhileRaisedAndAtMostEvery300Ms)
{
    AlarmBeep beep(1000);
    EXPECT_FALSE(beep.due(5000));   // not raised
    beep.raise();
    EXPECT_FALSE(beep.due(1299));   // the interval counts from creation
    EXPECT_TRUE(beep.due(1300));
    beep.beeped(1300);
    EXPECT_FALSE(beep.due(1599));
    EXPECT_TRUE(beep.due(1600));
    beep.lower();
    EXPECT_FALSE(beep.due(9000));
}

TEST(AlarmBeep, ClockGoingBackwardsCountsAsElapsed)
{
    AlarmBeep beep(1000);
    beep.raise();
    EXPECT_TRUE(beep.due(999));
}
