#pragma once
#include <cstdint>

namespace qdx {

// Whether two times (UTC seconds) fall in the same calendar week, weeks
// starting on Sunday: equal times do; times a week or more apart do not;
// otherwise the later one's weekday must not come before the earlier one's,
// and two times on the same weekday must be less than a day and a second
// apart.
bool SameWeek(int64_t t1, int64_t t2);

} // namespace qdx
