// The demo server's trend strip data: a full day after login, then one
// sample per trading minute, read back by the terminal's own parser.
#include "market_trend_feed.h"

#include "core/trend/trend_series.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

SimSeconds at(int year, int month, int day, int hour, int minute)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60;
}

// Wednesday 9 December 2026 and the Tuesday before it are trading days.
const SimSeconds kWednesdayTen = at(2026, 12, 9, 10, 0);

TEST(MarketTrendFeed, FullDayReachesBackOverTheNightAndParses)
{
    const MarketTrendFeed feed(true, 1);
    const std::vector<TrendPoint> day = feed.lastDay(kWednesdayTen + 30);
    ASSERT_EQ(day.size(), size_t(MarketTrendFeed::kDayMinutes));
    EXPECT_EQ(day.back().time, kWednesdayTen);
    // 61 minutes today (9:00 to 10:00), the other 209 from Tuesday's close back.
    EXPECT_EQ(day[269 - 61].time, at(2026, 12, 8, 13, 29));
    EXPECT_EQ(day.front().time, at(2026, 12, 8, 10, 1));
    for (size_t i = 1; i < day.size(); ++i)
        ASSERT_LT(day[i - 1].time, day[i].time);

    TrendSeries series;
    ASSERT_EQ(series.apply(trendReplyPayload(day)), TrendApply::Appended);
    EXPECT_EQ(series.capacity(), MarketTrendFeed::kDayMinutes);
    EXPECT_EQ(series.samples().back(),
              (TrendSample{day.back().time, day.back().trend, day.back().dragon, day.back().phoenix}));
    // The values move and cross zero, so the charts have a range and a zero line.
    const auto [low, high] = std::minmax_element(day.begin(), day.end(),
                                                 [](const auto& a, const auto& b) { return a.trend < b.trend; });
    EXPECT_LT(low->trend, -10);
    EXPECT_GT(high->trend, 10);

    // Sunday: the day is Friday's session, ending at its last minute.
    const std::vector<TrendPoint> weekend = feed.lastDay(at(2026, 12, 13, 12, 0));
    ASSERT_EQ(weekend.size(), size_t(MarketTrendFeed::kDayMinutes));
    EXPECT_EQ(weekend.front().time, at(2026, 12, 11, 9, 0));
    EXPECT_EQ(weekend.back().time, at(2026, 12, 11, 13, 29));
}

TEST(MarketTrendFeed, NewMinutesOnlyWhileTrading)
{
    const MarketTrendFeed china(false, 7);
    const std::vector<TrendPoint> morning = china.minutesSince(at(2026, 12, 9, 11, 27), at(2026, 12, 9, 11, 45), 30);
    ASSERT_EQ(morning.size(), 2u);   // 11:28 and 11:29; the lunch break sends nothing
    EXPECT_EQ(morning[1].time, at(2026, 12, 9, 11, 29));
    EXPECT_TRUE(china.minutesSince(at(2026, 12, 9, 11, 29), at(2026, 12, 9, 12, 59), 30).empty());
    EXPECT_EQ(china.minutesSince(at(2026, 12, 9, 11, 29), at(2026, 12, 9, 13, 1), 30).size(), 2u);
    EXPECT_EQ(china.minutesSince(at(2026, 12, 9, 9, 30), at(2026, 12, 9, 11, 0), 30).size(), 30u);

    // Form 0 carries the trend alone; the terminal reads zeros for the rest.
    TrendSeries trendOnly;
    ASSERT_EQ(trendOnly.apply(trendReplyPayload(morning, 0)), TrendApply::Appended);
    EXPECT_EQ(trendOnly.samples()[1], (TrendSample{morning[1].time, morning[1].trend, 0, 0}));

    // Each minute as its own reply appends to the day in the terminal.
    TrendSeries series;
    series.apply(trendReplyPayload(china.lastDay(at(2026, 12, 9, 11, 27))));
    for (const TrendPoint& p : morning)
        ASSERT_EQ(series.apply(trendReplyPayload({p})), TrendApply::Appended);
    EXPECT_EQ(series.samples().back().time, at(2026, 12, 9, 11, 29));
}

} // namespace
} // namespace qdx
