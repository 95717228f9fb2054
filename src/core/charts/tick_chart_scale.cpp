/*
 * Derives the tick chart's scales from the slots and the pane sizes. scanTicks makes one pass over
 * the priced slots for high, low, their times, the largest volume and the mean; tickPriceScale
 * turns these and the previous close into a range symmetric about the close (tickHalfRange), then
 * looks for the largest number of evenly spaced levels whose labels neither overlap nor cross the
 * pane. volumeLabels and hourLabels lay out the other axes, and tickSlotAt maps an x back to its
 * slot.
 */
#include "core/charts/tick_chart_scale.h"

#include "core/bars/bar_math.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

// Caps the level search, so a tall pane with a tiny label height cannot produce thousands of
// levels.
constexpr int kMaxLevelsPerSide = 200;

double roundTo(double value, int decimals)
{
    return RoundToDecimals(value, priceScale(decimals));
}

double tickAt(double price, const TickScaleInput& input)
{
    // The tick is always taken from the Taiwan table, with the warrant flag choosing the table.
    return FloorToTick(price, input.warrant, Region::Taiwan).tick;
}

} // namespace

TickExtremes scanTicks(std::span<const TICK_SLOT> slots)
{
    TickExtremes out;
    double sum = 0;
    for (const TICK_SLOT& slot : slots) {
        if (!slot.priced())
            continue;
        // The first priced slot sets both extremes; strict comparisons afterwards keep the
        // earliest time of a repeated high or low.
        if (out.priced == 0 || slot.price > out.high) {
            out.high = slot.price;
            out.highTime = slot.time;
        }
        if (out.priced == 0 || slot.price < out.low) {
            out.low = slot.price;
            out.lowTime = slot.time;
        }
        out.maxVolume = std::max(out.maxVolume, slot.volume);
        sum += slot.price;
        ++out.priced;
    }
    if (out.priced > 0)
        out.mean = sum / out.priced;
    return out;
}

double tickHalfRange(const TickExtremes& extremes, const TickScaleInput& input)
{
    const double close = input.close;
    // Ties count as the upper side.
    const bool upper = extremes.high - close >= close - extremes.low;
    // The deviation counted in tenths of the price unit.
    const double deviation = std::max(extremes.high - close, close - extremes.low);
    // E.g. close 100, high 103, low 99, 2 decimals, large chart: deviation 3, half-range 3.6.
    double half = roundTo(std::max(deviation, 0.0), input.decimals + 1) * (input.small ? 1.5 : 1.2);
    if (input.tickRule && half > 0) {
        const double edge = upper ? close + half : close - half;
        const TickFloor snapped = FloorToTick(edge, input.warrant, Region::Taiwan);
        const double tick = snapped.tick;
        if (tick > 0) {
            const double extreme = upper ? extremes.high : extremes.low;
            // Prices are decimal: compare with a margin far below any tick.
            if (std::abs(snapped.price - extreme) <= tick + 1e-9)
                half = 2 * std::abs(extreme - close);
            // The half-range is then rounded to whole ticks, and becomes at least one tick.
            half = std::round(half / tick) * tick;
            if (half <= 0)
                half = tick;
        }
    }
    // A zero, negative or non-finite result falls back to 10% of the close.
    if (half <= 0 || !std::isfinite(half))
        half = close * 0.1;
    return half;
}

