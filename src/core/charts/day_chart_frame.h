#pragma once
// One full drawing of the day chart, computed without painting: which bars
// are in view and where, which are drawn (at most one per pixel column), the
// price scale, the extremes the labels and panes scale by, and the marks
// after promotion. The renderer paints from it and the cursor hit-tests
// against it.
#include "core/bars/day_series.h"
#include "core/charts/day_chart_layout.h"
#include "core/charts/day_chart_marks.h"
#include "core/charts/day_view_extremes.h"
#include "core/config/region.h"
#include "core/signals/day_codes.h"

#include <cstdint>
#include <vector>

namespace qdx {

// The magnifier: 2 × level pixels for each of the bars lo..hi around the
// cursor; off at level 0.
struct MagnifierWindow {
    int level = 0;   // 0..10
    int lo = 0;
    int hi = -1;     // empty window
    int width() const { return 2 * level; }
    int inside() const { return hi >= lo ? hi - lo + 1 : 0; }
    bool contains(int i) const { return i >= lo && i <= hi; }
};

// The 20 indices cursor − 10 .. cursor + 9, each kept inside first..last.
MagnifierWindow magnifierAround(int level, int cursor, int firstVisible, int lastBar);

struct DayMark {
    DayMarkKind kind;
    int index;
    friend bool operator==(const DayMark&, const DayMark&) = default;
};

struct DayChartFrame {
    DayChartLayout layout;
    bool ok = false;             // layout usable and at least one bar
    bool pricesUsable = false;   // positive prices in view and room for them
    int firstVisible = 0;
    int count = 0;
    double normalWidth = 0;      // w of the bars outside the magnifier
    std::vector<double> x;       // per visible bar (index − firstVisible): start
    std::vector<double> width;   // and width in pixels
    std::vector<int> drawn;      // indices of the bars drawn, ascending

    double maxPrice = 0, minPrice = 0;
    double pixelsPerPrice = 0;   // L
    double priceAtTop = 0;       // price of the plot's top row
    double deviationScale = 0;   // compare mode: pixels per price unit of a gap
    DayViewExtremes extremes;    // every scale's extremes over the bars in view

    std::vector<DayMark> marks;      // static marks, in drawing order
    std::vector<DayMark> animated;   // the pulse's marks

    bool inView(int i) const { return i >= firstVisible && i < count; }
    int startX(int i) const;
    int endX(int i) const;
    int centreX(int i) const;
    double barWidth(int i) const;
    // Row of a price, kept within ±1,000,000 so painting never overflows.
    int y(double price) const;
    // First bar from the first visible one whose span holds column px.
    int barAt(int px) const;
};

// What a drawing keeps for the next while the bars stay the same: the
// derived codes and the extremes over the bars in view.
struct DayFrameCache {
    DayCodesCache codes;
    DayExtremesCache extremes;
    void invalidate()
    {
        codes.invalidate();
        extremes.invalidate();
    }
};

// Derives the codes, lays the visible bars out, promotes the signals over
// the drawn bars and collects the marks. Writes the hidden flags and the
// derived codes into the series.
DayChartFrame computeDayChartFrame(DaySeries& series, const DayChartLayout& layout,
                                   const DayChartSwitches& switches, const MagnifierWindow& magnifier,
                                   Region region);
// The same into an existing frame, reusing its vectors: a long series then
// costs no fresh allocation (and no page faults) at every drawing. The codes
// codes and extremes come from the cache, found again only when it was
// invalidated or the view starts at another bar.
void computeDayChartFrame(DayChartFrame& frame, DaySeries& series, const DayChartLayout& layout,
                          const DayChartSwitches& switches, const MagnifierWindow& magnifier, Region region,
                          DayFrameCache& cache);

// How many bars are in view from firstVisible: all from there, except that
// a first visible index within five bars of the end shows the whole series.
int dayVisibleCount(int count, int firstVisible);

} // namespace qdx
