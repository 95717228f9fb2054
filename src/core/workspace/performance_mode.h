#pragma once
// What the performance page (F8) shows: the minute profit study of the minute
// series the user came from, or the trading performance of the day series.
// It follows the page that was left: a minute page sets the study with that
// page's minute count; any page other than a minute page or the performance
// page itself sets trading performance.
#include "core/workspace/function_page.h"

namespace qdx {

struct PerformanceMode {
    bool minuteStudy = false;
    int minuteCount = 0;

    void leave(FunctionPage left, int leftMinuteCount)
    {
        if (left == FunctionPage::FirstMinute || left == FunctionPage::SecondMinute) {
            minuteStudy = true;
            minuteCount = leftMinuteCount;
        } else if (left != FunctionPage::Trading) {
            minuteStudy = false;
        }
    }
};

} // namespace qdx
