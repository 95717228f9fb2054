#include "core/bars/same_week.h"

#include <utility>

namespace qdx {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kWeek = 7 * kDay;

// 0 = Sunday; 1970-01-01 was a Thursday. Floor division keeps times before
// 1970 on the right day.
int weekday(int64_t t)
{
    int64_t days = t / kDay;
    if (t % kDay < 0)
        --days;
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

} // namespace

bool SameWeek(int64_t t1, int64_t t2)
{
    if (t1 == t2)
        return true;
    if (t1 > t2)
        std::swap(t1, t2);
    // The unsigned difference of t2 > t1 is exact for any two int64 values.
    const uint64_t gap = static_cast<uint64_t>(t2) - static_cast<uint64_t>(t1);
    if (gap >= uint64_t(kWeek))
        return false;
    const int w1 = weekday(t1);
    const int w2 = weekday(t2);
    return w2 >= w1 && (w2 != w1 || gap < uint64_t(kDay + 1));
}

} // namespace qdx
