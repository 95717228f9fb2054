#pragma once
// The connection under the chat client. Opening may finish later (a name
// lookup and a bounded connect run in the background): isBusy() is true
// until it has, then isClosed() tells whether it worked. Reads and sends
// never block.
#include "core/chat/send_pump.h"

#include <QString>

namespace qdx::chat {

class ChatConnection : public ByteSink {
public:
    // False when the address is refused at once; true when an attempt began.
    virtual bool open(const QString& address) = 0;
    virtual bool isClosed() const = 0;
    virtual bool isBusy() const = 0;
    // Bytes read into buffer (0 when none are waiting), -1 when closed.
    virtual qsizetype readBytes(char* buffer, qsizetype capacity) = 0;
    virtual void close(bool graceful) = 0;
    void closeGracefully() override { close(true); }
};

} // namespace qdx::chat
