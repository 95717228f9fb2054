#pragma once
// The repeating alarm beep. An alarm (from the server or a chart) raises the
// flag; from then on the terminal beeps at most every 300 ms until the user
// presses a key or a mouse button, which lowers it.
#include <QtGlobal>

namespace qdx {

class AlarmBeep {
public:
    static constexpr qint64 kMinIntervalMs = 300;

    // The interval of the first beep counts from creation, as if a beep had
    // sounded then.
    explicit AlarmBeep(qint64 nowMs) : lastBeepMs_(nowMs) {}

    void raise() { raised_ = true; }
    void lower() { raised_ = false; }
    bool raised() const { return raised_; }

    // True when a beep is due at nowMs. A clock that went backwards counts as
    // elapsed, so a clock change cannot silence an alarm.
    bool due(qint64 nowMs) const
    {
        return raised_ && (nowMs < lastBeepMs_ || nowMs - lastBeepMs_ >= kMinIntervalMs);
    }
    void beeped(qint64 nowMs) { lastBeepMs_ = nowMs; }

private:
    qint64 lastBeepMs_;
    bool raised_ = false;
};

} // namespace qdx
