/*
 * Writes one connection's reply frames, scrambled with the configured key and optionally prefixed
 * by one to four stray bytes. Without splitting, each frame goes to the socket in one write. With
 * splitting, the scrambled bytes join queue_, and the single-shot pace_ timer drains it one byte
 * per tick through writeNextByte. closeWhenFlushed marks the writer as closing, so new frames are
 * dropped, and disconnects once queue_ is empty.
 */
#include "reply_writer.h"

#include "core/codec/byte_scrambler.h"
#include "core/link/reply_frame.h"

namespace qdx {

namespace {

void scramble(QByteArray& bytes, LinkScrambleKey key)
{
    scrambleDown(std::as_writable_bytes(std::span(bytes.data(), static_cast<size_t>(bytes.size()))), key);
}

} // namespace

ReplyWriter::ReplyWriter(QTcpSocket* socket, WriterOptions options, quint32 seed, QObject* parent)
    : QObject(parent), socket_(socket), options_(options), random_(seed)
{
    // A short gap through the event loop between single-byte writes, so the
    // peer sees them as separate reads.
    pace_.setSingleShot(true);
    pace_.setInterval(1);
    connect(&pace_, &QTimer::timeout, this, &ReplyWriter::writeNextByte);
}

bool ReplyWriter::connected() const
{
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void ReplyWriter::sendFrame(const QByteArray& frame)
{
    if (!connected() || closing_)
        return;
    QByteArray wire;
    if (options_.garbageBeforeFrames) {
        // Bytes that unscramble to anything but the sync byte, so the peer
        // must skip them.
        const int count = 1 + static_cast<int>(random_.bounded(4u));
        for (int i = 0; i < count; ++i) {
            char b = kReplySync;
            while (static_cast<uint8_t>(b) == kReplySync)
                b = static_cast<char>(random_.bounded(256u));
            wire.append(b);
        }
    }
    wire.append(frame);
    // The stray bytes and the frame are scrambled together as one buffer.
    scramble(wire, options_.key);
    if (!options_.splitFrames) {
        socket_->write(wire);
        return;
    }
    queue_.append(wire);
    if (!pace_.isActive())
        pace_.start();
}

void ReplyWriter::writeNextByte()
{
    // A lost connection discards whatever is still queued.
    if (!connected()) {
        queue_.clear();
        return;
    }
    if (queue_.isEmpty())
        return;
    socket_->write(queue_.first(1));
    socket_->flush();
    queue_.remove(0, 1);
    // The timer is restarted only while bytes remain, so an idle writer has no ticks; the last
    // byte of a closing writer triggers the disconnect.
    if (!queue_.isEmpty())
        pace_.start();
    else if (closing_)
        socket_->disconnectFromHost();
}

void ReplyWriter::closeWhenFlushed()
{
    closing_ = true;
    // With bytes still queued, the disconnect waits for writeNextByte to write the last one.
    if (connected() && queue_.isEmpty())
        socket_->disconnectFromHost();
}

qint64 ReplyWriter::pendingBytes() const
{
    return queue_.size() + (socket_ ? socket_->bytesToWrite() : 0);
}

} // namespace qdx
