/*
 * Does the viewport arithmetic: stepping the density, choosing a density for a first load and
 * placing the window of indices around the cursor. place is the central call, and the zoom limits
 * end in it. The fraction_ that each place stores is what the next place uses to put the cursor at
 * the same relative spot in the window.
 */
#include "core/flash/flash_viewport.h"

#include <algorithm>
#include <cmath>

namespace qdx {

int FlashViewport::densityUp(int d)
{
    if (d >= kMaxDensity)
        return kMaxDensity;
    // Examples: 9 becomes 10, 10 becomes 15, 99 becomes 104, and 104 becomes 204.
    const int step = d < 10 ? 1 : d < 100 ? 5 : 100;
    return std::clamp(d + step, kMinDensity, kMaxDensity);
}

int FlashViewport::densityDown(int d)
{
    if (d <= kMinDensity)
        return kMinDensity;
    const int step = d > 100 ? 100 : d > 10 ? 5 : 1;
    return std::clamp(d - step, kMinDensity, kMaxDensity);
}

int FlashViewport::fittingDensity(int count, int width)
{
    int density = kCreationDensity;
    while (density < kMaxDensity) {
        const int next = densityUp(density);
        // Stops before the step whose count*next/100 pixels would pass the width. Example: 10000
        // transactions on 1000 pixels climb from 5 to 10, because 15 would need 1500 pixels.
        if (double(count) * next > double(width) * 100.0)
            break;
        density = next;
    }
    return density;
}

void FlashViewport::setDensity(int density)
{
    density_ = std::clamp(density, kMinDensity, kMaxDensity);
}

int FlashViewport::visibleCount(int width) const
{
    // A density of 0 is read as 100 here, so the division below is never by zero.
    const int d = density_ > 0 ? density_ : 100;
    // Example: a width of 1000 at density 5 fits 1000*100/5 = 20000 transactions.
    return std::max(0, static_cast<int>(std::trunc(double(std::max(width, 0)) * 100.0 / d)));
}

void FlashViewport::setCursor(int index, int count)
{
    cursor_ = count > 0 ? std::clamp(index, 0, count - 1) : 0;
}

void FlashViewport::place(int count, int width, bool keep)
{
    if (count <= 0) {
        start_ = cursor_ = 0;
        end_ = -1;
        return;
    }
    cursor_ = std::clamp(cursor_, 0, count - 1);
    const int visible = std::max(visibleCount(width), 1);
    // keep holds the window only while the cursor is inside it; end_ is trimmed if the count has
    // shrunk.
    if (keep && cursor_ >= start_ && cursor_ <= end_ && start_ < count) {
        end_ = std::min(end_, count - 1);
    } else if (count <= visible) {
        start_ = 0;
        end_ = cursor_ == count - 1 ? cursor_ : count - 1;
    } else {
        // Example: with the cursor at 500, 200 visible and a fraction of 0.75, start is 350 and
        // end is 549.
        start_ = static_cast<int>(std::trunc(cursor_ - visible * fraction_));
        start_ = std::clamp(start_, 0, count - 1);
        end_ = std::min(count - 1, start_ + visible - 1);
        // The cursor always stays inside the window.
        if (cursor_ > end_) {
            end_ = cursor_;
            start_ = std::max(0, end_ - visible + 1);
        }
    }
    // The fraction is taken again from where the cursor actually landed, so later calls keep that
    // spot.
    fraction_ = std::clamp(double(cursor_ - start_) / visible, 0.0, 1.0);
}

int FlashViewport::offsetOf(int index) const
{
    return static_cast<int>(std::trunc(double(index - start_) * density_ / 100.0));
}

void FlashViewport::zoomInLimit(int count, int width)
{
    const int fittedBefore = visibleCount(width);
    const int shown = end_ - start_ + 1;
    density_ = kMaxDensity;
    // Compares the number shown with what the old density fitted. The compare happens before
    // density_ changes, which is why fittedBefore is read first.
    if (shown < fittedBefore / 2)
        fraction_ = 0.5;
    place(count, width);
}

void FlashViewport::zoomOutLimit(int count, int width)
{
    density_ = kMinDensity;
    place(count, width);
}

} // namespace qdx
