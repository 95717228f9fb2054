#pragma once
// The outgoing side of one connection: scrambles reply frames onto the
// socket, optionally with stray bytes before each frame or one byte per
// write, and closes the connection once everything queued has gone out.
#include "core/codec/scramble_keys.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

namespace qdx {

struct WriterOptions {
    LinkScrambleKey key;
    bool garbageBeforeFrames = false;
    bool splitFrames = false;
};

class ReplyWriter : public QObject {
    Q_OBJECT
public:
    // seed makes the stray bytes reproducible per connection.
    ReplyWriter(QTcpSocket* socket, WriterOptions options, quint32 seed, QObject* parent = nullptr);

    // An unscrambled frame (see encodeReplyFrame).
    void sendFrame(const QByteArray& frame);

    // Disconnects once the queue is empty and the socket has written it all.
    void closeWhenFlushed();

    // Bytes accepted but not yet handed to the operating system.
    qint64 pendingBytes() const;

private:
    void writeNextByte();
    bool connected() const;

    QPointer<QTcpSocket> socket_;
    WriterOptions options_;
    QRandomGenerator random_;
    QByteArray queue_;      // split mode: scrambled bytes not yet written
    QTimer pace_;
    bool closing_ = false;
};

} // namespace qdx
