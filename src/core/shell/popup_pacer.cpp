#include "core/shell/popup_pacer.h"

#include <algorithm>

namespace qdx {

qint64 PopupPacer::pauseMs() const
{
    if (shownInBurst_ < kFreeShows)
        return 0;
    // 1 s after the last free show, then 2 s, 4 s, ... up to the cap; the
    // shift is bounded so it never overflows however long the burst lasts.
    const int doublings = std::min(shownInBurst_ - kFreeShows, 16);
    return std::min(kFirstPauseMs << doublings, kMaxPauseMs);
}

qint64 PopupPacer::waitMs(qint64 nowMs) const
{
    if (!closedAt_)
        return 0;
    return std::max<qint64>(0, *closedAt_ + pauseMs() - nowMs);
}

void PopupPacer::shown(qint64 nowMs)
{
    if (!closedAt_ || nowMs - *closedAt_ >= kQuietMs)
        shownInBurst_ = 0;
    if (shownInBurst_ < 1'000'000)
        ++shownInBurst_;
}

void PopupPacer::closed(qint64 nowMs)
{
    closedAt_ = nowMs;
}

} // namespace qdx
