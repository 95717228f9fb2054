// The window's switch buttons reach the three charts as they should: shared
// switches on all three, the day-only ones on the day chart alone, the
// minute charts' single arrows switch from either arrow button, and the
// decision presets in turn.
#include "core/workspace/chart_switches.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

struct Charts {
    DayChartSwitches day;
    MinuteChartSwitches minute;
};

Charts applied(const ChartSwitches& s)
{
    Charts c;
    s.applyTo(c.day);
    s.applyTo(c.minute);
    return c;
}

} // namespace

TEST(ChartSwitches, SharedSwitchesReachAllChartsAndDayOnlyOnesOnlyTheDayChart)
{
    ChartSwitches s;
    s.decisionLine = false;
    s.headBottomHints = true;
    s.energyPane = false;
    s.inventoryPane = true;
    s.trendPane = true;
    s.priceLine = true;
    s.inventoryMode = 3;
    s.volumePane = false;
    s.energyRatioLine = false;
    s.setTrendBars(TrendBarsMode::Compare);
    const Charts c = applied(s);

    EXPECT_FALSE(c.day.decisionLine);
    EXPECT_FALSE(c.minute.decisionLine);
    EXPECT_TRUE(c.day.headBottomHints);
    EXPECT_TRUE(c.minute.headBottom);
    EXPECT_FALSE(c.day.energyPane);
    EXPECT_FALSE(c.minute.energyPane);
    EXPECT_TRUE(c.day.inventoryPane && c.minute.inventoryPane);
    EXPECT_TRUE(c.day.trendPane && c.minute.trendPane);
    EXPECT_TRUE(c.day.priceLine && c.minute.priceLine);
    EXPECT_EQ(c.day.inventoryMode, 3);
    EXPECT_EQ(c.minute.inventoryMode, 3);
    // Both bars on the day chart; the minute charts take the navigation bars.
    EXPECT_EQ(c.day.trendBars, TrendBarsMode::Compare);
    EXPECT_TRUE(c.minute.navigationBars);
    EXPECT_FALSE(c.day.volumePane);
    EXPECT_FALSE(c.day.energyRatioLine);
}

TEST(ChartSwitches, MinuteArrowsFollowEitherArrowButton)
{
    struct Case {
        bool longShort, shortBuySell, minuteArrows;
    };
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.longShort << c.shortBuySell);
        ChartSwitches s;
        s.setArrowButtons(c.longShort, c.shortBuySell);
        const Charts charts = applied(s);
        EXPECT_EQ(charts.minute.arrows, c.minuteArrows);
        EXPECT_EQ(charts.day.longShortArrows, c.longShort);
        EXPECT_EQ(charts.day.shortBuySell, c.shortBuySell);
    }

    // Releasing the short buy/sell button again while the long/short one
    // is up switches the minute arrows off.
    ChartSwitches s;
    s.setArrowButtons(false, true);
    s.setArrowButtons(false, false);
    EXPECT_FALSE(applied(s).minute.arrows);
}

TEST(ChartSwitches, TrendMenuChoicesShowTheirImage)
{
    struct Case {
        TrendBarsMode mode;
        std::optional<int> image;
        bool minuteNavigation;
    };
    const Case cases[] = {
        {TrendBarsMode::Navigation, 11, true},
        {TrendBarsMode::Direction, 39, false},   // "導向線 Trend&Long": no trend bars on the minute charts
        {TrendBarsMode::Compare, 40, true},
        {TrendBarsMode::None, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ChartSwitches s;
        s.setTrendBars(c.mode);
        EXPECT_EQ(s.trendButtonImage(), c.image);
        const Charts charts = applied(s);
        EXPECT_EQ(charts.day.trendBars, c.mode);
        EXPECT_EQ(charts.minute.navigationBars, c.minuteNavigation);
    }
}

TEST(ChartSwitches, DecisionPresetsApplyInTurnAndWrap)
{
    ChartSwitches s;
    s.headBottomHints = true;
    s.setTrendBars(TrendBarsMode::Direction);

    // First use: the full decision view without the inventory pane and the
    // volume pane.
    int next = applyDecisionPreset(s, 0);
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(s.decisionLine && s.navigationBars && s.energyPane && s.shortBuySell && s.minuteArrows);
    EXPECT_FALSE(s.headBottomHints);
    EXPECT_FALSE(s.directionBars);
    EXPECT_FALSE(s.inventoryPane);
    EXPECT_FALSE(s.volumePane || s.energyRatioLine);

    next = applyDecisionPreset(s, next);
    EXPECT_EQ(next, 2);
    EXPECT_TRUE(s.inventoryPane && s.volumePane && s.energyRatioLine && s.decisionLine);

    next = applyDecisionPreset(s, next);
    EXPECT_EQ(next, 0);   // wraps
    EXPECT_FALSE(s.decisionLine || s.navigationBars || s.shortBuySell);
    EXPECT_FALSE(applied(s).minute.arrows);
    EXPECT_TRUE(s.energyPane && s.inventoryPane);
    EXPECT_FALSE(s.volumePane || s.energyRatioLine);
}
