// Promotion of day signals over the drawn bars: main-force backed reversals
// become 'A'/'P', runs that follow the last signal are promoted on their
// third bar, and the marks to draw follow the toggles.
#include "core/signals/signal_promotion.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace qdx;

namespace {

using K = SignalMarkKind;

struct Bars {
    // One bar per display code; mainForce and close/navigation per bar.
    Bars(const std::string& displays, std::vector<int32_t> mainForce, double close = 10, double navigation = 10)
        : bars(displays.size()), codes(displays.size())
    {
        for (std::size_t i = 0; i < displays.size(); ++i) {
            codes[i].display = displays[i];
            bars[i].mainForce = i < mainForce.size() ? mainForce[i] : 0;
            bars[i].close = close;
            bars[i].navigation = navigation;
        }
    }

    std::vector<SignalMark> promote(const PromotionToggles& toggles, std::vector<int> drawn = {})
    {
        if (drawn.empty()) {
            drawn.resize(bars.size());
            std::iota(drawn.begin(), drawn.end(), 0);
        }
        return PromoteSignals(bars, codes, drawn, toggles);
    }

    std::string displays() const
    {
        std::string out;
        for (const DayBarCodes& c : codes)
            out += c.display;
        return out;
    }

    std::vector<K_DAY_BAR> bars;
    std::vector<DayBarCodes> codes;
};

constexpr PromotionToggles kArrows{true, false, false};
constexpr PromotionToggles kAuxiliary{false, true, false};
constexpr PromotionToggles kBoth{true, true, false};
constexpr PromotionToggles kHints{false, false, true};

} // namespace

TEST(PromoteSignals, ReversalsBackedByTheMainForceBecomeUnconditional)
{
    struct Case {
        const char* what;
        std::string displays;
        std::vector<int32_t> mainForce;
        PromotionToggles toggles;
        std::string after;
        std::vector<SignalMark> marks;
    };
    const std::vector<Case> cases = {
        // mainSum5 of bar 1 is 5 + (-5) = 0: a buy is backed, a sell needs < 1.
        {"backed buy", " B", {5, -5}, kArrows, " A", {{K::PrimaryLong, 1}}},
        {"backed sell", " S", {5, -5}, kArrows, " P", {{K::PrimaryShort, 1}}},
        {"unbacked buy, auxiliary mark", " B", {-5, 1}, kBoth, " B", {{K::AuxiliaryLong, 1}}},
        {"unbacked sell, auxiliary mark", " S", {5, -4}, kBoth, " S", {{K::AuxiliaryShort, 1}}},
        {"unbacked buy, arrows only", " B", {-5, 1}, kArrows, " B", {}},
        {"bar 0 is never backed", "B", {9}, kBoth, "B", {{K::AuxiliaryLong, 0}}},
        {"A and P are marked as they are", "AP", {-9, 9}, kArrows, "AP", {{K::PrimaryLong, 0}, {K::PrimaryShort, 1}}},
        {"auxiliary toggle never promotes", " B", {5, -5}, kAuxiliary, " B", {{K::AuxiliaryLong, 1}}},
        // mainSum5 covers five bars only: bar 5 does not see bar 0.
        {"five-bar window", "     S", {-100, 0, 0, 0, 0, 1}, kArrows, "     S", {}},
        {"hints", "HF", {}, kHints, "HF", {{K::Top, 0}, {K::Bottom, 1}}},
        {"hints off", "HF", {}, kArrows, "HF", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bars bars(c.displays, c.mainForce);
        EXPECT_EQ(bars.promote(c.toggles), c.marks);
        EXPECT_EQ(bars.displays(), c.after);
        // Every primary mark records its code as the promoted code.
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            bool primary = false;
            for (const SignalMark& m : c.marks)
                primary |= m.index == int(i) && (m.kind == K::PrimaryLong || m.kind == K::PrimaryShort);
            EXPECT_EQ(bars.codes[i].promoted, primary ? c.after[i] : 0);
        }
    }
}

TEST(PromoteSignals, ARunAfterASignalIsPromotedOnItsThirdBar)
{
    // 'B' not backed (mainSum5 < 0), then bars with a positive main force.
    Bars buy(" B    ", {-9, 0, 1, 1, 1, 1});
    EXPECT_EQ(buy.promote(kArrows), (std::vector<SignalMark>{{K::PrimaryLong, 3}}));
    EXPECT_EQ(buy.displays(), " B A  ");
    EXPECT_EQ(buy.codes[3].promoted, 'A');

    // The same on the short side.
    Bars sell(" S    ", {9, 0, -1, -1, -1, -1});
    EXPECT_EQ(sell.promote(kArrows), (std::vector<SignalMark>{{K::PrimaryShort, 3}}));
    EXPECT_EQ(sell.displays(), " S P  ");

    // A bar against the run neither extends nor ends it.
    Bars stalled(" B    ", {-9, 0, 1, -1, 1, 1});
    stalled.bars[3].close = 9;
    EXPECT_EQ(stalled.promote(kArrows), (std::vector<SignalMark>{{K::PrimaryLong, 4}}));
    // ... but the run only promotes while the close holds the navigation line.
    Bars below(" B    ", {-9, 0, 1, 1, 1, 1}, 9, 10);
    EXPECT_TRUE(below.promote(kArrows).empty());
    // Any other code ends the run.
    Bars broken(" B b  ", {-9, 0, 1, 1, 1, 1});
    EXPECT_TRUE(broken.promote(kArrows).empty());
}

TEST(PromoteSignals, WhatIsPromotedDependsOnTheDrawnBars)
{
    Bars shown(" B    ", {-9, 0, 1, 1, 1, 1});
    // Bar 2 hidden: the run reaches its third bar one bar later.
    EXPECT_EQ(shown.promote(kArrows, {0, 1, 3, 4, 5}), (std::vector<SignalMark>{{K::PrimaryLong, 4}}));
    // The signal itself out of view: nothing to follow.
    Bars scrolled(" B    ", {-9, 0, 1, 1, 1, 1});
    EXPECT_TRUE(scrolled.promote(kArrows, {2, 3, 4, 5}).empty());
    // Indices outside the series are skipped.
    Bars few(" B", {5, -5});
    EXPECT_EQ(few.promote(kArrows, {-1, 1, 7}), (std::vector<SignalMark>{{K::PrimaryLong, 1}}));
}
