#include "core/signals/breakouts.h"

#include "core/bars/bar_math.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

// A computed ratio or level, compared as its 15-digit round trip. The round
// trip keeps the order of values and moves a normal double by at most
// 5e-15 of itself, so a value further than 1e-13 (relative) from what it is
// compared with compares the same either way; only values next to it pay for
// the text round trip. The results are exactly those of rounding first.
class Rounded {
public:
    explicit Rounded(double raw) : raw_(raw) {}

    double value()
    {
        if (!hasRounded_) {
            rounded_ = roundTrip15(raw_);
            hasRounded_ = true;
        }
        return rounded_;
    }

    bool below(double other) { return near(other) ? value() < other : raw_ < other; }
    bool above(double other) { return near(other) ? value() > other : raw_ > other; }
    bool atLeast(double other) { return !below(other); }
    bool atMost(double other) { return !above(other); }

private:
    bool near(double other) const
    {
        const double scale = std::max(std::fabs(raw_), std::fabs(other));
        return scale < 1e-300 || std::fabs(raw_ - other) <= 1e-13 * scale;
    }

    double raw_;
    double rounded_ = 0;
    bool hasRounded_ = false;
};

// One projected level: L = last + factor * move, tried when the primary
// ratio (highs for up, lows for down) and the secondary ratio both moved by
// at least their thresholds.
struct LevelTest {
    double factor;
    double primary;
    double secondary;
};

struct BreakoutRule {
    double gate;
    std::span<const LevelTest> tests;
};

constexpr LevelTest kChinaDayTests[] = {{1.2, 0.015, 0.01}, {1.0, 0.025, 0.02}, {0.8, 0.03, 0.025}};
constexpr LevelTest kTaiwanDayTests[] = {{1.2, 0.025, 0.025}, {1.0, 0.035, 0.035}};
constexpr LevelTest kChinaMinuteTests[] = {{1.0, 0.002, 0.002}};
constexpr LevelTest kTaiwanMinuteTests[] = {{1.0, 0.001, 0.001}};

BreakoutRule dayRule(Region region)
{
    return region == Region::Taiwan ? BreakoutRule{0.07, kTaiwanDayTests} : BreakoutRule{0.1, kChinaDayTests};
}

BreakoutRule minuteRule(Region region)
{
    return region == Region::Taiwan ? BreakoutRule{0.07, kTaiwanMinuteTests}
                                    : BreakoutRule{0.1, kChinaMinuteTests};
}

struct Window {
    double h1, h2, l1, l2;          // highs and lows of bars i-1 and i-2
    double open, high, low, close;  // bar i
    bool flatHigh, flatLow;
};

template <typename Bar>
std::optional<Window> windowAt(std::span<const Bar> bars, std::size_t i)
{
    if (i < 3 || i >= bars.size())
        return std::nullopt;
    const Bar& b1 = bars[i - 1];
    const Bar& b2 = bars[i - 2];
    if (!(b2.high > 0) || !(b2.low > 0))
        return std::nullopt;
    const Bar& bar = bars[i];
    return Window{b1.high, b2.high, b1.low, b2.low, bar.open, bar.high, bar.low, bar.close,
                  bar.open == bar.close && bar.close == bar.high, bar.open == bar.close && bar.close == bar.low};
}

std::optional<Breakout> test(const Window& w, const BreakoutRule& rule)
{
    if (w.flatHigh && w.flatLow)
        return std::nullopt;
    Rounded gh((w.h1 - w.h2) / w.h2);
    Rounded gl((w.l1 - w.l2) / w.l2);
    std::optional<Breakout> found;
    if ((gh.below(rule.gate) || gl.below(rule.gate)) && !w.flatHigh) {
        for (const LevelTest& t : rule.tests) {
            if (gh.atLeast(t.primary) && gl.atLeast(t.secondary)) {
                Rounded level(w.h1 + t.factor * (w.h1 - w.h2));
                if (level.atMost(w.high)) {
                    found = Breakout{'U', level.value()};
                    break;
                }
            }
        }
    }
    // Runs after an up mark too and replaces it when it passes.
    if ((gh.above(-rule.gate) || gl.above(-rule.gate)) && !w.flatLow) {
        for (const LevelTest& t : rule.tests) {
            if (gl.atMost(-t.primary) && gh.atMost(-t.secondary)) {
                Rounded level(w.l1 + t.factor * (w.l1 - w.l2));
                if (level.atLeast(w.low)) {
                    found = Breakout{'D', level.value()};
                    break;
                }
            }
        }
    }
    return found;
}

bool isFlat(const K_MIN_BAR& bar)
{
    return bar.open == bar.close && bar.close == bar.high && bar.high == bar.low;
}

} // namespace

std::optional<Breakout> dayBreakoutAt(std::span<const K_DAY_BAR> bars, std::size_t i, Region region)
{
    const std::optional<Window> window = windowAt(bars, i);
    return window ? test(*window, dayRule(region)) : std::nullopt;
}

void MarkBreakouts(std::span<K_MIN_BAR> bars, Region region)
{
    const BreakoutRule rule = minuteRule(region);
    const std::span<const K_MIN_BAR> view = bars;
    for (std::size_t i = 3; i < bars.size(); ++i) {
        K_MIN_BAR& bar = bars[i];
        bar.display = ' ';
        bar.breakLevel = 0;
        std::optional<Window> window = windowAt(view, i);
        if (!window)
            continue;
        if (isFlat(bars[i - 1]) || isFlat(bars[i - 2]))
            window->flatHigh = window->flatLow = true;
        if (const std::optional<Breakout> found = test(*window, rule)) {
            bar.display = found->display;
            bar.breakLevel = found->level;
        }
    }
}

} // namespace qdx
