// Display codes of a day series: the position machine, the add signals on
// the two bars after a signal, and the over-bought/over-sold breakouts of
// both regions, with ratios and levels compared after the 15-digit round
// trip.
#include "core/bars/bar_math.h"
#include "core/signals/breakouts.h"
#include "core/signals/day_codes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace qdx;

namespace {

K_DAY_BAR day(char state, double open = 0, double high = 0, double low = 0, double close = 0,
              double decision = 0, double navigation = 0)
{
    K_DAY_BAR bar;
    bar.state[0] = state;
    bar.open = open;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.decision = decision;
    bar.navigation = navigation;
    return bar;
}

std::vector<DayBarCodes> derive(const std::vector<K_DAY_BAR>& bars, Region region = Region::China)
{
    std::vector<DayBarCodes> codes(bars.size());
    DeriveDayCodes(bars, codes, region);
    return codes;
}

std::string displays(const std::vector<DayBarCodes>& codes)
{
    std::string out;
    for (const DayBarCodes& c : codes)
        out += c.display;
    return out;
}

std::vector<K_DAY_BAR> fromStates(const std::string& states)
{
    std::vector<K_DAY_BAR> bars;
    for (const char c : states)
        bars.push_back(day(c));
    return bars;
}

// Strong closes: below decision and navigation near the low, or above near
// the high.
const K_DAY_BAR kAddShort = day('S', 99, 100.5, 97.9, 98, 100, 99);
const K_DAY_BAR kAddLong = day('B', 101, 102.1, 99.4, 102, 100, 101);

K_DAY_BAR withState(K_DAY_BAR bar, char state)
{
    bar.state[0] = state;
    return bar;
}

} // namespace

