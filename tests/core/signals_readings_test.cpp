// Readings computed from bar values (deviations, trends, holding gain, the
// five-bar main-force sum), SameWeek, and the status wording of day display
// codes and minute state codes.
#include "core/signals/bar_readings.h"
#include "core/bars/same_week.h"
#include "core/signals/signal_status_texts.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace qdx;

namespace {

// Builds a bar with only open and close set. Every other field keeps what K_DAY_BAR's default
// construction gives it, and the tests below rely on that wherever they leave a field alone.
K_DAY_BAR priced(double open, double close)
{
    K_DAY_BAR bar;
    bar.open = open;
    bar.close = close;
    return bar;
}

} // namespace

// lineDeviation reads as the percentage by which the first value sits above or below the second,
// for example (102 - 100) / 100 * 100 = 2. A zero or negative divisor, or a result too large to be
// finite, gives no reading instead of a number.
TEST(BarReadings, DeviationsAreGuardedByTheirDivisor)
{
    EXPECT_EQ(lineDeviation(102, 100), 2.0);
    EXPECT_EQ(lineDeviation(98, 100), -2.0);
    EXPECT_EQ(lineDeviation(98, 0), std::nullopt);
    EXPECT_EQ(lineDeviation(98, -5), std::nullopt);
    EXPECT_EQ(lineDeviation(1e308, 1e-300), std::nullopt);   // would be infinite

    K_DAY_BAR bar = priced(0, 102);
    bar.decision = 100;
    bar.direction = 120;
    // These readings compare the close with one of the bar's lines: 102 against a decision of 100
    // gives 2, and against a direction of 120 gives (102 - 120) / 120 * 100 = -15. The navigation
    // line is never set here and yields no reading.
    EXPECT_EQ(decisionDeviation(bar), 2.0);
    EXPECT_EQ(navigationDeviation(bar), std::nullopt);
    EXPECT_EQ(directionDeviation(bar), -15.0);

    EXPECT_EQ(headBottomTrend(98, 100), -2.0);   // a bottom of 2
    // Unlike the deviations, headBottomTrend answers 0 rather than no reading when either value is
    // zero.
    EXPECT_EQ(headBottomTrend(0, 100), 0.0);
    EXPECT_EQ(headBottomTrend(98, 0), 0.0);

    bar.invEnergy = 5;
    bar.invAverage = 2;
    bar.invTrend = 1;
    bar.closeMinusDecision = 2.04;   // 2% of the close of 102
    EXPECT_DOUBLE_EQ(longShortTrend(bar), 6);
    bar.close = 0;
    // A zero close gives 0 even though the other inputs are unchanged.
    EXPECT_EQ(longShortTrend(bar), 0);
}

// holdingGain takes the open of the first visible bar and the close of the latest trading day, and
// returns the percentage gain as an int cut toward zero; for example, 10 to 9.35 is -6.5 and reads
// -6. A zero price, or a first visible index outside the bars, gives 0, and a gain too large for
// int saturates at its maximum. The first case expects 7 even though 10.7 / 10 lands just under 7
// in floating point, so the gain is not a plain cast of the raw quotient.
TEST(BarReadings, HoldingGainIsTruncatedTowardZero)
{
    struct Case { const char* what; double open; double close; int firstVisible; int gain; };
    const Case cases[] = {
        {"7% even though it computes as 6.99...", 10, 10.7, 0, 7},
        {"2.9% reads 2", 10, 10.29, 0, 2},
        {"-6.5% reads -6", 10, 9.35, 0, -6},
        {"no open", 0, 10, 0, 0},
        {"no close", 10, 0, 0, 0},
        {"first visible outside", 10, 11, 3, 0},
        {"first visible negative", 10, 11, -1, 0},
        {"beyond int", 1e-10, 1e10, 0, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // First visible bar, latest trading day, placeholder.
        const std::vector<K_DAY_BAR> bars = {priced(c.open, 1), priced(1, c.close), priced(0, 999)};
        // The placeholder's close of 999 never shows in any expected gain, so the latest trading
        // day is the second-to-last bar, not the last.
        EXPECT_EQ(holdingGain(bars, c.firstVisible), c.gain);
    }
    // A single bar leaves no second-to-last bar to read from, so the gain is 0.
    EXPECT_EQ(holdingGain(std::vector<K_DAY_BAR>{priced(10, 11)}, 0), 0);   // no latest day
}

// mainSum5(bars, i) adds mainForce over bar i and up to four bars before it, in 64 bits. Each
// mainForce here is the int32 maximum minus its index, so five of them would overflow a 32-bit
// sum. Traced: index 2 covers bars 0 to 2, giving 3 * max - (0 + 1 + 2), and index 6 covers bars 2
// to 6. An index at or past the end, or a negative one, gives 0.
TEST(BarReadings, MainSum5AddsUpToFiveBarsIn64Bits)
{
    std::vector<K_DAY_BAR> bars(7);
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i].mainForce = std::numeric_limits<int32_t>::max() - int32_t(i);
    const int64_t max = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(mainSum5(bars, 0), max);
    EXPECT_EQ(mainSum5(bars, 2), 3 * max - 3);
    EXPECT_EQ(mainSum5(bars, 6), 5 * max - (2 + 3 + 4 + 5 + 6));
    EXPECT_EQ(mainSum5(bars, 7), 0);
    EXPECT_EQ(mainSum5(bars, -1), 0);
}

