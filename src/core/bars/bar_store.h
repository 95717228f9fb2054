#pragma once
// The ordered array of bar records a chart holds, with the three ways the
// payload forms put a bar into it. Works for day and minute bars alike; the
// modes that compare times need a bar type with a `time` member.
#include <QtGlobal>
#include <algorithm>
#include <span>
#include <vector>

namespace qdx {

enum class PutMode {
    overwrite,          // replace bars[index]
    append,             // a newer bar grows the series at its end
    insertBeforeLast,   // a newer bar goes in front of the trailing placeholder
};

template <typename Bar>
class BarStore {
public:
    int count() const { return static_cast<int>(bars_.size()); }
    bool empty() const { return bars_.empty(); }
    const std::vector<Bar>& bars() const { return bars_; }
    std::vector<Bar>& bars() { return bars_; }
    const Bar& operator[](int index) const { return bars_[static_cast<size_t>(index)]; }
    Bar& operator[](int index) { return bars_[static_cast<size_t>(index)]; }

    // A series never has fewer than one bar. Callers cap n before calling:
    // counts come from the peer.
    void ResetBars(int n) { bars_.assign(static_cast<size_t>(std::max(n, 1)), Bar{}); }

    // Older bars in front, in their order. History pages use this with the
    // bars they parsed completely instead of growing the front with zero
    // bars first, so a page that stopped early never leaves zero bars
    // between old and new ones.
    void Prepend(std::span<const Bar> older)
    {
        bars_.insert(bars_.begin(), older.begin(), older.end());
    }

    // Returns false when nothing was stored (index outside the series).
    bool PutBar(int index, const Bar& bar, PutMode mode)
    {
        if (index < 0 || index >= count())
            return false;
        Bar& slot = bars_[static_cast<size_t>(index)];
        if (mode == PutMode::overwrite) {
            slot = bar;
            return true;
        }
        if constexpr (requires { bar.time; }) {
            if (slot.time < bar.time) {
                if (mode == PutMode::append)
                    bars_.push_back(bar);
                else
                    bars_.insert(bars_.end() - 1, bar);
                return true;
            }
        }
        slot = bar;
        return true;
    }

private:
    std::vector<Bar> bars_;
};

} // namespace qdx
