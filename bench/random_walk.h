#pragma once
// A seeded random walk of bars with decision and navigation lines around the
// open, so the signal rules and breakouts of the benchmarks all do work.
#include <algorithm>
#include <random>

namespace qdx::bench {

template <typename Bars>
void walk(Bars& bars, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> step(-0.02, 0.021);
    std::uniform_real_distribution<double> part(0, 1);
    double close = 100;
    for (auto& bar : bars) {
        const double open = close;
        close = open * (1 + step(random));
        bar.open = open;
        bar.close = close;
        bar.high = std::max(open, close) * (1 + 0.01 * part(random));
        bar.low = std::min(open, close) * (1 - 0.01 * part(random));
        bar.decision = open * (1 + 0.04 * (part(random) - 0.5));
        bar.navigation = open * (1 + 0.04 * (part(random) - 0.5));
    }
}

} // namespace qdx::bench
