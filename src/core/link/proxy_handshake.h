#pragma once
// The client side of a proxy tunnel as a state machine over bytes: start()
// gives what to send once the TCP connection to the proxy is up, feed() takes
// whatever the proxy sent, in pieces of any size, and says what to send next
// and whether the tunnel is up. Bytes that arrive after the proxy's answer
// already belong to the tunnelled stream and come back as leftover.
#include "core/settings/proxy_settings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace qdx {

class ProxyHandshake {
public:
    enum class Status { InProgress, Established, Failed };

    struct Step {
        Status status = Status::InProgress;
        QByteArray toSend;
        QByteArray leftover;   // only with Established
        QString reason;        // only with Failed; never holds credentials
    };

    virtual ~ProxyHandshake() = default;

    virtual QByteArray start() = 0;
    // After Established every further byte is passed through as leftover;
    // after Failed nothing changes any more.
    virtual Step feed(QByteArrayView bytes) = 0;

protected:
    // Answers a feed once the handshake has ended: later bytes belong to the
    // tunnel, or are ignored after a failure. False while it is in progress.
    bool answerAfterEnd(QByteArrayView bytes, Step& step) const
    {
        step.status = status_;
        if (status_ == Status::Established)
            step.leftover = bytes.toByteArray();
        else if (status_ == Status::Failed)
            step.reason = reason_;
        return status_ != Status::InProgress;
    }

    Status status_ = Status::InProgress;
    QString reason_;
};

// Nothing, and the reason in *error, when no request can be built for the
// target: SOCKS4 or a known address needs a dotted IPv4 address; a host name
// may hold only letters, digits, '-' and '.'; SOCKS5 names, users and
// passwords fit in 255 bytes; no control character anywhere (it would end an
// HTTP header line early); a port of 1 to 65535. Credentials go out as UTF-8,
// in the clear on the wire (RFC 1929 and HTTP Basic offer nothing else).
std::unique_ptr<ProxyHandshake> makeProxyHandshake(const ProxySettings& settings,
                                                   const ProxyTarget& target,
                                                   unsigned proxyModeCounter,
                                                   QString* error);

// HTTP proxies alternate between two tunnels: an odd counter sends every frame
// as the body of its own POST request, an even one opens a CONNECT tunnel.
inline bool isPostTunnel(unsigned proxyModeCounter) { return proxyModeCounter % 2 == 1; }

// After a disconnect (HTTP proxy only): the counter moves on when the attempt
// counter, already incremented, is even, so the tunnel kind changes every
// second attempt.
unsigned nextProxyModeCounter(unsigned counter, unsigned attemptCounterAfterIncrement);

// The header that precedes every frame written through a POST tunnel: the
// handshake's POST header with its last three characters (the empty line's
// CR LF and the trailing space) replaced by the frame's Content-Length line
// and an empty line.
QByteArray postFrameHeader(const QByteArray& postHeader, int frameLength);

} // namespace qdx
