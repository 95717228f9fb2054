// The minute breakout rule: one up and one down level per bar, thresholds by
// region, no test after a flat bar, bars 0 to 2 left alone.
#include "core/signals/breakouts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qdx;

namespace {

// Only the four prices are set; display and breakLevel keep the K_MIN_BAR defaults.
K_MIN_BAR bar(double open, double high, double low, double close)
{
    K_MIN_BAR b;
    b.open = open;
    b.high = high;
    b.low = low;
    b.close = close;
    return b;
}

} // namespace

TEST(MinuteBreakouts, OneLevelEachWayWithRegionThresholds)
{
    struct Case {
        const char* what;
        Region region;
        K_MIN_BAR before2, before1, current;
        char display;
        double level;
    };
    // For a move of highs from 100 to 100.5 (+0.5%), the level is 100.5 + 0.5 = 101, which the
    // 101.2 high reaches and the 100.9 high does not. In the Taiwan case, 100.15 + 0.15 = 100.3 is
    // reached by a high of 100.4. Down mirrors this: lows from 99.5 to 99 give 99 - 0.5 = 98.5,
    // which a low of 98.4 reaches.
    const Case cases[] = {
        // Highs 100 -> 100.5 (+0.5%), lows 99 -> 99.5: L = 100.5 + 0.5.
        {"CN up", Region::China, bar(99.5, 100, 99, 99.8), bar(99.8, 100.5, 99.5, 100.2),
         bar(100.2, 101.2, 100.1, 101), 'U', 101},
        {"CN up not reached", Region::China, bar(99.5, 100, 99, 99.8), bar(99.8, 100.5, 99.5, 100.2),
         bar(100.2, 100.9, 100.1, 100.5), ' ', 0},
        // +0.15%: enough in the Taiwan region only.
        {"TW up at 0.15%", Region::Taiwan, bar(99.5, 100, 99, 99.8), bar(99.8, 100.15, 99.15, 100),
         bar(100, 100.4, 99.9, 100.3), 'U', 100.3},
        {"CN no up at 0.15%", Region::China, bar(99.5, 100, 99, 99.8), bar(99.8, 100.15, 99.15, 100),
         bar(100, 100.4, 99.9, 100.3), ' ', 0},
        {"CN down", Region::China, bar(100.2, 100.5, 99.5, 100), bar(99.8, 100, 99, 99.2),
         bar(99, 99.1, 98.4, 98.6), 'D', 98.5},
        {"flat bar one back", Region::China, bar(99.5, 100, 99, 99.8), bar(100.5, 100.5, 100.5, 100.5),
         bar(100.5, 102, 100.1, 101.5), ' ', 0},
        {"flat bar two back", Region::China, bar(100, 100, 100, 100), bar(99.8, 100.5, 99.5, 100.2),
         bar(100.2, 101.2, 100.1, 101), ' ', 0},
        {"current bar flat at its high", Region::China, bar(99.5, 100, 99, 99.8), bar(99.8, 100.5, 99.5, 100.2),
         bar(101.2, 101.2, 100.1, 101.2), ' ', 0},
        {"gate: both highs and lows up 10%", Region::China, bar(99.5, 100, 99, 99.8), bar(105, 110, 109, 109.5),
         bar(110, 130, 109, 125), ' ', 0},
        {"no low two bars back", Region::China, bar(0, 100, 0, 0), bar(99.8, 100.5, 99.5, 100.2),
         bar(100.2, 101.2, 100.1, 101), ' ', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bar 0 is a default bar, so the rule for bar 3 reads only bars 1 and 2 as the two bars
        // before.
        std::vector<K_MIN_BAR> bars = {K_MIN_BAR{}, c.before2, c.before1, c.current};
        // The display and level are seeded with junk, which shows that MarkBreakouts overwrites
        // both, with ' ' and 0 when no breakout is found.
        bars[3].display = 'X';
        bars[3].breakLevel = 7;
        MarkBreakouts(bars, c.region);
        EXPECT_EQ(bars[3].display, c.display);
        EXPECT_EQ(bars[3].breakLevel, c.level);
    }
}

TEST(MinuteBreakouts, BarsZeroToTwoAreLeftAlone)
{
    std::vector<K_MIN_BAR> bars(5);
    for (K_MIN_BAR& b : bars) {
        b.display = 'U';
        b.breakLevel = 3;
    }
    // Bars 3 and 4 have zero prices and are reset to ' '. Bars 0 to 2 keep their seeded 'U' and
    // level 3.
    MarkBreakouts(bars, Region::Taiwan);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars[std::size_t(i)].display, i < 3 ? 'U' : ' ');
    }
    EXPECT_EQ(bars[2].breakLevel, 3);
    std::vector<K_MIN_BAR> none;
    // An empty series must neither crash nor read any bar.
    MarkBreakouts(none, Region::China);   // nothing to do, nothing read
}
