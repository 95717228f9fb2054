#pragma once
// A tunnel through an HTTP proxy: either a CONNECT request, or a POST
// request whose body is the data stream (each later frame is sent with a POST
// header of its own). Either way the proxy's answer is an HTTP response
// header; the tunnel is up when its status code is 2xx.
#include "core/link/proxy_handshake.h"

namespace qdx {

class HttpTunnelHandshake final : public ProxyHandshake {
public:
    // target: "host" or "host:port", already checked for header-safe
    // characters; credentials: Base64 of "user:password", or empty for none.
    HttpTunnelHandshake(const QByteArray& target, const QByteArray& credentials, bool post);

    QByteArray start() override { return header_; }
    Step feed(QByteArrayView bytes) override;

    // A response header that has not ended by then is not from a proxy.
    static constexpr qsizetype kMaxResponseHeader = 16 * 1024;

    // The status code of "HTTP/1.x NNN reason", or -1 when the line is not one.
    static int statusCode(QByteArrayView statusLine);

private:
    Step fail(Step& step, const QString& reason);

    QByteArray header_;
    QByteArray response_;
    bool statusChecked_ = false;
};

} // namespace qdx