// SameWeek holds when two timestamps fall in the same Sunday-to-Saturday week, in either order.
// The cases before 1970 check that negative times land in the week that holds them, so Wednesday
// 1969-12-31 and Thursday 1970-01-01 share the week starting Sunday 1969-12-28. The two int64
// extremes are expected to read as different weeks.
TEST(SameWeek, WeeksRunFromSundayToSaturday)
{
    constexpr int64_t kSunday = 1709424000;   // 2024-03-03 00:00 UTC
    constexpr int64_t kDay = 86400;
    struct Case { const char* what; int64_t t1; int64_t t2; bool same; };
    const Case cases[] = {
        {"equal", kSunday, kSunday, true},
        {"Sunday to Saturday night", kSunday, kSunday + 7 * kDay - 1, true},
        {"Saturday to Sunday", kSunday + 6 * kDay + 43200, kSunday + 7 * kDay + 3600, false},
        {"same day", kSunday + 2 * kDay + 36000, kSunday + 2 * kDay + 54000, true},
        {"a week apart", kSunday + 2 * kDay, kSunday + 9 * kDay, false},
        {"in either order", kSunday + 3 * kDay, kSunday + 2 * kDay, true},
        {"Tuesday to next Monday", kSunday + 2 * kDay, kSunday + 8 * kDay, false},
        {"before 1970: Sunday 1969-12-28 to Wednesday", -4 * kDay, -kDay + 5, true},
        {"before 1970: Wednesday to Thursday 1970-01-01", -kDay + 5, 10, true},
        {"before 1970: Saturday 1969-12-27 to Sunday", -5 * kDay + 5, -4 * kDay + 5, false},
        {"the ends of the range", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SameWeek(c.t1, c.t2), c.same);
    }
}

