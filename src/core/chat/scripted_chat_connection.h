#pragma once
// A chat connection in memory, for tests and fuzzing: opening succeeds at
// once (unless refused), reads take what the test put in toClient, sends
// collect in fromClient.
#include "core/chat/chat_connection.h"

#include <QByteArray>
#include <algorithm>

namespace qdx::chat {

class ScriptedChatConnection : public ChatConnection {
public:
    bool connected = false;
    bool refuse = false;   // open() fails at once
    int opens = 0;
    QByteArray toClient;
    QByteArray fromClient;

    bool open(const QString&) override
    {
        ++opens;
        if (refuse)
            return false;
        connected = true;
        return true;
    }
    bool isClosed() const override { return !connected; }
    bool isBusy() const override { return false; }
    qsizetype readBytes(char* buffer, qsizetype capacity) override
    {
        if (!connected)
            return -1;
        const qsizetype n = std::min(capacity, toClient.size());
        std::copy_n(toClient.constData(), n, buffer);
        toClient.remove(0, n);
        return n;
    }
    qsizetype sendBytes(const char* data, qsizetype length) override
    {
        if (!connected)
            return -1;
        fromClient.append(data, length);
        return length;
    }
    void close(bool) override { connected = false; }
};

} // namespace qdx::chat
