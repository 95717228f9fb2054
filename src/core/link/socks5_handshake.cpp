/*
 * Runs a SOCKS5 client handshake as a state machine. The constructor prebuilds the connect and
 * user/password requests, start gives the greeting, and feed buffers the proxy's bytes while
 * awaiting_ moves from Method, through Auth when user/password is chosen, to ConnectReply. Each
 * step can queue the next request in step.toSend, so one feed call may handle several replies.
 * fail sets Nothing so that later passes through the loop return at once. Bytes after the connect
 * reply are handed back as leftover.
 */
#include "core/link/socks5_handshake.h"

namespace qdx {

namespace {

constexpr char kVersion = 0x05;
constexpr quint8 kNoAuthentication = 0x00;
constexpr quint8 kUserPassword = 0x02;
constexpr quint8 kNoAcceptableMethod = 0xFF;
constexpr quint8 kAddressIPv4 = 0x01;
constexpr quint8 kAddressName = 0x03;
constexpr quint8 kAddressIPv6 = 0x04;

QString hexCode(quint8 code) { return QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0')); }

} // namespace

Socks5Handshake::Socks5Handshake(const std::variant<HostName, Address>& target, quint16 port,
                                 const QByteArray& user, const QByteArray& password)
{
    connectRequest_.append(kVersion);
    connectRequest_.append(char(0x01));   // CONNECT
    connectRequest_.append(char(0x00));   // reserved
    if (const auto* name = std::get_if<HostName>(&target)) {
        connectRequest_.append(char(kAddressName));
        // A one-byte length precedes the name bytes, and the proxy resolves the name.
        connectRequest_.append(char(name->size()));
        connectRequest_.append(*name);
    } else {
        connectRequest_.append(char(kAddressIPv4));
        for (const quint8 part : std::get<Address>(target))
            connectRequest_.append(char(part));
    }
    // The port goes high byte first, so 1080 is sent as 0x04 0x38.
    connectRequest_.append(char(port >> 8));
    connectRequest_.append(char(port & 0xFF));

    // Each field of the user/password sub-negotiation is prefixed by its one-byte length.
    authRequest_.append(char(0x01));      // sub-negotiation version
    authRequest_.append(char(user.size()));
    authRequest_.append(user);
    authRequest_.append(char(password.size()));
    authRequest_.append(password);
}

QByteArray Socks5Handshake::start()
{
    // Four bytes: the version, a method count of two, then the two method codes that the Method
    // state accepts.
    return QByteArray("\x05\x02\x00\x02", 4);
}

ProxyHandshake::Step Socks5Handshake::fail(Step& step, const QString& reason)
{
    status_ = Status::Failed;
    // With Nothing awaited and the buffer cleared, any later pass through the loop returns an
    // empty step.
    awaiting_ = Awaiting::Nothing;
    reason_ = reason;
    buffer_.clear();
    step.status = Status::Failed;
    step.toSend.clear();
    step.reason = reason;
    return step;
}

qsizetype Socks5Handshake::connectReplyLength() const
{
    // VER REP RSV ATYP, the bound address, the bound port (2 bytes).
    if (buffer_.size() < 4)
        return 0;
    // The address type decides the length; for example, an 11-byte name gives 4 + 1 + 11 + 2 = 18
    // bytes.
    switch (quint8(buffer_[3])) {
    case kAddressIPv4:
        return 4 + 4 + 2;
    case kAddressIPv6:
        return 4 + 16 + 2;
    case kAddressName:
        // For a name, the length byte at index 4 must arrive before the total is known.
        return buffer_.size() < 5 ? 0 : 4 + 1 + quint8(buffer_[4]) + 2;
    default:
        return -1;
    }
}

ProxyHandshake::Step Socks5Handshake::feed(QByteArrayView bytes)
{
    Step step;
    if (answerAfterEnd(bytes, step))
        return step;

    // Everything is buffered and taken one message at a time, so a reply may
    // arrive in any number of pieces; what is left here between calls is at
    // most one incomplete message (no more than 262 bytes).
    buffer_.append(bytes);
    for (;;) {
        switch (awaiting_) {
        case Awaiting::Method: {
            if (buffer_.size() < 2)
                return step;
            const quint8 version = quint8(buffer_[0]);
            const quint8 method = quint8(buffer_[1]);
            // The two bytes are removed before the checks, so the next message starts at index 0.
            buffer_.remove(0, 2);
            if (version != quint8(kVersion))
                return fail(step, QStringLiteral("the proxy does not speak SOCKS5"));
            if (method == kNoAuthentication) {
                // The loop goes on after this, so a connect reply already in buffer_ is parsed in
                // the same call.
                step.toSend.append(connectRequest_);
                awaiting_ = Awaiting::ConnectReply;
            } else if (method == kUserPassword) {
                step.toSend.append(authRequest_);
                awaiting_ = Awaiting::Auth;
            } else if (method == kNoAcceptableMethod) {
                return fail(step, QStringLiteral("SOCKS5 proxy accepts none of the offered methods"));
            } else {
                return fail(step, QStringLiteral("SOCKS5 proxy chose method %1, which was not offered")
                                      .arg(hexCode(method)));
            }
            break;
        }
        case Awaiting::Auth: {
            if (buffer_.size() < 2)
                return step;
            // The first byte is the sub-negotiation version; some proxies put
            // 0x05 there instead of 0x01, so only the status decides.
            const quint8 result = quint8(buffer_[1]);
            buffer_.remove(0, 2);
            if (result != 0x00)
                return fail(step, QStringLiteral("SOCKS5 proxy refused the user name or password"));
            step.toSend.append(connectRequest_);
            awaiting_ = Awaiting::ConnectReply;
            break;
        }
        case Awaiting::ConnectReply: {
            // Version and result are checked as soon as they arrive, so a refusal is reported
            // without waiting for the bound address bytes.
            if (buffer_.size() >= 1 && buffer_[0] != kVersion)
                return fail(step, QStringLiteral("the proxy does not speak SOCKS5"));
            if (buffer_.size() >= 2 && buffer_[1] != 0x00)
                return fail(step, QStringLiteral("SOCKS5 proxy refused the connection (code %1)")
                                      .arg(hexCode(quint8(buffer_[1]))));
            const qsizetype length = connectReplyLength();
            if (length < 0)
                return fail(step, QStringLiteral("SOCKS5 proxy sent an unknown address type"));
            // A length of 0 means the type byte or the name's length byte is still missing.
            if (length == 0 || buffer_.size() < length)
                return step;
            status_ = step.status = Status::Established;
            awaiting_ = Awaiting::Nothing;
            // Anything after the reply belongs to the connection through the proxy.
            step.leftover = buffer_.sliced(length);
            buffer_.clear();
            return step;
        }
        case Awaiting::Nothing:
            return step;
        }
    }
}

} // namespace qdx