TEST(DeriveDayCodes, PositionMachineShowsOnlyReversals)
{
    struct Case { std::string states; std::string shown; };
    const Case cases[] = {
        {"B S B", "  S B"},   // the first B only settles the position
        {"S SBB", "   B "},   // likewise the first S; a repeat shows nothing
        {"APAP", "APAP"},     // unconditional codes always show
        {"BAB", " A "},
        {"HFbs", "HFbs"},     // hints and server add signals show as they are
        {"UBS", "  S"},       // U settles long
        {"DSB", "  B"},       // D settles short
        {std::string("\0SB", 3), "  B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.states);
        EXPECT_EQ(displays(derive(fromStates(c.states))), c.shown);
    }
}

TEST(DeriveDayCodes, AddSignalsOnlyOnTheTwoBarsAfterASignal)
{
    struct Case { const char* what; std::vector<K_DAY_BAR> bars; const char* shown; };
    const Case cases[] = {
        {"add short at k+1", {day('B'), day('S'), kAddShort}, " Ss"},
        {"add short at k+2", {day('B'), day('S'), day(' '), kAddShort}, " S s"},
        {"no add short at k+3", {day('B'), day('S'), day(' '), day(' '), kAddShort}, " S   "},
        {"add long at k+1", {day('S'), day('B'), kAddLong}, " Bb"},
        {"no add after a settling code", {day('S'), kAddShort}, "  "},
        {"a sell signal itself is not an add", {day('B'), kAddShort}, " S"},
        // Every member of the add-short set {S, F} and the add-long set
        // {B, H} turns a strong bar into an add signal; a hint that does not
        // qualify shows as itself.
        {"add short from S", {day('B'), day('S'), withState(kAddShort, 'S')}, " Ss"},
        {"add short from F", {day('B'), day('S'), withState(kAddShort, 'F')}, " Ss"},
        {"add long from B", {day('S'), day('B'), withState(kAddLong, 'B')}, " Bb"},
        {"add long from H", {day('S'), day('B'), withState(kAddLong, 'H')}, " Bb"},
        // The sets do not mix: a long code on a short bar adds nothing.
        {"H is not an add short", {day('B'), day('S'), withState(kAddShort, 'H')}, " SH"},
        {"F is not an add long", {day('S'), day('B'), withState(kAddLong, 'F')}, " BF"},
        {"a blank code adds nothing", {day('B'), day('S'), withState(kAddShort, ' ')}, " S "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(displays(derive(c.bars)), std::string(c.shown));
    }

    // Each condition of the add-short test matters.
    struct Spoil { const char* what; void (*change)(K_DAY_BAR&); };
    const Spoil spoils[] = {
        {"no decision", [](K_DAY_BAR& b) { b.decision = 0; }},
        {"navigation below the close", [](K_DAY_BAR& b) { b.navigation = 97.99; }},
        {"deviation only -1.5%", [](K_DAY_BAR& b) { b.decision = 99.49; }},
        {"close above the open", [](K_DAY_BAR& b) { b.open = 97.95; }},
        {"close far from the low", [](K_DAY_BAR& b) { b.low = 97.0; b.high = 99.5; }},
    };
    for (const Spoil& s : spoils) {
        SCOPED_TRACE(s.what);
        K_DAY_BAR bar = kAddShort;
        s.change(bar);
        EXPECT_EQ(displays(derive({day('B'), day('S'), bar})), std::string(" S "));
    }
}

TEST(DeriveDayCodes, DerivationRebuildsCodesButKeepsTheHiddenFlag)
{
    const std::vector<K_DAY_BAR> bars = fromStates("BS");
    std::vector<DayBarCodes> codes(2);
    codes[1].promoted = 'P';
    codes[1].hidden = true;
    codes[1].breakLevel = 3;
    DeriveDayCodes(bars, codes, Region::China);
    EXPECT_EQ(codes[1].display, 'S');
    EXPECT_EQ(codes[1].promoted, 0);
    EXPECT_EQ(codes[1].breakLevel, 0);
    EXPECT_TRUE(codes[1].hidden);

    // Spans of different lengths: only the common bars are written.
    std::vector<DayBarCodes> shorter(1);
    DeriveDayCodes(bars, shorter, Region::China);
    EXPECT_EQ(shorter[0].display, ' ');
}

TEST(DayBreakouts, LevelsProjectedFromTheTwoBarsBefore)
{
    struct Case {
        const char* what;
        Region region;
        double h2, l2, h1, l1;   // bars i-2 and i-1
        K_DAY_BAR bar;
        char display;
        double level;
    };
    const Case cases[] = {
        // Highs 100 -> 103 (+3%), lows 99 -> 102: L = 103 + 1.2 * 3.
        {"TW up reaches 106.6", Region::Taiwan, 100, 99, 103, 102, day(' ', 104, 107, 103, 105), 'U', 106.6},
        {"TW up stops at 106", Region::Taiwan, 100, 99, 103, 102, day(' ', 104, 106, 103, 105), ' ', 0},
        {"TW up exactly on the level", Region::Taiwan, 100, 99, 103, 102, day(' ', 104, 106.6, 103, 105), 'U', 106.6},
        // The China region also tries L = h1 + dh with 2.5% and 2%.
        {"CN second level", Region::China, 100, 99, 103, 102, day(' ', 104, 106, 103, 105), 'U', 106},
        {"TW down reaches 95.4", Region::Taiwan, 103, 102, 100, 99, day(' ', 98, 99, 95, 96), 'D', 95.4},
        {"TW down stops at 96", Region::Taiwan, 103, 102, 100, 99, day(' ', 98, 99, 96, 97), ' ', 0},
        {"flat high bar: no up test", Region::Taiwan, 100, 99, 103, 102, day(' ', 107, 107, 103, 107), ' ', 0},
        {"gate: both moves over 7%", Region::Taiwan, 100, 99, 108, 107, day(' ', 104, 130, 103, 105), ' ', 0},
        {"gate passes on one move", Region::Taiwan, 100, 99, 108, 102, day(' ', 104, 130, 103, 105), 'U', 117.6},
        {"no high two bars back", Region::China, 0, 99, 103, 102, day(' ', 104, 130, 103, 105), ' ', 0},
        // gh computes as 0.014999999999999977 and lands on 1.5% after the
        // round trip: L = 6.09 + 1.2 * 0.09.
        {"CN ratio on the threshold", Region::China, 6.00, 5.00, 6.09, 5.10, day(' ', 6.1, 6.3, 6.0, 6.2), 'U', 6.198},
        // L computes as 5.3300000000000010 and reaches a high of 5.33.
        {"CN level on the high", Region::China, 5.00, 4.00, 5.15, 4.10, day(' ', 5.2, 5.33, 5.1, 5.25), 'U', 5.33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<K_DAY_BAR> bars = {day(' '), day(' ', 1, c.h2, c.l2, 1), day(' ', 1, c.h1, c.l1, 1), c.bar};
        const auto found = dayBreakoutAt(bars, 3, c.region);
        EXPECT_EQ(found ? found->display : ' ', c.display);
        if (found)
            EXPECT_EQ(found->level, c.level);
        // The derivation marks the same unless the bar carries a signal.
        const auto codes = derive(bars, c.region);
        EXPECT_EQ(codes[3].display, c.display);
        EXPECT_EQ(codes[3].breakLevel, c.level);
    }
}

TEST(DayBreakouts, SignalsKeepTheirCodeAndHintsGiveWay)
{
    const K_DAY_BAR up = day(' ', 104, 107, 103, 105);
    auto with = [&](char state) {
        K_DAY_BAR bar = up;
        bar.state[0] = state;
        return derive({day('S'), day(' ', 1, 100, 99, 1), day(' ', 1, 103, 102, 1), bar}, Region::Taiwan)[3];
    };
    EXPECT_EQ(with('B').display, 'B');   // a reversal from short
    EXPECT_EQ(with('A').display, 'A');
    EXPECT_EQ(with('H').display, 'U');
    EXPECT_EQ(with('s').display, 'U');
    EXPECT_EQ(with('S').display, 'U');   // a repeat while short is no signal
    EXPECT_FALSE(dayBreakoutAt(std::vector<K_DAY_BAR>(3), 2, Region::China));
}

namespace {

// The rule written plainly, rounding every ratio and level first.
std::optional<Breakout> referenceBreakout(const std::vector<K_DAY_BAR>& bars, Region region)
{
    struct Test { double factor, primary, secondary; };
    const std::vector<Test> tests = region == Region::Taiwan
        ? std::vector<Test>{{1.2, 0.025, 0.025}, {1.0, 0.035, 0.035}}
        : std::vector<Test>{{1.2, 0.015, 0.01}, {1.0, 0.025, 0.02}, {0.8, 0.03, 0.025}};
    const double gate = region == Region::Taiwan ? 0.07 : 0.1;
    const K_DAY_BAR& b = bars[3];
    const double h1 = bars[2].high, h2 = bars[1].high, l1 = bars[2].low, l2 = bars[1].low;
    if (!(h2 > 0) || !(l2 > 0))
        return std::nullopt;
    const double gh = roundTrip15((h1 - h2) / h2);
    const double gl = roundTrip15((l1 - l2) / l2);
    const bool flatHigh = b.open == b.close && b.close == b.high;
    const bool flatLow = b.open == b.close && b.close == b.low;
    std::optional<Breakout> found;
    if ((gh < gate || gl < gate) && !flatHigh)
        for (const Test& t : tests) {
            const double level = roundTrip15(h1 + t.factor * (h1 - h2));
            if (gh >= t.primary && gl >= t.secondary && level <= b.high) {
                found = Breakout{'U', level};
                break;
            }
        }
    if ((gh > -gate || gl > -gate) && !flatLow)
        for (const Test& t : tests) {
            const double level = roundTrip15(l1 + t.factor * (l1 - l2));
            if (gl <= -t.primary && gh <= -t.secondary && level >= b.low) {
                found = Breakout{'D', level};
                break;
            }
        }
    return found;
}

} // namespace

// Prices on a cent grid put ratios and levels on their thresholds often; the
// rule must decide every such case as rounding first would.
TEST(DayBreakouts, AgreeWithRoundingEveryValueFirst)
{
    std::mt19937 random(3);
    const auto cents = [&](int from, int span) { return (from + int(random() % unsigned(span))) / 100.0; };
    int marked = 0;
    for (int round = 0; round < 200'000; ++round) {
        const Region region = round % 2 ? Region::Taiwan : Region::China;
        std::vector<K_DAY_BAR> bars(4);
        const int base = 100 + int(random() % 2000);
        bars[1] = day(' ', 0, base / 100.0, cents(base - 60, 40), 0);
        bars[2] = day(' ', 0, cents(base - 40, 80), cents(base - 80, 80), 0);
        const double high = cents(base - 20, 90);
        const double low = cents(base - 90, 70);
        bars[3] = day(' ', cents(base - 50, 60), high, std::min(low, high), cents(base - 50, 60));
        const auto expected = referenceBreakout(bars, region);
        const auto actual = dayBreakoutAt(bars, 3, region);
        ASSERT_EQ(actual.has_value(), expected.has_value()) << round;
        if (actual) {
            ++marked;
            ASSERT_EQ(actual->display, expected->display) << round;
            ASSERT_EQ(actual->level, expected->level) << round;
        }
    }
    EXPECT_GT(marked, 1000);
}