// Each day code maps to one text per script and to a colour. Codes A, B, b, F and D share one
// colour, and S, P, s, H and U share the other, while a blank or unknown code gives empty texts
// and colour 0.
TEST(StatusTexts, DayDisplayCodesInBothScripts)
{
    struct Case { char code; const char* big5; const char* gb; uint32_t colour; };
    const Case cases[] = {
        {'A', "參考多開", "参考多开", 0x00FF00FF}, {'B', "參考多開", "参考多开", 0x00FF00FF},
        {'S', "參考空開", "参考空开", 0x00FF0000}, {'P', "參考空開", "参考空开", 0x00FF0000},
        {'b', "參考追加多開", "参考酌情多开", 0x00FF00FF}, {'s', "參考追加空開", "参考酌情空开", 0x00FF0000},
        {'H', "小心頭部", "关注小心头部", 0x00FF0000}, {'F', "可能底部", "关注可能底部", 0x00FF00FF},
        {'U', "超漲,小心頭部", "超涨,关注小心头部", 0x00FF0000}, {'D', "超跌,可能底部", "超跌,关注可能底部", 0x00FF00FF},
        {' ', "", "", 0}, {'x', "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(dayStatusText(c.code, Region::Taiwan), QString::fromUtf8(c.big5));
        EXPECT_EQ(dayStatusText(c.code, Region::China), QString::fromUtf8(c.gb));
        EXPECT_EQ(dayStatusColour(c.code), c.colour);
    }
    // dayStatusLine puts a label before the status text, and a code with no text gives an empty
    // line rather than a bare label.
    EXPECT_EQ(dayStatusLine('B', Region::Taiwan), QString::fromUtf8("狀態:參考多開"));
    EXPECT_EQ(dayStatusLine('B', Region::China), QString::fromUtf8("状态:参考多开"));
    EXPECT_EQ(dayStatusLine(' ', Region::China), QString());

    // dayBreakoutLine answers only for U and D, and its third argument is the number of decimals.
    // So 106.6 with 0 decimals rounds to 107, 95.44 with 1 reads 95.4, and a request for 99
    // decimals comes out as 8. Any other code, B here, gives an empty line.
    EXPECT_EQ(dayBreakoutLine('U', Region::Taiwan, 2, 106.6), QString::fromUtf8("突破106.60可能回檔"));
    EXPECT_EQ(dayBreakoutLine('U', Region::China, 0, 106.6), QString::fromUtf8("突破107可能回档"));
    EXPECT_EQ(dayBreakoutLine('D', Region::Taiwan, 1, 95.44), QString::fromUtf8("跌破95.4可能反彈"));
    EXPECT_EQ(dayBreakoutLine('D', Region::China, 99, 95.4), QString::fromUtf8("跌破95.40000000可能反弹"));
    EXPECT_EQ(dayBreakoutLine('B', Region::China, 2, 95.4), QString());
}

// minuteStateText matches the whole code, so BB, a lower-case b and the empty code all give empty
// text in each of the four tables (two wordings times two scripts). The futures texts carry
// full-width space padding, and the expected strings keep it.
TEST(StatusTexts, MinuteStateCodesInBothWordingsAndScripts)
{
    struct Case { const char* code; const char* margin; const char* marginGb; const char* futures; const char* futuresGb; };
    const Case cases[] = {
        {"B", "參考買入或融資", "参考买入或融资", "　參考多開　　", "　参考多开　　"},
        {"S", "參考賣出或融券", "参考卖出或融券", "　參考空開　　", "　参考空开　　"},
        {"LS", "融資賣出（停損）", "融资卖出（停损）", "多平（停損）　", "多平（停损）　"},
        {"PS", "融資賣出（停利）", "融资卖出（停利）", "多平（停利）　", "多平（停利）　"},
        {"LB", "融券回補（停損）", "融券回补（停损）", "空平（停損）　", "空平（停损）　"},
        {"PB", "融券回補（停利）", "融券回补（停利）", "空平（停利）　", "空平（停利）　"},
        {"LSS", "融資賣出（停損）並融券", "融资卖出（停损）并融券", "多平（停損）　並空開", "多平（停损）　并空开"},
        {"PSS", "融資賣出（停利）並融券", "融资卖出（停利）并融券", "多平（停利）　並空開", "多平（停利）　并空开"},
        {"LBB", "融券回補（停損）並融資", "融券回补（停损）并融资", "空平（停損）　並多開", "空平（停损）　并多开"},
        {"PBB", "融券回補（停利）並融資", "融券回补（停利）并融资", "空平（停利）　並多開", "空平（停利）　并多开"},
        {"", "", "", "", ""}, {"BB", "", "", "", ""}, {"b", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(minuteStateText(c.code, MinuteWording::Margin, Region::Taiwan), QString::fromUtf8(c.margin));
        EXPECT_EQ(minuteStateText(c.code, MinuteWording::Margin, Region::China), QString::fromUtf8(c.marginGb));
        EXPECT_EQ(minuteStateText(c.code, MinuteWording::Futures, Region::Taiwan), QString::fromUtf8(c.futures));
        EXPECT_EQ(minuteStateText(c.code, MinuteWording::Futures, Region::China), QString::fromUtf8(c.futuresGb));
    }
    // minuteStatusLine puts a label with a full-width colon ahead of the state text, and an
    // unknown code gives an empty line.
    EXPECT_EQ(minuteStatusLine("LS", MinuteWording::Futures, Region::Taiwan), QString::fromUtf8("狀態：多平（停損）　"));
    EXPECT_EQ(minuteStatusLine("LS", MinuteWording::Futures, Region::China), QString::fromUtf8("状态：多平（停损）　"));
    EXPECT_EQ(minuteStatusLine("X", MinuteWording::Futures, Region::China), QString());

    struct WordingCase { int kind; int market; MinuteWording wording; };
    // In these cases minuteWordingFor gives the margin wording for kinds 1 and 2 in market 1. It
    // gives the futures wording for the same kinds in markets 0 and 2, and for kinds 4 and 96.
    const WordingCase wordings[] = {
        {1, 1, MinuteWording::Margin}, {2, 1, MinuteWording::Margin}, {1, 0, MinuteWording::Futures},
        {2, 2, MinuteWording::Futures}, {4, 1, MinuteWording::Futures}, {96, 1, MinuteWording::Futures},
    };
    for (const WordingCase& c : wordings) {
        // The trace shows kind and market together, for example 201 for kind 2 in market 1.
        SCOPED_TRACE(c.kind * 100 + c.market);
        STOCK_NAME stock;
        stock.kind = uint16_t(c.kind);
        stock.market = uint8_t(c.market);
        EXPECT_EQ(minuteWordingFor(stock), c.wording);
    }
}
