#include "core/shell/notice_scroll.h"

namespace qdx {

int NoticeScroll::step(int noticeHeight, int panelHeight)
{
    if (noticeHeight <= panelHeight) {
        // Moving a notice that fits would only jitter it by a pixel.
        reset();
        return -1;
    }
    if (forward_) {
        --top_;
        if (top_ + noticeHeight <= panelHeight) {
            top_ = panelHeight - noticeHeight;
            forward_ = false;
            return kPauseMs;
        }
        return kMovingTickMs;
    }
    ++top_;
    if (top_ >= 0) {
        top_ = 0;
        forward_ = true;
        return kPauseMs;
    }
    return kMovingTickMs;
}

} // namespace qdx
