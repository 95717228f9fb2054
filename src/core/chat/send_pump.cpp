/*
 * Moves a SendPump one poll forward: a pending wait is counted down first, then the block under
 * way continues, then the queue's next block is copied and sent; an empty block closes the sink
 * instead.
 */
#include "core/chat/send_pump.h"

#include <algorithm>

namespace qdx::chat {

void SendPump::reset()
{
    queue_.clear();
    block_.clear();
    cursor_ = 0;
    sending_ = false;
    wait_ = 0;
    level_ = 0;
}

bool SendPump::step(ByteSink& sink)
{
    if (wait_ > 0) {
        --wait_;
        return true;
    }
    if (sending_)
        return sendCurrent(sink);
    if (queue_.count() == 0) {
        cursor_ = 0;
        return false;
    }
    block_ = queue_.head();
    cursor_ = 0;
    if (block_.isEmpty()) {
        // The close request: whatever was queued behind it is dropped.
        queue_.clear();
        sink.closeGracefully();
        return true;
    }
    sending_ = true;
    return sendCurrent(sink);
}

bool SendPump::sendCurrent(ByteSink& sink)
{
    const qsizetype remaining = block_.size() - cursor_;
    const qsizetype sent = sink.sendBytes(block_.constData() + cursor_, remaining);
    if (sent < 0) {
        // The block and cursor stay as they are, so the same bytes are retried after level polls.
        level_ = std::min(level_ + 1, kMaxLevel);
        wait_ = level_;
        return false;
    }
    totalSent_ += sent;
    cursor_ += sent;
    if (sent < remaining) {
        level_ = std::min(level_ + (sent == 0 ? 2 : 1), kMaxLevel);
    } else {
        // Level never drops below 1 once raised; only reset() returns it to 0.
        if (level_ > 1)
            --level_;
        queue_.dropHead();
        block_.clear();
        cursor_ = 0;
        sending_ = false;
    }
    wait_ = level_;
    return true;
}

} // namespace qdx::chat
