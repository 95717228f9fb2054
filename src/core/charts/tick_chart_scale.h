#pragma once
// The tick chart's scales as pure functions of the slots, the pane sizes and
// the text height: the price range centred on the previous close with its
// grid levels, the volume pane's labels and the hour labels of the time
// axis. Pixel positions are truncated toward zero.
#include "core/config/region.h"
#include "core/ticks/tick_slot.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qdx {

// What one pass over the slots finds among those with a price.
struct TickExtremes {
    int priced = 0;
    double high = 0, low = 0;
    uint32_t highTime = 0, lowTime = 0;
    int32_t maxVolume = 0;
    double mean = 0;   // of the slot prices: the panel's average price
};
TickExtremes scanTicks(std::span<const TICK_SLOT> slots);

struct TickScaleInput {
    double close = 0;           // previous close, the centre
    int decimals = 2;
    bool small = false;         // half-range D × 1.5 instead of D × 1.2
    bool tickRule = false;      // a numeric Taiwan code: levels on whole price ticks
    bool warrant = false;       // its tick table
    int paneTop = 0;
    int paneHeight = 0;
    int labelHeight = 1;        // the text height (0.9 of it in the small chart)
};

struct TickPriceLevel {
    double price = 0;
    int y = 0;
    bool above = false;         // above the close: red label; below: lime
};

struct TickPriceScale {
    bool ok = false;            // false: no slots or no previous close
    double close = 0;
    double halfRange = 0;
    double top = 0, bottom = 0;
    double pixelsPerPrice = 0;
    int closeY = 0;
    std::vector<TickPriceLevel> levels;   // below and above, without the close

    int yOf(double price) const { return closeY - int((price - close) * pixelsPerPrice); }
};

TickPriceScale tickPriceScale(const TickExtremes& extremes, const TickScaleInput& input);

// The half-range of step 2 to 4 alone (before levels), for tests and the
// level search.
double tickHalfRange(const TickExtremes& extremes, const TickScaleInput& input);

struct TickVolumeLabel {
    int value = 0;
    int y = 0;
};
// Lines one label height apart from the pane bottom up; each value is
// trunc(max ÷ steps × k), down to a multiple of 10 from 500 and of 5 from
// 100; zero values and labels that would cross the pane's top are left
// out. The line sits where a bar of that volume ends, so labels and bars
// agree.
std::vector<TickVolumeLabel> volumeLabels(int32_t maxVolume, int paneTop, int paneHeight, int labelHeight);

struct TickHourLabel {
    int slot = 0;
    int hour = 0;
};
// Hours of the time axis: a slot whose hour is past the last one noted is
// labelled when the previous label is at least minSpacing pixels away. A
// slot followed by a gap of more than one hour (a midday break) only notes
// its hour, so no label stands at the edge of the gap.
std::vector<TickHourLabel> hourLabels(std::span<const TICK_SLOT> slots, int left, double slotWidth, int minSpacing);

// x of slot i: left + i × width ÷ capacity, in floating point and then
// truncated, so a day of more slots than pixels still spans the width.
inline int tickSlotX(int i, int left, int width, int capacity)
{
    if (capacity <= 0)
        return left;
    return left + int(double(i) * double(width) / double(capacity));
}
// The slot whose column holds x, clamped to 0..capacity−1; −1 without slots.
int tickSlotAt(int x, int left, int width, int capacity);

} // namespace qdx
