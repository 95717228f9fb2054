#pragma once
// Where one drawing of a minute chart puts its bars: the bar width, the price
// scale of the main pane, each visible bar's x, body span and navigation
// colour, and the shapes of the signal marks. A pure function of the layout
// and the bars, so the renderer, the cursor's hit test and the tests agree on
// every pixel.
//
// Every coordinate comes from clamped values: a pane without room or a price
// range that is not positive gives no scale (nothing is drawn), rows are
// kept within ±1,000,000 pixels, and prices of 0 (bars without a value) take
// no part in the range.
#include "core/bars/k_min_bar.h"
#include "core/charts/minute_chart_layout.h"
#include "core/charts/minute_chart_marks.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <span>
#include <vector>

namespace qdx {

// The price margin above the highest and below the lowest price, in pixels.
inline constexpr int kMinutePriceMargin = 30;

struct MinuteBarSpan {
    int left = 0;
    int right = -1;   // inclusive; right < left: the bar has no span
    bool contains(int x) const { return right >= left && x >= left && x <= right; }
};

struct MinuteChartGeometry {
    MinuteChartLayout layout;
    int count = 0;
    int firstVisible = 0;
    // Candles are drawn: bars in view, every one gets a pixel column, and
    // the price range and scale are positive.
    bool ok = false;
    double barWidth = 0;         // pixels per bar (a real number)
    double minPrice = 0, maxPrice = 0;
    double pixelsPerPrice = 0;   // k
    int bottomY = 0;             // row of minPrice
    // Per visible bar (index i - firstVisible): the body's columns and, where
    // the bar has a navigation value, whether its column is up-coloured.
    std::vector<MinuteBarSpan> spans;
    std::vector<bool> navigationUp;

    int visible() const { return count - firstVisible; }
    int mainBottom() const { return layout.plotTop + layout.mainPaneHeight; }   // first row below the main pane
    double x(int i) const { return layout.plotLeft + (i - firstVisible) * barWidth; }
    int centreX(int i) const;
    // Row of a price; clamped to ±1,000,000 so a wild price cannot overflow.
    int y(double price) const;
    // Price at a row of the main pane (the inverse of y, before truncation).
    double priceAt(int row) const;
    // The visible bar whose body span holds column x, or -1.
    int barAt(int x) const;
};

MinuteChartGeometry minuteChartGeometry(const MinuteChartLayout& layout, std::span<const K_MIN_BAR> bars,
                                        int firstVisible);

// One mark's outline, ready to paint. Arrows are a polyline of pen width 3,
// circles an ellipse in a box (hollow ones filled with the background), the
// head/bottom hints two filled triangles.
struct MinuteMarkShape {
    enum class Form { Arrow, Ellipse, Triangles } form = Form::Arrow;
    bool shortSide = true;       // sell-arrow colour; else buy-arrow colour
    bool hollow = false;         // stop-loss circles
    std::array<QPoint, 5> arrow{};
    QRect ellipse;
    std::array<QPoint, 3> triangles[2]{};
};

// The mark of kind at its bar's anchor point (x, y): short kinds stand above
// the high, long kinds below the low; barWidth is the bar width in pixels
// (the mark is at least 9 pixels wide).
MinuteMarkShape minuteMarkShape(MinuteMarkKind kind, int x, int y, double barWidth);

// Where a mark of a bar stands: the high (short kinds) or one row below the
// low (long kinds), the head/bottom hints 12 rows further out.
QPoint minuteMarkAnchor(const MinuteChartGeometry& geometry, const MinuteMark& mark);

} // namespace qdx
