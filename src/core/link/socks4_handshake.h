#pragma once
// SOCKS4 CONNECT with an empty user id. The proxy answers with 8 bytes:
// a version byte, a result code (0x5A granted, 0x5B to 0x5D refused), and a
// port and address the client does not need.
#include "core/link/proxy_handshake.h"

#include <array>

namespace qdx {

class Socks4Handshake final : public ProxyHandshake {
public:
    Socks4Handshake(const std::array<quint8, 4>& address, quint16 port);

    QByteArray start() override { return request_; }
    Step feed(QByteArrayView bytes) override;

    static constexpr qsizetype kReplyLength = 8;
    static constexpr quint8 kGranted = 0x5A;

private:
    QByteArray request_;
    QByteArray reply_;
};

} // namespace qdx
