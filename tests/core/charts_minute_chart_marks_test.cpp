// The minute chart's signal marks: the position machine over the server's
// state codes, the bars and prices the marks stand at, the notice flags they
// arm, the breakout marks, and the status the information column reads.
#include "core/charts/minute_chart_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qdx {
namespace {

using Kind = MinuteMarkKind;

// Bars with the given codes; bar k has low 100 + k and high 110 + k, so a
// mark's price tells its bar and its end.
std::vector<K_MIN_BAR> barsWith(std::initializer_list<const char*> codes)
{
    std::vector<K_MIN_BAR> bars;
    for (const char* code : codes) {
        K_MIN_BAR bar;
        const double k = static_cast<double>(bars.size());
        bar.open = bar.close = 105 + k;
        bar.low = 100 + k;
        bar.high = 110 + k;
        for (size_t i = 0; code[i] != 0 && i + 1 < bar.state.size(); ++i)
            bar.state[i] = code[i];
        bars.push_back(bar);
    }
    return bars;
}

MinuteMark at(int bar, Kind kind)
{
    return {bar, kind, (static_cast<int>(kind) & 1) == 0 ? 110.0 + bar : 100.0 + bar};
}

TEST(MinuteChartMarksTest, TheMachineMarksOpeningsAndOneStopAfterEach)
{
    struct Case {
        const char* what;
        std::vector<const char*> codes;
        std::vector<MinuteMark> marks;
    };
    const Case cases[] = {
        {"a stop right at the start marks, a second one does not", {"", "LS", "LS", ""}, {at(1, Kind::StopLossAbove)}},
        {"S on two bars marks only the first", {"", "S", "S", ""}, {at(1, Kind::ShortArrow)}},
        {"PSS: short arrow above, buy-colour circle below", {"", "PSS", ""},
         {at(1, Kind::ShortArrow), at(1, Kind::StopProfitBelow)}},
        {"PS alone: a sell-colour circle above", {"", "PS", ""}, {at(1, Kind::StopProfitAbove)}},
        {"LSS and LBB reverse with a stop-loss circle", {"", "B", "LSS", "LBB", ""},
         {at(1, Kind::LongArrow), at(2, Kind::ShortArrow), at(2, Kind::StopLossBelow), at(3, Kind::LongArrow),
          at(3, Kind::StopLossAbove)}},
        {"PBB: long arrow below, sell-colour circle above", {"", "S", "PBB", ""},
         {at(1, Kind::ShortArrow), at(2, Kind::LongArrow), at(2, Kind::StopProfitAbove)}},
        {"one stop after an opening code, then none", {"", "B", "B", "LS", "PS", "PB", ""},
         {at(1, Kind::LongArrow), at(3, Kind::StopLossAbove)}},
        {"a stop re-armed by the next S or B", {"", "S", "PB", "S", "LB", ""},
         {at(1, Kind::ShortArrow), at(2, Kind::StopProfitBelow), at(3, Kind::ShortArrow), at(4, Kind::StopLossBelow)}},
        {"bar 0 moves the machine but is never marked", {"S", "S", ""}, {}},
        {"the last bar is never marked", {"", "B"}, {}},
        {"codes the machine does not know are ignored", {"", "X", "BB", "b", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<K_MIN_BAR> bars;
        for (const char* code : c.codes)
            bars.push_back(barsWith({code}).front());
        for (size_t k = 0; k < bars.size(); ++k) {
            bars[k].low = 100 + static_cast<double>(k);
            bars[k].high = 110 + static_cast<double>(k);
        }
        EXPECT_EQ(minuteChartMarks(bars, 0, {true, false}), c.marks);
    }
}

TEST(MinuteChartMarksTest, OnlyOpeningMarksArmTheNoticeAndOnlyWithTheArrowsOn)
{
    std::vector<K_MIN_BAR> bars = barsWith({"", "S", "LS", "PBB", "B", ""});
    for (K_MIN_BAR& bar : bars)
        bar.noticeArmed = 1;   // left over from the last drawing
    minuteChartMarks(bars, 0, {true, false});
    const std::vector<int> armed = {bars[0].noticeArmed, bars[1].noticeArmed, bars[2].noticeArmed,
                                    bars[3].noticeArmed, bars[4].noticeArmed, bars[5].noticeArmed};
    EXPECT_EQ(armed, (std::vector<int>{0, 1, 0, 1, 0, 0}));

    EXPECT_TRUE(minuteChartMarks(bars, 0, {false, false}).empty());
    for (const K_MIN_BAR& bar : bars)
        EXPECT_EQ(bar.noticeArmed, 0);

    // Bars before the first visible one keep their flags.
    bars[1].noticeArmed = 1;
    minuteChartMarks(bars, 2, {true, false});
    EXPECT_EQ(bars[1].noticeArmed, 1);
}

TEST(MinuteChartMarksTest, MarksStartAtTheFirstVisibleBarAndTheStatusAtBarZero)
{
    // After scrolling the two machines can disagree about a bar: the marks
    // see bar 2's S as the first code, the status as a repeat.
    const std::vector<K_MIN_BAR> bars = barsWith({"", "S", "S", ""});
    std::vector<K_MIN_BAR> drawn = bars;
    EXPECT_EQ(minuteChartMarks(drawn, 2, {true, false}), (std::vector<MinuteMark>{at(2, Kind::ShortArrow)}));
    EXPECT_FALSE(minuteStatusCode(bars, 2));
    EXPECT_EQ(minuteStatusCode(bars, 1), QByteArrayView("S"));
}

TEST(MinuteChartMarksTest, TheStatusIsTheBarsOwnCodeWhenItFits)
{
    const std::vector<K_MIN_BAR> bars = barsWith({"B", "LS", "S", "S", "PSS", "LB", "B"});
    struct Case {
        int bar;
        const char* code;   // nullptr: no status
    };
    const Case cases[] = {
        {0, nullptr},   // the first bar never has one
        {1, "LS"},  {2, "S"}, {3, nullptr},   // S while short
        {4, nullptr},                           // PSS while short
        {5, "LB"},
        {6, nullptr},   // the last bar never has one
        {7, nullptr},   // outside the series
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        const std::optional<QByteArrayView> code = minuteStatusCode(bars, c.bar);
        if (c.code == nullptr)
            EXPECT_FALSE(code);
        else
            EXPECT_EQ(code, QByteArrayView(c.code));
    }
}

TEST(MinuteChartMarksTest, BreakoutMarksFollowTheHeadBottomSwitch)
{
    std::vector<K_MIN_BAR> bars = barsWith({"", "", "", "", ""});
    bars[2].display = 'U';
    bars[3].display = 'D';
    EXPECT_EQ(minuteChartMarks(bars, 0, {false, true}),
              (std::vector<MinuteMark>{at(2, Kind::OverBought), at(3, Kind::OverSold)}));
    EXPECT_TRUE(minuteChartMarks(bars, 0, {true, false}).empty());
}

TEST(MinuteChartMarksTest, CodesThatBuyAndCodesThatOpen)
{
    for (const char* code : {"B", "PBB", "LBB", "LB", "PB"})
        EXPECT_TRUE(minuteCodeBuys(code)) << code;
    for (const char* code : {"S", "PSS", "LSS", "LS", "PS"})
        EXPECT_FALSE(minuteCodeBuys(code)) << code;
    for (const char* code : {"B", "S", "PBB", "LBB", "PSS", "LSS"})
        EXPECT_TRUE(minuteCodeOpens(code)) << code;
    for (const char* code : {"LS", "PS", "LB", "PB", ""})
        EXPECT_FALSE(minuteCodeOpens(code)) << code;
}

} // namespace
} // namespace qdx
