#pragma once
// The chat's TCP connection on a QTcpSocket, owned by the thread that polls
// the client. A host name is looked up in the background and its addresses
// are used in turn; a connect that has not finished in kConnectTimeoutMs is
// abandoned. Sends refuse (count as would-block) while more than
// kMaxUnsentBytes wait in the socket, so the send pump's back-off sees a
// peer that stopped reading.
#include "core/chat/chat_address.h"
#include "core/chat/chat_connection.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;
class QHostInfo;

namespace qdx::chat {

class SocketChatConnection : public QObject, public ChatConnection {
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr qint64 kMaxUnsentBytes = 64 * 1024;

    explicit SocketChatConnection(QObject* parent = nullptr);
    ~SocketChatConnection() override;

    bool open(const QString& address) override;
    bool isClosed() const override;
    bool isBusy() const override { return busy_; }
    qsizetype readBytes(char* buffer, qsizetype capacity) override;
    qsizetype sendBytes(const char* data, qsizetype length) override;
    void close(bool graceful) override;

Q_SIGNALS:
    // Bytes arrived or the state changed: a good moment to poll.
    void activity();

private:
    void onLookedUp(const QHostInfo& info);
    void connectTo(uint32_t ipv4, uint16_t port);
    void fail();

    QPointer<QTcpSocket> socket_;
    QTimer connectTimer_;
    ChatAddress pending_;
    int lookupId_ = -1;
    bool busy_ = false;
};

} // namespace qdx::chat
