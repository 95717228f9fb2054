/*
 * Builds the SOCKS4 CONNECT request once, at construction, and collects the proxy's 8-byte reply
 * in reply_ across any number of feed calls. The result code is judged as soon as its byte
 * arrives, and bytes past the reply go back to the caller as leftover.
 */
#include "core/link/socks4_handshake.h"

#include <algorithm>

namespace qdx {

Socks4Handshake::Socks4Handshake(const std::array<quint8, 4>& address, quint16 port)
{
    request_.reserve(9);
    request_.append(char(0x04));   // version
    request_.append(char(0x01));   // CONNECT
    // The port goes high byte first, so 1080 is sent as 0x04 0x38.
    request_.append(char(port >> 8));
    request_.append(char(port & 0xFF));
    for (const quint8 part : address)
        request_.append(char(part));
    request_.append(char(0x00));   // empty user id, terminated
}

ProxyHandshake::Step Socks4Handshake::feed(QByteArrayView bytes)
{
    Step step;
    // When answerAfterEnd returns true, its step is returned as it stands and nothing is parsed.
    if (answerAfterEnd(bytes, step))
        return step;

    // take never exceeds what the reply still lacks, so any bytes after the eighth stay in bytes
    // for the leftover.
    const qsizetype take = std::min(kReplyLength - reply_.size(), bytes.size());
    reply_.append(bytes.first(take));
    // The result code decides; a reply of the right length alone is not a grant.
    if (reply_.size() >= 2 && quint8(reply_[1]) != kGranted) {
        status_ = step.status = Status::Failed;
        reason_ = step.reason = QStringLiteral("SOCKS4 proxy refused the connection (code 0x%1)")
                                    .arg(quint8(reply_[1]), 2, 16, QLatin1Char('0'));
        return step;
    }
    if (reply_.size() < kReplyLength)
        return step;
    status_ = step.status = Status::Established;
    step.leftover = bytes.sliced(take).toByteArray();
    return step;
}

} // namespace qdx
