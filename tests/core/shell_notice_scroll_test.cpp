/*
 * Checks NoticeScroll, which steps a notice that is taller than its panel up one pixel at a time,
 * pauses at the bottom and returns to pause at the top. The delay that step returns drives the
 * next tick, and -1 means there is nothing to move.
 */
#include "core/shell/notice_scroll.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

TEST(NoticeScroll, MovesUpPausesAtTheBottomThenMovesBackAndPausesAtTheTop)
{
    NoticeScroll scroll;
    // A notice 3 pixels taller than its panel.
    EXPECT_EQ(scroll.step(53, 50), NoticeScroll::kMovingTickMs);
    EXPECT_EQ(scroll.top(), -1);
    EXPECT_EQ(scroll.step(53, 50), NoticeScroll::kMovingTickMs);
    EXPECT_EQ(scroll.step(53, 50), NoticeScroll::kPauseMs);   // bottom edge reached
    EXPECT_EQ(scroll.top(), -3);
    EXPECT_FALSE(scroll.forward());
    EXPECT_EQ(scroll.step(53, 50), NoticeScroll::kMovingTickMs);
    EXPECT_EQ(scroll.step(53, 50), NoticeScroll::kMovingTickMs);
    EXPECT_EQ(scroll.step(53, 50), NoticeScroll::kPauseMs);   // back at the top
    EXPECT_EQ(scroll.top(), 0);
    EXPECT_TRUE(scroll.forward());
}

TEST(NoticeScroll, ANoticeThatFitsStaysStill)
{
    NoticeScroll scroll;
    // A notice that fits, or is shorter, gives -1 and stays at 0.
    EXPECT_EQ(scroll.step(50, 50), -1);
    EXPECT_EQ(scroll.step(10, 50), -1);
    EXPECT_EQ(scroll.top(), 0);
}

TEST(NoticeScroll, APanelThatGrowsStopsTheMovementAtTheTop)
{
    NoticeScroll scroll;
    scroll.step(80, 50);
    scroll.step(80, 50);
    // After two steps the top is at -2. The panel grows to 100, which stops movement and puts the
    // top back at 0.
    EXPECT_EQ(scroll.step(80, 100), -1);
    EXPECT_EQ(scroll.top(), 0);
}

} // namespace
} // namespace qdx
