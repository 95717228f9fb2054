/*
 * Maps one repeat wait to the next; for example, 450 becomes 200 and then 150.
 */
#include "core/workspace/key_repeat.h"

namespace qdx {

int nextRepeatInterval(int interval)
{
    if (interval >= 200 && interval <= 499)
        interval = 200;
    if (interval > 50)
        interval -= 50;
    return interval;
}

} // namespace qdx
