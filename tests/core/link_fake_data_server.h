#pragma once
// A data server for link tests, in process on loopback: it records the
// requests of each connection and sends what a test asks for.
#include "core/codec/byte_scrambler.h"
#include "core/config/clock.h"
#include "core/link/reply_frame.h"
#include "core/link/reply_payload.h"
#include "core/link/request_reader.h"
#include "core/text/code_page.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace qdx::test {

inline std::span<std::byte> bytesOf(QByteArray& data)
{
    return std::as_writable_bytes(std::span(data.data(), static_cast<size_t>(data.size())));
}

// A loopback TCP port that is bound but does not listen: connections to it
// are refused, and nothing else can take the port while this object holds
// it. listen() turns it into a listening socket for a QTcpServer.
class ReservedPort {
public:
    ReservedPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~ReservedPort()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;

    quint16 port() const { return port_; }

    // Hands the socket, now listening, to `server`, which owns it from then on.
    bool listen(QTcpServer& server)
    {
        if (fd_ < 0 || port_ == 0 || ::listen(fd_, 16) != 0 || !server.setSocketDescriptor(fd_))
            return false;
        fd_ = -1;
        return true;
    }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

// Accepts connections, records the requests of each, and sends what the test
// asks for.
class FakeServer : public QObject {
public:
    enum class Start { Listening, Refusing };

    // Refusing: the port is taken but connections to it are refused until
    // listen() is called, so a test can refuse and then accept on one port
    // that nobody else can take in between.
    explicit FakeServer(Start start = Start::Listening)
    {
        if (start == Start::Listening) {
            server.listen(QHostAddress::LocalHost, 0);
            port_ = server.serverPort();
        } else {
            reserved_ = std::make_unique<ReservedPort>();
            port_ = reserved_->port();
        }
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                current = socket;
                readers.emplace_back();
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    QByteArray data = socket->readAll();
                    unscrambleUp(bytesOf(data), kDemoScrambleKeys.link);
                    std::vector<Request> got;
                    readers.back().feed(data, got);
                    for (const Request& r : got) {
                        requests.push_back(r);
                        if (r.command == 24 && onLogin)
                            onLogin(*socket);
                        if (r.command == 29 && onKeepAlive)
                            onKeepAlive(*socket);
                    }
                });
            }
        });
    }

    quint16 port() const { return port_; }

    // Starts accepting on the reserved port.
    bool listen() { return reserved_ && reserved_->listen(server); }

    static QByteArray wire(uint8_t type, const QByteArray& payload,
                           PayloadCompression compression = PayloadCompression::Lzo)
    {
        QByteArray frame = encodeReplyFrame(type, *compressReplyPayload(type, payload, compression));
        scrambleDown(bytesOf(frame), kDemoScrambleKeys.link);
        return frame;
    }

    static QByteArray acceptAnswer()
    {
        return encodeCodePage(QString::fromUtf8("使用中"), CodePage::Gb2312) + ";0,watch;";
    }

    int countOf(uint8_t command) const
    {
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [command](const Request& r) { return r.command == command; }));
    }

    QTcpServer server;
    QTcpSocket* current = nullptr;
    int connections = 0;
    std::vector<RequestReader> readers;
    std::vector<Request> requests;
    std::function<void(QTcpSocket&)> onLogin;
    std::function<void(QTcpSocket&)> onKeepAlive;

private:
    std::unique_ptr<ReservedPort> reserved_;
    quint16 port_ = 0;
};

} // namespace qdx::test
