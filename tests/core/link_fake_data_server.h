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

#include <algorithm>
#include <functional>
#include <vector>

namespace qdx::test {

inline std::span<std::byte> bytesOf(QByteArray& data)
{
    return std::as_writable_bytes(std::span(data.data(), static_cast<size_t>(data.size())));
}

// Accepts connections, records the requests of each, and sends what the test
// asks for.
class FakeServer : public QObject {
public:
    FakeServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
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
                    }
                });
            }
        });
    }

    quint16 port() const { return server.serverPort(); }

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
};

} // namespace qdx::test
