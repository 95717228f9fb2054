// Where a minute chart puts its bars: the price range and scale, body spans
// the cursor can hit, the navigation colours, and the mark shapes, including
// the values that must not break the arithmetic.
#include "core/charts/minute_chart_geometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace qdx;

namespace {

// Only the client size varies between calls; the other arguments stay fixed, so the tests compare
// geometries of differently sized panes.
MinuteChartLayout plainLayout(int width = 600, int height = 400)
{
    return minuteChartLayout({width, height}, 0, {12, 100, 50}, {});
}

// Every bar spans 9..11 around open and close of 10, unless a test changes it.
std::vector<K_MIN_BAR> flatBars(int count)
{
    std::vector<K_MIN_BAR> bars(static_cast<std::size_t>(count));
    for (K_MIN_BAR& bar : bars) {
        bar.open = bar.close = 10;
        bar.high = 11;
        bar.low = 9;
    }
    return bars;
}

// A default `QRect` is null, and uniting it with a rectangle gives that rectangle. The first point
// therefore starts the box.
QRect boxOf(std::initializer_list<QPoint> points)
{
    QRect box;
    for (const QPoint& p : points)
        box |= QRect(p, QSize(1, 1));
    return box;
}

} // namespace

TEST(MinuteChartGeometry, PriceRangeSkipsMissingValuesAndScalesTheMargins)
{
    std::vector<K_MIN_BAR> bars = flatBars(10);
    // Decision and navigation prices widen the range beyond the highs and lows, to 8.5..12.
    bars[3].decision = 12;      // above every high
    bars[4].navigation = 8.5;   // below every low
    // A decision of 0 is read as absent, and the empty bar is skipped too. Either one would
    // otherwise pull the minimum to 0.
    bars[5].decision = 0;       // no decision price: not a price of 0
    bars[9] = K_MIN_BAR{};      // an empty bar
    const MinuteChartGeometry g = minuteChartGeometry(plainLayout(), bars, 0);
    ASSERT_TRUE(g.ok);
    EXPECT_DOUBLE_EQ(g.minPrice, 8.5);
    EXPECT_DOUBLE_EQ(g.maxPrice, 12);
    // 30 pixels of margin above the highest and below the lowest price.
    EXPECT_EQ(g.y(12), g.layout.plotTop + kMinutePriceMargin);
    EXPECT_EQ(g.y(8.5), g.layout.plotTop + g.layout.mainPaneHeight - kMinutePriceMargin);
    // `y` rounds to whole pixels, so `priceAt` recovers a price only to within one pixel's worth
    // of price.
    EXPECT_NEAR(g.priceAt(g.y(10)), 10, 1 / g.pixelsPerPrice);
}

