#pragma once
// Plays signal sounds through Qt Multimedia and the alarm beep through the
// application. The player is created on the first sound, so a terminal that
// never plays one never loads a media backend.
#include "core/shell/sound_sink.h"

#include <QObject>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace qdx {

class MediaSoundSink : public SoundSink {
public:
    MediaSoundSink();
    ~MediaSoundSink() override;

    void play(const QUrl& url) override;
    void stop() override;
    void beep() override;

private:
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

} // namespace qdx