TickPriceScale tickPriceScale(const TickExtremes& extremes, const TickScaleInput& input)
{
    TickPriceScale scale;
    if (extremes.priced == 0 || !(input.close > 0) || input.paneHeight <= 0)
        return scale;
    scale.close = input.close;
    scale.halfRange = tickHalfRange(extremes, input);
    if (!(scale.halfRange > 0))
        return scale;
    scale.top = input.close + scale.halfRange;
    scale.bottom = input.close - scale.halfRange;
    // The close sits in the pane's middle, so the range maps exactly onto the pane height.
    scale.pixelsPerPrice = input.paneHeight / (2 * scale.halfRange);
    scale.closeY = input.paneTop + input.paneHeight / 2;
    scale.ok = true;

    const int labelHeight = std::max(input.labelHeight, 1);
    // Starts from how many label heights fit in half the pane less half a label: pane 200 with
    // label 20 gives (100 − 10) ÷ 20 = 4.
    int levels = std::clamp((input.paneHeight / 2 - labelHeight / 2) / labelHeight, 0, kMaxLevelsPerSide);
    const double closeTick = input.tickRule ? tickAt(input.close, input) : 0.0;
    auto roundLevel = [&](double value) {
        double v = roundTo(value, input.decimals);
        if (closeTick > 0)
            v = std::round(v / closeTick) * closeTick;
        return v;
    };
    // Drops one level at a time until the step is positive, at least one close tick and at least
    // one label height in pixels; reaching 0 leaves the scale without levels.
    while (levels > 0) {
        const double step = roundLevel(scale.halfRange / levels);
        if (step <= 0 || (closeTick > 0 && step < closeTick) || step * scale.pixelsPerPrice < labelHeight) {
            --levels;
            continue;
        }
        for (int k = 1; k <= levels; ++k) {
            const double below = roundLevel(input.close - k * step);
            // Each level below is mirrored above the close, so the grid is symmetric.
            for (const double price : {below, 2 * input.close - below}) {
                const int y = scale.yOf(price);
                // A label that would cross the pane's edge is left out.
                if (y - labelHeight / 2 < input.paneTop || y + labelHeight / 2 > input.paneTop + input.paneHeight)
                    continue;
                scale.levels.push_back({price, y, price > input.close});
            }
        }
        // The first level count that passes is used.
        break;
    }
    return scale;
}

std::vector<TickVolumeLabel> volumeLabels(int32_t maxVolume, int paneTop, int paneHeight, int labelHeight)
{
    std::vector<TickVolumeLabel> out;
    labelHeight = std::max(labelHeight, 1);
    const int steps = paneHeight / labelHeight;
    if (maxVolume <= 0 || steps <= 0)
        return out;
    const int bottom = paneTop + paneHeight;
    // E.g. max 1234, pane 100, label 20: 5 steps; k = 1 gives 246, down to 240, drawn 19 pixels
    // above the bottom.
    for (int k = 1; k <= steps; ++k) {
        int value = int(std::trunc(double(maxVolume) / steps * k));
        if (maxVolume >= 500)
            value -= value % 10;
        else if (maxVolume >= 100)
            value -= value % 5;
        if (value == 0)
            continue;
        const int y = bottom - int(std::trunc(double(value) * paneHeight / maxVolume));
        // A label that would cross the pane's top is left out, as on the price scale.
        if ((!out.empty() && out.back().value == value) || y - labelHeight / 2 < paneTop)
            continue;
        out.push_back({value, y});
    }
    return out;
}

std::vector<TickHourLabel> hourLabels(std::span<const TICK_SLOT> slots, int left, double slotWidth, int minSpacing)
{
    std::vector<TickHourLabel> out;
    int lastHour = -1;
    int lastX = 0;
    bool any = false;
    const int n = int(slots.size());
    for (int i = 0; i < n; ++i) {
        const TICK_SLOT& slot = slots[std::size_t(i)];
        if (!slot.filled())
            continue;
        // The hour of day is taken from the seconds modulo a day, and only hours later than the
        // last one noted count.
        const int hour = int((slot.time % 86400) / 3600);
        if (hour <= lastHour)
            continue;
        int next = i + 1;
        while (next < n && !slots[std::size_t(next)].filled())
            ++next;
        // The gap is measured to the next filled slot, skipping empty ones.
        const bool beforeBreak = next < n && slots[std::size_t(next)].time > slot.time + 3600;
        lastHour = hour;
        if (beforeBreak)
            continue;
        const int x = left + int(std::trunc(i * slotWidth));
        if (any && x - lastX < minSpacing)
            continue;
        out.push_back({i, hour});
        lastX = x;
        any = true;
    }
    return out;
}

int tickSlotAt(int x, int left, int width, int capacity)
{
    if (capacity <= 0 || width <= 0)
        return -1;
    // Flooring maps x left of the plot to a negative index, which the clamp moves to 0: x = left +
    // 50, width 200, capacity 300 gives slot 75.
    const int i = int(std::floor(double(x - left) * capacity / width));
    return std::clamp(i, 0, capacity - 1);
}

} // namespace qdx
