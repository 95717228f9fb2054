#pragma once
// The back-and-forth movement of the login notice inside its panel: one
// pixel per tick while moving, a long pause at either end. Pure state, so
// the dialog only moves its memo to top() and restarts its timer.
namespace qdx {

class NoticeScroll {
public:
    static constexpr int kMovingTickMs = 33;
    static constexpr int kPauseMs = 5000;

    // Moves one pixel and returns the delay before the next tick, or -1 when
    // the notice fits its panel and nothing needs to move.
    int step(int noticeHeight, int panelHeight);

    int top() const { return top_; }
    bool forward() const { return forward_; }
    void reset() { top_ = 0; forward_ = true; }

private:
    int top_ = 0;          // offset of the notice in the panel, 0 or negative
    bool forward_ = true;  // moving up
};

} // namespace qdx
