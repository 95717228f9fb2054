// The paces and sizes of the workspace's panel controls: a held stepping
// button's repeats, the flash panel's height and stored percentage, and the
// small tick panel's slide.
#include "core/workspace/flash_panel_size.h"
#include "core/workspace/key_repeat.h"
#include "core/workspace/panel_slide.h"

#include <gtest/gtest.h>

using namespace qdx;

TEST(KeyRepeat, WaitsShrinkToFiftyMilliseconds)
{
    std::vector<int> waits{kFirstRepeatInterval};
    for (int i = 0; i < 6; ++i)
        waits.push_back(nextRepeatInterval(waits.back()));
    EXPECT_EQ(waits, (std::vector<int>{500, 450, 150, 100, 50, 50, 50}));
}

TEST(FlashPanelSize, ButtonsAndPercentRoundTrip)
{
    const FlashPanelSpace page{400, 9, 25};
    EXPECT_EQ(flashPanelMaxHeight(page), 366);
    EXPECT_EQ(flashPanelHalfHeight(page), 191);
    EXPECT_EQ(flashPanelMinHeight(page), 25);
    // (366 + 9) * 100 / 400 = 93.75, cut toward zero; sized back to
    // 400 * 93 / 100 - 9 = 363.
    EXPECT_EQ(flashPercentFor(366, page), 93);
    EXPECT_EQ(flashPanelHeightFor(93, page), 363);

    struct Case {
        int percent, height;
    };
    const Case cases[] = {
        {0, 25},     // no stored percentage: the minimum
        {5, 25},     // below the minimum
        {100, 366},  // never more than leaves the pages their minimum
        {50, 191},
        {-7, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(flashPanelHeightFor(c.percent, page), c.height);
    }
    EXPECT_EQ(flashPercentFor(100, FlashPanelSpace{0, 9, 25}), 0);
}

TEST(PanelSlide, StepsGrowAndEndAtTheWidth)
{
    const std::vector<int> steps = slideSteps(60);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 1);
    EXPECT_EQ(steps.back(), 60);
    // p / 20 + 1: one pixel at a time up to 20, then two.
    EXPECT_EQ(steps[19], 20);
    EXPECT_EQ(steps[20], 22);
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i], steps[i - 1]);
    EXPECT_TRUE(slideSteps(0).empty());
    EXPECT_TRUE(slideSteps(-5).empty());
}
