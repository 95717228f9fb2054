#pragma once
// Paces the pop-ups a server sends so that a flood cannot keep the user stuck
// behind them. The first few pop-ups of a burst follow one another as soon as
// the owner asks; after that, each close is followed by a pause that doubles
// up to a cap. A minute without a pop-up ends the burst. Nothing is dropped
// here: the pacer only says how long the next pop-up must wait.
#include <QtGlobal>

#include <optional>

namespace qdx {

class PopupPacer {
public:
    // Pop-ups of a burst that show without a pause of their own.
    static constexpr int kFreeShows = 4;
    static constexpr qint64 kFirstPauseMs = 1000;
    static constexpr qint64 kMaxPauseMs = 30'000;
    // This long after the last close without a new pop-up, a burst is over.
    static constexpr qint64 kQuietMs = 60'000;

    // Milliseconds the next pop-up must still wait at nowMs; 0: show now.
    qint64 waitMs(qint64 nowMs) const;
    // A pop-up appeared at nowMs.
    void shown(qint64 nowMs);
    // The user closed the pop-up at nowMs.
    void closed(qint64 nowMs);

    // The pause after the current close.
    qint64 pauseMs() const;

private:
    int shownInBurst_ = 0;
    std::optional<qint64> closedAt_;
};

} // namespace qdx
