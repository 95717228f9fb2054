#pragma once
// A series strip: the slots below a chart's main pane, each a framed band
// with a zero line, showing one or more value series over the chart's bar
// columns as histograms or lines. The day chart, the minute chart and the
// minute profit study describe their panes with these types; one renderer
// paints them all, and the pixel arithmetic below is shared and pure.
#include "core/format/bgr_colour.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qdx {

enum class StripStyle {
    CentredHistogram,    // bars up or down from the middle line
    AbsoluteHistogram,   // |value| up from the slot bottom, ticks where the sign flips
    CentredLine,         // a line around the middle, scaled by the largest |value|
    MinMaxLine,          // a line scaled between the minimum and the maximum
};

struct StripSeries {
    StripStyle style = StripStyle::CentredHistogram;
    std::vector<double> values;   // one per column
    Bgr positive = bgr::red;      // bars above 0; line segments that rose
    Bgr negative = bgr::lime;     // bars at or below 0; segments that fell
    int penWidth = 1;
    bool slopeColoured = false;   // lines: colour by direction, else `positive` throughout
    // MinMaxLine: a range shared with other series of the slot; without one
    // the series' own minimum and maximum.
    std::optional<std::pair<double, double>> range;
    // Histograms and centred lines: the largest |value| the scale covers
    // when the values given are only those of the drawn columns; without one
    // the largest of the values.
    std::optional<double> largest;
};

struct StripPane {
    int firstSlot = 0;
    int slotSpan = 1;              // a double-height pane spans 2
    bool fillBackground = true;    // false: draw over what the slot shows
    std::vector<StripSeries> series;
};

// Where a value is drawn: the bar column it belongs to.
struct StripColumn {
    int centre = 0;
    int width = 1;
    bool drawn = true;   // hidden columns are skipped
};

struct StripRect {
    int left = 0, top = 0, width = 0, height = 0;
    int bottom() const { return top + height - 1; }
    int middle() const { return top + height / 2; }
};

// The rectangle of slots firstSlot..firstSlot+span-1 of slotHeight each
// from subTop; an empty rectangle for a slot height below 1.
StripRect stripSlotRect(int left, int width, int subTop, int slotHeight, int firstSlot, int span);
// $00C0C0C0 for odd slots, $00E0E0E0 for even ones.
Bgr stripBackground(int slot);

// Largest |value| over finite values; 0 when there is none.
double largestMagnitude(std::span<const double> values);
// (min, max) over finite values; (0, 0) when there is none.
std::pair<double, double> valueRange(std::span<const double> values);

// Bar length of a centred histogram: value × (height − 2) / (2 × largest),
// rounded toward zero and never past half the slot; 0 when largest is 0.
int centredBarLength(double value, double largest, int slotHeight);
// Bar length of an absolute histogram: |value| × (height − 2) / largest.
int absoluteBarLength(double value, double largest, int slotHeight);
// y of a line point scaled between lo and hi inside the rectangle (the
// middle when the range is empty).
int rangeLineY(double value, double lo, double hi, const StripRect& rect);
// y of a centred line point.
int centredLineY(double value, double largest, const StripRect& rect);

// For each segment k (from value k to value k+1): true when drawn in the
// positive colour. A rise takes the positive colour, a fall the negative,
// an unchanged value keeps the colour before it (negative at the start).
std::vector<bool> slopeColours(std::span<const double> values);
// For each value k: true where its sign differs from value k-1's (never for
// the first).
std::vector<bool> signChanges(std::span<const double> values);

} // namespace qdx
