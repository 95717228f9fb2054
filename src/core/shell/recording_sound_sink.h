#pragma once
// A SoundSink for tests: records what would have been played.
#include "core/shell/sound_sink.h"

#include <QList>

namespace qdx {

class RecordingSoundSink : public SoundSink {
public:
    void play(const QUrl& url) override { played.append(url); }
    void stop() override { ++stops; }
    void beep() override { ++beeps; }

    QList<QUrl> played;
    int stops = 0;
    int beeps = 0;
};

} // namespace qdx
