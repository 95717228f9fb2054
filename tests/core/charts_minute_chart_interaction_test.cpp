// The minute chart as the view drives it, without pixels: keys move the
// cursor and the price line within their bounds, and the overlay shows the
// price label only with the price-line switch.
#include "core/charts/minute_chart_interaction.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

// The same metrics come back for any font, so the geometry here depends only on the client size.
MinuteChartMetrics pinned(const MinuteChartFont&)
{
    return {12, 110, 50};
}

void flatBars(MinuteChartInteraction& chart, int count)
{
    // The series is resized in place, given two decimals and filled with bars of 9.5..10.5.
    // `redraw` then rebuilds the geometry from those bars.
    MinuteSeries& series = chart.model().series();
    series.ResetBars(count);
    series.header.setDecimals(2);
    for (int i = 0; i < count; ++i) {
        series[i].open = series[i].close = 10;
        series[i].high = 10.5;
        series[i].low = 9.5;
    }
    chart.redraw();
}

// Only texts drawn with a background are counted. Here that is the price label.
int labels(const ChartOverlay& overlay)
{
    int n = 0;
    for (const OverlayText& text : overlay.texts)
        n += text.background ? 1 : 0;
    return n;
}

} // namespace

TEST(MinuteChartInteraction, PriceLineKeysStopAtThePaneEdges)
{
    MinuteChartInteraction chart(5, Region::China, pinned);
    chart.model().switches.priceLine = true;
    chart.resize({600, 400});
    flatBars(chart, 20);
    const MinuteChartGeometry& g = chart.geometry();
    const int top = g.layout.plotTop;
    const int bottom = g.mainBottom() - 1;

    // The mouse sets the line near the top. Each Plus moves it up until it rests on `plotTop`.
    chart.hoverAt({g.centreX(5), top + 2});
    for (int k = 0; k < 5; ++k)
        chart.key(ChartKey::Plus);
    EXPECT_EQ(chart.priceLineY(), std::optional<int>(top));

    chart.hoverAt({g.centreX(5), bottom - 2});
    // Minus moves it down and stops at `mainBottom() - 1`, the last row of the main pane.
    for (int k = 0; k < 5; ++k)
        chart.key(ChartKey::Minus);
    EXPECT_EQ(chart.priceLineY(), std::optional<int>(bottom));
    EXPECT_EQ(labels(chart.overlay()), 1);

    // Clearing the switch drops the label from the next overlay without any redraw.
    chart.model().switches.priceLine = false;
    EXPECT_EQ(labels(chart.overlay()), 0);
}

TEST(MinuteChartInteraction, CursorKeysFollowTheBars)
{
    MinuteChartInteraction chart(5, Region::China, pinned);
    chart.resize({600, 400});
    flatBars(chart, 40);
    // With 40 bars, End lands on index 38.
    chart.key(ChartKey::End);
    EXPECT_EQ(chart.model().cursor(), 38);   // the latest real bar
    ASSERT_TRUE(chart.overlay().cursorX.has_value());
    EXPECT_EQ(*chart.overlay().cursorX, chart.geometry().centreX(38));
    chart.key(ChartKey::Up);                 // 10 bars fewer in view
    EXPECT_EQ(chart.geometry().firstVisible, 10);
    // Home goes to the first visible bar, 10 after Up.
    chart.key(ChartKey::Home);
    EXPECT_EQ(chart.model().cursor(), 10);
    // Left on the first visible bar scrolls the view back to 0, and the cursor remains at 10, so
    // Right gives 11.
    chart.key(ChartKey::Left);               // at the first bar: shows more
    EXPECT_EQ(chart.geometry().firstVisible, 0);
    chart.key(ChartKey::Right);
    EXPECT_EQ(chart.model().cursor(), 11);
}

TEST(MinuteChartInteraction, NothingHappensBeforeBarsArrive)
{
    MinuteChartInteraction chart(5, Region::China, pinned);
    chart.resize({600, 400});
    // With no bars, a cursor move reports no change, and the keys below leave the geometry unbuilt
    // and draw no cursor line.
    EXPECT_FALSE(chart.moveCursor({100, 100}, true));
    for (const ChartKey key : {ChartKey::End, ChartKey::Left, ChartKey::Up, ChartKey::Plus})
        chart.key(key);
    EXPECT_FALSE(chart.geometry().ok);
    EXPECT_FALSE(chart.overlay().cursorX.has_value());
}
