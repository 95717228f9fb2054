#pragma once
// Where the terminal's sounds go: a signal's speech or sound-service address
// and the alarm beep. The widget layer plays them through Qt Multimedia;
// tests record them.
#include <QUrl>

namespace qdx {

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // Plays the audio an http or https address answers with, once. Other
    // schemes are refused.
    virtual void play(const QUrl& url) = 0;
    // Stops what play() started.
    virtual void stop() = 0;
    // The system's short alert sound.
    virtual void beep() = 0;
};

} // namespace qdx
