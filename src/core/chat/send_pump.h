#pragma once
// SendPump: drains a block queue into a connection, one step per poll, with a
// linear back-off. `level` is the number of polls skipped between attempts:
// it grows by one per failed send (and per short send), up to kMaxLevel, and
// falls by one per completed block, so a blocked peer is retried ever more
// slowly and a healthy one recovers.
#include "core/chat/block_queue.h"

#include <cstdint>

namespace qdx::chat {

// What the pump writes to: the connection.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Bytes accepted, 0 when none fit now, -1 on failure or no connection.
    virtual qsizetype sendBytes(const char* data, qsizetype length) = 0;
    virtual void closeGracefully() = 0;
};

class SendPump {
public:
    static constexpr int kMaxLevel = 60;

    W_StringFIFO_List& queue() { return queue_; }

    // One step: true when it did something (skipped a poll, sent or closed).
    bool step(ByteSink& sink);
    void reset();

    int level() const { return level_; }
    int wait() const { return wait_; }
    qsizetype remaining() const { return block_.size() - cursor_; }
    qint64 totalSent() const { return totalSent_; }

private:
    bool sendCurrent(ByteSink& sink);

    W_StringFIFO_List queue_;
    QByteArray block_;      // the block being sent, a copy of the queue's head
    qsizetype cursor_ = 0;  // next byte of block_ to send
    bool sending_ = false;
    int wait_ = 0;
    int level_ = 0;
    qint64 totalSent_ = 0;
};

} // namespace qdx::chat
