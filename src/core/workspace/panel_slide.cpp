/*
 * The step grows as the distance passes 20 and 40, so a width of 45 gives 1 to 20, then 22, 24 …
 * 40, then 43, 45.
 */
#include "core/workspace/panel_slide.h"

#include <algorithm>

namespace qdx {

std::vector<int> slideSteps(int width)
{
    std::vector<int> steps;
    for (int p = 0; p < width;) {
        p += p / 20 + 1;
        steps.push_back(std::min(p, width));
    }
    return steps;
}

} // namespace qdx
