// The decision-day performance list of a day series.
#include "bars_day_test_support.h"
#include "core/market/stock_kind.h"
#include "core/performance/decision_day_list.h"
#include "core/text/text_mode.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::day_test;

namespace {

// Bars 0..9 around 10 with the given state codes; bar 9 is the placeholder.
DaySeries signalSeries(std::initializer_list<std::pair<int, char>> states)
{
    DaySeries series = seriesOf(stock("2330", "2330", kKindListed, 13), 9);
    for (int i = 0; i <= 9; ++i) {
        K_DAY_BAR& bar = series[i];
        bar.open = bar.close = 10;
        bar.high = 10.5;
        bar.low = 9.5;
        bar.decision = 10;
        setBarText(bar.dateText, "D" + QByteArray::number(i));
    }
    for (const auto& [i, code] : states)
        series[i].state[0] = code;
    return series;
}

QStringList fields(const QString& line)
{
    QStringList out = line.split(u',');
    for (QString& f : out)
        f = f.trimmed();
    return out;
}

} // namespace

TEST(DecisionDayList, ClosingAShortAtTheNextBuyGivesTheCentreProfit)
{
    setCurrentTextMode(TextMode::Big5);
    // 'B' at bar 1 only settles the position; 'S' at bar 3 shows (centre
    // 10.5), 'B' at bar 7 shows (centre 9.5) and closes that short.
    DaySeries series = signalSeries({{1, 'B'}, {3, 'S'}, {7, 'B'}});
    series[3].high = 11;
    series[3].low = 10;
    series[7].high = 10;
    series[7].low = 9;
    series[7].decision = 12;   // outside 9..10: the open (10) is used
    const QStringList lines = decisionDayLines(series, Region::Taiwan);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("編號,     日期,狀態,    績效,  中間價,    績效,  決策價"));
    EXPECT_EQ(fields(lines[4]), (QStringList{"4", "D3", "空", "", "10.50", "", "10.00"}));
    EXPECT_EQ(fields(lines[8]), (QStringList{"8", "D7", "多", "1.00", "9.50", "0.00", "10.00"}));
    EXPECT_EQ(fields(lines[2]), (QStringList{"2", "D1", "", "", "10.00", "", "10.00"}));
    EXPECT_EQ(fields(lines[10]), (QStringList{"10", "總 績 效", "", "1.00", "", "0.00", ""}));
    EXPECT_EQ(lines[4], QStringLiteral("   4,D3, 空,        ,   10.50,        ,   10.00"));
}

TEST(DecisionDayList, LongFromHundredToHundredThreeAndReferenceSignals)
{
    setCurrentTextMode(TextMode::Gb);
    DaySeries series = signalSeries({{0, 'S'}, {2, 'B'}, {4, 'S'}, {6, 'P'}, {8, 'A'}});
    const auto at = [&](int i, double centre) {
        series[i].high = centre + 1;
        series[i].low = centre - 1;
        series[i].decision = centre;
    };
    at(2, 100);
    at(4, 103);
    at(6, 104);
    at(8, 101);
    const QStringList lines = decisionDayLines(series, Region::China);
    EXPECT_EQ(fields(lines[5])[3], QStringLiteral("3.00"));   // long 100 -> 103
    EXPECT_EQ(fields(lines[5])[2], QStringLiteral("空"));
    // A 'P' while short closes nothing; the 'A' closes the short entered at
    // 103 at 101.
    EXPECT_EQ(fields(lines[7])[2], QStringLiteral("空"));
    EXPECT_EQ(fields(lines[7])[3], QString());
    EXPECT_EQ(fields(lines[9])[3], QStringLiteral("2.00"));
    EXPECT_EQ(fields(lines[10])[3], QStringLiteral("5.00"));
    EXPECT_EQ(fields(lines[10])[1], QStringLiteral("总 绩 效"));
}

TEST(DecisionDayList, ShortSeriesGiveNoLines)
{
    DaySeries series = seriesOf(stock("2330", "2330", kKindListed, 13), 1);
    EXPECT_TRUE(decisionDayLines(series, Region::Taiwan).isEmpty());
}
