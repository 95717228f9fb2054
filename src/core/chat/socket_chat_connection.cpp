/*
 * Runs the chat's TCP link on a QTcpSocket: open() parses the address, starts the connect timer,
 * and either connects at once to a dotted IPv4 address or starts a host lookup whose IPv4 results
 * go through a process-wide rotation. From open until the socket connects, fails or is closed,
 * busy_ is set and reads and sends return -1. fail() and close() share their teardown, but only
 * close() detaches the socket's signals first, so closing emits no activity.
 */
#include "core/chat/socket_chat_connection.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>

namespace qdx::chat {

namespace {

// One rotation for the whole process, counted per name.
NameRotation& sharedRotation()
{
    // A function-local static, so every connection object in the process shares one rotation.
    static NameRotation rotation;
    return rotation;
}

} // namespace

SocketChatConnection::SocketChatConnection(QObject* parent) : QObject(parent)
{
    connectTimer_.setSingleShot(true);
    connectTimer_.setInterval(kConnectTimeoutMs);
    connect(&connectTimer_, &QTimer::timeout, this, [this] {
        // Only a connect still under way is failed by the timeout.
        if (busy_)
            fail();
    });
}

SocketChatConnection::~SocketChatConnection() { close(true); }

bool SocketChatConnection::open(const QString& address)
{
    if (busy_)
        return false;
    // Any previous socket is aborted here; a call while already connecting was refused above.
    close(false);
    const auto parsed = parseChatAddress(address);
    if (!parsed)
        return false;
    pending_ = *parsed;
    busy_ = true;
    connectTimer_.start();
    QHostAddress dotted;
    if (dotted.setAddress(pending_.host) && dotted.protocol() == QHostAddress::IPv4Protocol) {
        connectTo(dotted.toIPv4Address(), pending_.port);
        return true;
    }
    lookupId_ = QHostInfo::lookupHost(pending_.host, this, &SocketChatConnection::onLookedUp);
    return true;
}

void SocketChatConnection::onLookedUp(const QHostInfo& info)
{
    // Results of an older or aborted lookup carry another id and are ignored.
    if (!busy_ || info.lookupId() != lookupId_)
        return;
    lookupId_ = -1;
    std::vector<uint32_t> addresses;
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QHostAddress::IPv4Protocol)
            addresses.push_back(a.toIPv4Address());
    const auto chosen = sharedRotation().pick(pending_.host, addresses);
    if (!chosen) {
        fail();
        return;
    }
    connectTo(*chosen, pending_.port);
}

void SocketChatConnection::connectTo(uint32_t ipv4, uint16_t port)
{
    auto* socket = new QTcpSocket(this);
    socket_ = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        // Signals from a socket that has since been replaced are ignored.
        if (socket != socket_)
            return;
        busy_ = false;
        connectTimer_.stop();
        Q_EMIT activity();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        if (socket == socket_ && busy_)
            fail();
    });
    connect(socket, &QTcpSocket::readyRead, this, &SocketChatConnection::activity);
    connect(socket, &QTcpSocket::disconnected, this, &SocketChatConnection::activity);
    socket->connectToHost(QHostAddress(ipv4), port);
}

void SocketChatConnection::fail()
{
    busy_ = false;
    connectTimer_.stop();
    if (lookupId_ >= 0) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    if (socket_) {
        socket_->abort();
        socket_->deleteLater();
        socket_.clear();
    }
    Q_EMIT activity();
}

bool SocketChatConnection::isClosed() const
{
    return !socket_ || busy_ || socket_->state() != QAbstractSocket::ConnectedState;
}

qsizetype SocketChatConnection::readBytes(char* buffer, qsizetype capacity)
{
    QTcpSocket* socket = socket_.data();
    if (!socket || busy_)
        return -1;
    if (socket->bytesAvailable() <= 0)
        return socket->state() == QAbstractSocket::ConnectedState ? 0 : -1;
    if (capacity <= 0)
        return 0;
    const qint64 got = socket->read(buffer, capacity);
    return got < 0 ? -1 : qsizetype(got);
}

qsizetype SocketChatConnection::sendBytes(const char* data, qsizetype length)
{
    QTcpSocket* socket = socket_.data();
    if (!socket || busy_ || socket->state() != QAbstractSocket::ConnectedState)
        return -1;
    // More than 64 KiB unsent counts as failure, which makes the send pump back off.
    if (socket->bytesToWrite() > kMaxUnsentBytes)
        return -1;
    const qint64 written = socket->write(data, length);
    return written < 0 ? -1 : qsizetype(written);
}

void SocketChatConnection::close(bool graceful)
{
    busy_ = false;
    connectTimer_.stop();
    if (lookupId_ >= 0) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    if (!socket_)
        return;
    QTcpSocket* socket = socket_;
    socket_.clear();
    // Detached first, so the disconnect or abort below cannot reach the connected lambdas or emit
    // activity.
    socket->disconnect(this);
    if (graceful)
        socket->disconnectFromHost();
    else
        socket->abort();
    socket->deleteLater();
}

} // namespace qdx::chat
