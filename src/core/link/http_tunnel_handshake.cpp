#include "core/link/http_tunnel_handshake.h"

#include <algorithm>

namespace qdx {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

HttpTunnelHandshake::HttpTunnelHandshake(const QByteArray& target, const QByteArray& credentials,
                                         bool post)
{
    const QByteArray authorization = credentials.isEmpty()
        ? QByteArray()
        : "Proxy-Authorization: Basic " + credentials + "\r\n";
    if (post) {
        // Kept byte for byte, the space after the empty line included: the
        // server end of the POST tunnel receives exactly this header.
        // postFrameHeader() replaces the last three characters.
        header_ = "POST http://" + target + " HTTP/1.1\r\n"
                  "User-Agent: QDX/2.2\r\n"
                  "Accept: */*\r\n"
                  "Proxy-Connection: Keep-Alive\r\n"
                  "Connection: Keep-Alive\r\n"
                  "Pragma: no-cache\r\n"
                  + authorization + "\r\n ";
    } else {
        header_ = "CONNECT " + target + " HTTP/1.1\r\n"
                  "User-Agent: VAD/1.21\r\n"
                  + authorization + "\r\n";
    }
}

int HttpTunnelHandshake::statusCode(QByteArrayView line)
{
    // "HTTP/1.x" SP three digits, then a space and a reason or nothing.
    static constexpr QByteArrayView kPrefix("HTTP/1.");
    if (line.size() < 12 || !line.startsWith(kPrefix) || !isDigit(line[7]) || line[8] != ' ')
        return -1;
    if (!isDigit(line[9]) || !isDigit(line[10]) || !isDigit(line[11]))
        return -1;
    if (line.size() > 12 && line[12] != ' ')
        return -1;
    return (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
}

ProxyHandshake::Step HttpTunnelHandshake::fail(Step& step, const QString& reason)
{
    status_ = step.status = Status::Failed;
    reason_ = step.reason = reason;
    response_.clear();
    return step;
}

ProxyHandshake::Step HttpTunnelHandshake::feed(QByteArrayView bytes)
{
    Step step;
    if (answerAfterEnd(bytes, step))
        return step;

    // A line end may straddle two pieces: look back into what was buffered,
    // but never search the whole buffer again (one byte at a time stays linear).
    const qsizetype before = response_.size();
    response_.append(bytes);

    if (!statusChecked_) {
        const qsizetype lineEnd = response_.indexOf("\r\n", std::max<qsizetype>(0, before - 1));
        if (lineEnd >= 0) {
            statusChecked_ = true;
            const int code = statusCode(QByteArrayView(response_).first(lineEnd));
            if (code < 0)
                return fail(step, QStringLiteral("the proxy's answer is not an HTTP response"));
            // Only the status decides: "200" elsewhere in the header means nothing.
            if (code < 200 || code > 299)
                return fail(step, QStringLiteral("HTTP proxy refused the tunnel (status %1)").arg(code));
        }
    }

    const qsizetype headerEnd = response_.indexOf("\r\n\r\n", std::max<qsizetype>(0, before - 3));
    if (headerEnd < 0 ? response_.size() > kMaxResponseHeader : headerEnd + 4 > kMaxResponseHeader)
        return fail(step, QStringLiteral("HTTP proxy's answer is too long"));
    if (headerEnd < 0)
        return step;
    status_ = step.status = Status::Established;
    step.leftover = response_.sliced(headerEnd + 4);
    response_.clear();
    return step;
}

QByteArray postFrameHeader(const QByteArray& postHeader, int frameLength)
{
    return postHeader.left(std::max<qsizetype>(0, postHeader.size() - 3))
        + "Content-Length: " + QByteArray::number(frameLength) + "\r\n\r\n";
}

} // namespace qdx
