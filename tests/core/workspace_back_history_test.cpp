// The back history walks back through different (instrument, page) pairs,
// skipping what is on show, and keeps the newest 50; the performance page's
// mode follows the page that was left.
#include "core/workspace/back_history.h"
#include "core/workspace/performance_mode.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

STOCK_NAME stock(const char* code)
{
    STOCK_NAME s;
    s.setCode(code);
    s.kind = 1;
    return s;
}

} // namespace

TEST(BackHistory, EscReturnsToThePreviousDifferentPairEachTime)
{
    // Day pages of A, B and C, each re-recorded when it is shown again, as
    // the window does when it enters a page.
    BackHistory history;
    history.add(stock("A"), 0);
    history.add(stock("B"), 4);
    history.add(stock("C"), 5);

    std::optional<HistoryEntry> back = history.back(stock("C"), 5);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stock, stock("B"));
    EXPECT_EQ(back->pageCode, 4);
    history.add(back->stock, back->pageCode);

    back = history.back(stock("B"), 4);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stock, stock("A"));
    history.add(back->stock, back->pageCode);

    // Only what is on show is left: Esc does nothing and keeps it.
    EXPECT_FALSE(history.back(stock("A"), 0));
    EXPECT_EQ(history.size(), 1u);
}

TEST(BackHistory, SamePairOnAnotherPageIsADifferentEntry)
{
    BackHistory history;
    history.add(stock("A"), 0);
    history.add(stock("A"), 4);
    const std::optional<HistoryEntry> back = history.back(stock("A"), 4);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pageCode, 0);
}

TEST(BackHistory, EmptyHistoryDoesNothingAndTheFiftyFirstDropsTheOldest)
{
    BackHistory history;
    EXPECT_FALSE(history.back(stock("A"), 0));
    for (int i = 0; i < 51; ++i)
        history.add(stock(i == 0 ? "OLDEST" : "X"), i);
    EXPECT_EQ(history.size(), BackHistory::kCapacity);
    // Walk all the way back: the oldest entry is gone.
    std::optional<HistoryEntry> back;
    STOCK_NAME shown = stock("NONE");
    int page = -1;
    while ((back = history.back(shown, page))) {
        EXPECT_NE(back->stock, stock("OLDEST"));
        shown = back->stock;
        page = back->pageCode;
    }
    EXPECT_EQ(page, 1);
}

TEST(PerformanceMode, FollowsThePageThatWasLeft)
{
    struct Case {
        FunctionPage left;
        int minutes;
        bool study;
        int count;
    };
    const Case cases[] = {
        {FunctionPage::FirstMinute, 10, true, 10},
        {FunctionPage::Trading, 0, true, 10},     // leaving the performance page keeps the mode
        {FunctionPage::Day, 0, false, 10},
        {FunctionPage::SecondMinute, 20, true, 20},
        {FunctionPage::Quote, 0, false, 20},
    };
    PerformanceMode mode;
    for (const Case& c : cases) {
        mode.leave(c.left, c.minutes);
        EXPECT_EQ(mode.minuteStudy, c.study) << int(c.left);
        EXPECT_EQ(mode.minuteCount, c.count) << int(c.left);
    }
}
