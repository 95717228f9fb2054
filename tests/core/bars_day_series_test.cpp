// The day series: its start state, and the client codes staying beside the
// bars they belong to through every operation that changes the count.
#include "core/bars/day_series.h"

#include "bars_day_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qdx;
using namespace qdx::day_test;

namespace {

// Marks each bar's codes with a letter derived from its time, so a code that
// drifted away from its bar shows.
char markOf(int32_t time) { return static_cast<char>('a' + (time / 86400) % 26); }

void markCodes(DaySeries& series)
{
    for (int i = 0; i < series.count(); ++i)
        series.codes()[std::size_t(i)].display = markOf(series[i].time);
}

void expectCodesFollowBars(const DaySeries& series)
{
    ASSERT_EQ(series.codes().size(), std::size_t(series.count()));
    for (int i = 0; i < series.count(); ++i) {
        const char display = series.codes()[std::size_t(i)].display;
        if (display != ' ')
            EXPECT_EQ(display, markOf(series[i].time)) << "bar " << i;
    }
}

K_DAY_BAR barAt(int32_t time)
{
    K_DAY_BAR bar;
    bar.time = time;
    return bar;
}

} // namespace

TEST(ChartsDaySeries, NewSeriesHasThirtyZeroBarsAndBlankCodes)
{
    DaySeries series;
    EXPECT_EQ(series.count(), 30);
    ASSERT_EQ(series.codes().size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(series[i].time, 0);
        EXPECT_EQ(series.codes()[std::size_t(i)].display, ' ');
    }
    EXPECT_EQ(series.profitAmount, 0);
    EXPECT_TRUE(series.header.stock.codeBytes().isEmpty());

    series.profitAmount = 5;
    series.ResetBars(3);
    series.clear();
    EXPECT_EQ(series.count(), 30);
    EXPECT_EQ(series.profitAmount, 0);
}

TEST(ChartsDaySeries, CodesStayWithTheirBars)
{
    const STOCK_NAME s = stock("1600000", "600000", 1);
    const int32_t next = dayTime(2024, 1, 1) + 5 * 86400;

    struct Case {
        const char* what;
        std::function<void(DaySeries&)> change;
        int count;
        int blankIndex;   // the bar that must carry blank codes, -1 none
    };
    const Case cases[] = {
        {"append newer", [&](DaySeries& d) { d.PutBar(d.count() - 1, barAt(next), PutMode::append); }, 6, 5},
        {"insert newer before the placeholder",
         [&](DaySeries& d) { EXPECT_TRUE(d.PutBar(d.count() - 2, barAt(next), PutMode::insertBeforeLast)); }, 6, 4},
        {"overwrite same day",
         [&](DaySeries& d) { d.PutBar(3, barAt(dayTime(2024, 1, 4)), PutMode::insertBeforeLast); }, 5, 3},
        {"prepend older",
         [&](DaySeries& d) { EXPECT_EQ(d.Prepend(std::vector{barAt(dayTime(2023, 12, 31))}), 1); }, 6, 0},
        {"new day drops the oldest", [&](DaySeries& d) { EXPECT_TRUE(d.shiftForNewDay()); }, 5, 3},
        {"outside the series", [&](DaySeries& d) { EXPECT_FALSE(d.PutBar(5, barAt(next), PutMode::overwrite)); },
         5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DaySeries series = seriesOf(s, 4);
        markCodes(series);
        c.change(series);
        EXPECT_EQ(series.count(), c.count);
        expectCodesFollowBars(series);
        if (c.blankIndex >= 0)
            EXPECT_EQ(series.codes()[std::size_t(c.blankIndex)].display, ' ');
    }
}

TEST(ChartsDaySeries, NewDayShiftKeepsPlaceholderLast)
{
    DaySeries series = seriesOf(stock("1600000", "600000", 1), 4);
    ASSERT_TRUE(series.shiftForNewDay());
    // Bars 1..3 moved down; slot 3 still holds the old latest day until rewritten.
    EXPECT_EQ(timesOf(series), (std::vector<int32_t>{dayTime(2024, 1, 2), dayTime(2024, 1, 3), dayTime(2024, 1, 4),
                                                     dayTime(2024, 1, 4), 0}));
    EXPECT_EQ(series[4].decision, 99);

    DaySeries two = seriesOf(stock("1600000", "600000", 1), 1);
    EXPECT_FALSE(two.shiftForNewDay());
    EXPECT_EQ(two.count(), 2);
}

TEST(ChartsDaySeries, CountIsCapped)
{
    DaySeries series;
    series.ResetBars(100'000);
    EXPECT_EQ(series.count(), DaySeries::kMaxBars);
    EXPECT_EQ(series.codes().size(), std::size_t(DaySeries::kMaxBars));
    // A full series neither grows at its end nor in front.
    series[series.count() - 1].time = 100;
    EXPECT_FALSE(series.PutBar(series.count() - 1, barAt(200'000), PutMode::append));
    EXPECT_EQ(series.Prepend(std::vector{barAt(-5)}), 0);
    EXPECT_EQ(series.count(), DaySeries::kMaxBars);

    series.ResetBars(DaySeries::kMaxBars - 2);
    const std::vector<K_DAY_BAR> older{barAt(-3), barAt(-2), barAt(-1)};
    EXPECT_EQ(series.Prepend(older), 2);
    EXPECT_EQ(series[0].time, -2);   // the oldest one is left out
    EXPECT_EQ(series.count(), DaySeries::kMaxBars);

    series.ResetBars(-4);
    EXPECT_EQ(series.count(), 1);
}
