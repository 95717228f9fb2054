/*
 * Pure pixel arithmetic for series strips: scales (largest magnitude or min/max range) come from
 * finite values only, and every length or offset passes through clampedPixels, so a NaN, an
 * infinity or an outsized value can never push a drawing outside its slot.
 */
#include "core/charts/series_strip.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

// A pixel offset from a finite product, cut into [-limit, limit].
int clampedPixels(double value, int limit)
{
    // NaN or infinity maps to no offset; finite values are clamped and then truncated toward zero
    // by the cast.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value, -double(limit), double(limit)));
}

} // namespace

StripRect stripSlotRect(int left, int width, int subTop, int slotHeight, int firstSlot, int span)
{
    if (slotHeight < 1 || span < 1 || width < 1)
        return {left, subTop, 0, 0};
    return {left, subTop + firstSlot * slotHeight, width, span * slotHeight};
}

Bgr stripBackground(int slot)
{
    // Alternating greys let neighbouring slots be told apart.
    return slot % 2 != 0 ? Bgr{0x00C0C0C0} : Bgr{0x00E0E0E0};
}

double largestMagnitude(std::span<const double> values)
{
    double largest = 0;
    for (const double v : values)
        if (std::isfinite(v))
            largest = std::max(largest, std::fabs(v));
    return largest;
}

std::pair<double, double> valueRange(std::span<const double> values)
{
    bool any = false;
    double lo = 0, hi = 0;
    for (const double v : values) {
        if (!std::isfinite(v))
            continue;
        // The first finite value seeds both bounds, so a series that never crosses zero keeps its
        // true range instead of stretching to 0.
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    return {lo, hi};
}

int centredBarLength(double value, double largest, int slotHeight)
{
    // Below 3 pixels, the one-pixel margins leave no room to draw.
    if (!(largest > 0) || slotHeight < 3)
        return 0;
    // Example: value 5, largest 10, slot 22 gives 5 × 20 / 20 = 5 pixels; the largest value
    // reaches 10, inside the limit of 11.
    return clampedPixels(value * (slotHeight - 2) / (2 * largest), slotHeight / 2);
}

int absoluteBarLength(double value, double largest, int slotHeight)
{
    if (!(largest > 0) || slotHeight < 3)
        return 0;
    return clampedPixels(std::fabs(value) * (slotHeight - 2) / largest, slotHeight - 2);
}

int rangeLineY(double value, double lo, double hi, const StripRect& rect)
{
    if (rect.height < 3 || !(hi > lo) || !std::isfinite(value))
        return rect.middle();
    const int usable = rect.height - 2;
    // Example: height 12, top 0 gives usable 10 and bottom 11; lo lands at y 10 and hi at y 0,
    // leaving one pixel of margin at each edge.
    const int offset = clampedPixels((value - lo) * usable / (hi - lo), usable);
    return rect.bottom() - 1 - offset;
}

int centredLineY(double value, double largest, const StripRect& rect)
{
    return rect.middle() - centredBarLength(value, largest, rect.height);
}

std::vector<bool> slopeColours(std::span<const double> values)
{
    std::vector<bool> colours;
    if (values.size() < 2)
        return colours;
    colours.reserve(values.size() - 1);
    // A flat run keeps the previous direction, so [1, 2, 2, 1] gives rise, rise, fall.
    bool rising = false;
    for (std::size_t k = 0; k + 1 < values.size(); ++k) {
        if (values[k + 1] > values[k])
            rising = true;
        else if (values[k + 1] < values[k])
            rising = false;
        colours.push_back(rising);
    }
    return colours;
}

std::vector<bool> signChanges(std::span<const double> values)
{
    std::vector<bool> changes(values.size(), false);
    for (std::size_t k = 1; k < values.size(); ++k)
        changes[k] = (values[k] > 0) != (values[k - 1] > 0);
    return changes;
}

} // namespace qdx
