#pragma once
// SOCKS5 CONNECT (RFC 1928) with optional user/password authentication
// (RFC 1929). The greeting always offers both "no authentication" and
// "user/password"; the proxy picks one.
#include "core/link/proxy_handshake.h"

#include <array>
#include <variant>

namespace qdx {

class Socks5Handshake final : public ProxyHandshake {
public:
    using HostName = QByteArray;                 // 1 to 255 bytes, resolved by the proxy
    using Address = std::array<quint8, 4>;       // IPv4

    Socks5Handshake(const std::variant<HostName, Address>& target, quint16 port,
                    const QByteArray& user, const QByteArray& password);

    QByteArray start() override;
    Step feed(QByteArrayView bytes) override;

private:
    enum class Awaiting { Method, Auth, ConnectReply, Nothing };

    Step fail(Step& step, const QString& reason);
    // Length of the connect reply in buffer_, 0 while unknown, -1 when malformed.
    qsizetype connectReplyLength() const;

    QByteArray connectRequest_;
    QByteArray authRequest_;
    QByteArray buffer_;
    Awaiting awaiting_ = Awaiting::Method;
};

} // namespace qdx
