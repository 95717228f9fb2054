#pragma once
// The small tick panel's slide in or out of the side column: starting at 0,
// each step moves it by p / 20 + 1 pixels, p being the distance covered so
// far, until it has covered its whole width. Returns the distance after each
// step (the last one is the width); an empty list for a width of 0 or less.
#include <vector>

namespace qdx {

inline constexpr int kSlideStepMs = 5;

std::vector<int> slideSteps(int width);

} // namespace qdx