TEST(MinuteChartGeometry, NothingToScaleLeavesTheChartUndrawn)
{
    struct Case {
        const char* what;
        QSize size;
        std::vector<K_MIN_BAR> bars;
        int firstVisible;
    };
    std::vector<K_MIN_BAR> flat = flatBars(5);
    // With high and low also at 10 every price is equal, and the range is zero.
    for (K_MIN_BAR& bar : flat)
        bar.high = bar.low = 10;
    const Case cases[] = {
        {"no bars", {600, 400}, {}, 0},
        {"only empty bars", {600, 400}, std::vector<K_MIN_BAR>(40), 0},
        {"no price range", {600, 400}, flat, 0},
        {"a pane too low for its margins", {600, 70}, flatBars(5), 0},
        {"more bars than columns", {150, 400}, flatBars(200), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MinuteChartGeometry g = minuteChartGeometry(plainLayout(c.size.width(), c.size.height()), c.bars,
                                                          c.firstVisible);
        EXPECT_FALSE(g.ok);
        EXPECT_TRUE(g.spans.empty());
    }
    // A long series with few bars in view still draws them.
    const MinuteChartGeometry tail = minuteChartGeometry(plainLayout(), flatBars(2000), 1939);
    EXPECT_TRUE(tail.ok);
    // Only bars from `firstVisible` on are laid out: 2000 - 1939 = 61.
    EXPECT_EQ(tail.visible(), 61);
}

TEST(MinuteChartGeometry, SpansTileThePlotAndFindTheirBar)
{
    // The counts include 500 bars in a 600-wide pane, where bars come close to one column each.
    for (const int count : {3, 61, 250, 500}) {
        SCOPED_TRACE(count);
        const MinuteChartGeometry g = minuteChartGeometry(plainLayout(), flatBars(count), 0);
        ASSERT_TRUE(g.ok);
        int previousRight = -1;
        for (int i = 0; i < count; ++i) {
            const MinuteBarSpan& span = g.spans[std::size_t(i)];
            ASSERT_LE(span.left, span.right);
            ASSERT_GT(span.left, previousRight);   // no two bars share a column
            EXPECT_EQ(g.barAt(span.left), i);
            EXPECT_EQ(g.barAt(span.right), i);
            previousRight = span.right;
        }
        EXPECT_LT(previousRight, g.layout.plotRight);
        // A column past the plot maps to -1, not to the last bar.
        EXPECT_EQ(g.barAt(g.layout.plotRight + 5), -1);
    }
}

TEST(MinuteChartGeometry, WildPricesStayWithinClampedRows)
{
    std::vector<K_MIN_BAR> bars = flatBars(4);
    const MinuteChartGeometry g = minuteChartGeometry(plainLayout(), bars, 0);
    ASSERT_TRUE(g.ok);
    for (const double price : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        const int row = g.y(price);
        // `y` keeps every row within a million pixels of zero, even for huge, infinite or NaN
        // prices.
        EXPECT_LE(std::abs(row), 1'000'000);
    }
}

TEST(MinuteChartGeometry, NavigationColourKeepsThePreviousOnTheLine)
{
    struct Case {
        double close, navigation;
        bool up;
    };
    // above: up; on the line after up: up; below: down; on the line after
    // down: down; no line: none; on the line after a bar without one: down.
    const Case cases[] = {{10.5, 10, true}, {10, 10, true},  {9.5, 10, false},
                          {10, 10, false},  {10, 0, false},  {10, 10, false}};
    // The flat bars are sized to the cases, then `close` and `navigation` are overwritten per bar.
    std::vector<K_MIN_BAR> bars = flatBars(int(std::size(cases)));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        bars[k].close = cases[k].close;
        bars[k].navigation = cases[k].navigation;
    }
    const MinuteChartGeometry g = minuteChartGeometry(plainLayout(), bars, 0);
    ASSERT_TRUE(g.ok);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g.navigationUp[k], cases[k].up);
    }
}

TEST(MinuteChartGeometry, MarkShapesStandOffTheBar)
{
    struct Case {
        MinuteMarkKind kind;
        MinuteMarkShape::Form form;
        bool above;
        bool hollow;
    };
    const Case cases[] = {
        {MinuteMarkKind::ShortArrow, MinuteMarkShape::Form::Arrow, true, false},
        {MinuteMarkKind::LongArrow, MinuteMarkShape::Form::Arrow, false, false},
        {MinuteMarkKind::StopProfitAbove, MinuteMarkShape::Form::Ellipse, true, false},
        {MinuteMarkKind::StopProfitBelow, MinuteMarkShape::Form::Ellipse, false, false},
        {MinuteMarkKind::StopLossAbove, MinuteMarkShape::Form::Ellipse, true, true},
        {MinuteMarkKind::StopLossBelow, MinuteMarkShape::Form::Ellipse, false, true},
        {MinuteMarkKind::OverBought, MinuteMarkShape::Form::Triangles, true, false},
        {MinuteMarkKind::OverSold, MinuteMarkShape::Form::Triangles, false, false},
    };
    const int x = 100, y = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Narrow bars still get marks 9 pixels wide.
        for (const double width : {1.5, 9.0, 30.0}) {
            // The widths 1.5, 9 and 30 cover bars narrower than, equal to and wider than the
            // 9-pixel mark.
            const MinuteMarkShape shape = minuteMarkShape(c.kind, x, y, width);
            EXPECT_EQ(shape.form, c.form);
            EXPECT_EQ(shape.hollow, c.hollow);
            EXPECT_EQ(shape.shortSide, c.above);
            QRect box;
            switch (shape.form) {
            case MinuteMarkShape::Form::Arrow:
                for (const QPoint& p : shape.arrow)
                    box |= boxOf({p});
                break;
            case MinuteMarkShape::Form::Ellipse: box = shape.ellipse; break;
            case MinuteMarkShape::Form::Triangles:
                for (const auto& triangle : shape.triangles)
                    for (const QPoint& p : triangle)
                        box |= boxOf({p});
                break;
            }
            // Each mark is at least 7 pixels wide and leaves 5 pixels of clearance, above the bar
            // point for short-side kinds and below it for the others.
            EXPECT_GE(box.width(), 7);
            if (c.above)
                EXPECT_LE(box.bottom(), y - 5);
            else
                EXPECT_GE(box.top(), y + 5);
        }
    }
}
