/*
 * Plays sound addresses through a Qt media player and audio output created together on the first
 * play, and sends the beep to the application.
 */
#include "gui/app/media_sound_sink.h"

#include "gui/web/web_pane.h"

#include <QApplication>
#include <QAudioOutput>
#include <QMediaPlayer>

namespace qdx {

MediaSoundSink::MediaSoundSink() = default;

MediaSoundSink::~MediaSoundSink()
{
    // The player refers to its output; it goes first.
    player_.reset();
}

void MediaSoundSink::play(const QUrl& url)
{
    // Nothing is created for a refused address.
    if (!isLoadableWebUrl(url)) {
        qWarning("refused to play a sound from a non-web address");
        return;
    }
    if (!player_) {
        output_ = std::make_unique<QAudioOutput>();
        player_ = std::make_unique<QMediaPlayer>();
        player_->setAudioOutput(output_.get());
    }
    // Stopping first cuts off any sound still playing, so the new address replaces it.
    player_->stop();
    player_->setSource(url);
    player_->play();
}

void MediaSoundSink::stop()
{
    if (!player_)
        return;
    player_->stop();
    player_->setSource(QUrl());
}

void MediaSoundSink::beep() { QApplication::beep(); }

} // namespace qdx
