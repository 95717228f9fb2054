#include "core/link/proxy_handshake.h"

#include "core/codec/base64.h"
#include "core/link/http_tunnel_handshake.h"
#include "core/link/socks4_handshake.h"
#include "core/link/socks5_handshake.h"

#include <QStringList>

#include <array>
#include <optional>

namespace qdx {

namespace {

constexpr qsizetype kMaxSocks5Field = 255;
constexpr qsizetype kMaxHostName = 255;

// Exactly four decimal parts of one to three digits, each 0 to 255.
std::optional<std::array<quint8, 4>> dottedIPv4(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<quint8, 4> address{};
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        int value = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            value = value * 10 + (c.unicode() - '0');
        }
        if (value > 255)
            return std::nullopt;
        address[i] = quint8(value);
    }
    return address;
}

// Letters, digits, '-' and '.': nothing that could end a header line or a
// request, nothing outside ASCII.
bool isHostName(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxHostName)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '-' || u == '.';
        if (!ok)
            return false;
    }
    return true;
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)   // C0, DEL and C1
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<ProxyHandshake> makeProxyHandshake(const ProxySettings& settings,
                                                   const ProxyTarget& target,
                                                   unsigned proxyModeCounter, QString* error)
{
    const auto refuse = [error](const QString& why) -> std::unique_ptr<ProxyHandshake> {
        if (error)
            *error = why;
        return nullptr;
    };

    if (!settings.use)
        return refuse(QStringLiteral("no proxy is in use"));
    if (settings.kind != ProxyKind::Socks4 && settings.kind != ProxyKind::Socks5
        && settings.kind != ProxyKind::Http)
        return refuse(QStringLiteral("unknown proxy kind"));
    if (target.port == 0)
        return refuse(QStringLiteral("the server port must be 1 to 65535"));

    // SOCKS4 carries only an IPv4 address; a known address is always sent as one.
    std::optional<std::array<quint8, 4>> address;
    if (settings.kind == ProxyKind::Socks4 || target.addressKnown) {
        address = dottedIPv4(target.host);
        if (!address)
            return refuse(QStringLiteral("the server address is not a dotted IPv4 address"));
    } else if (!isHostName(target.host)) {
        return refuse(QStringLiteral("the server name holds characters a host name cannot hold"));
    }

    if (settings.kind == ProxyKind::Socks4)
        return std::make_unique<Socks4Handshake>(*address, target.port);

    // Both forms below would carry the credentials intact (length-prefixed or
    // Base64), but a control character in them is never a real user name or
    // password: refuse it rather than send it.
    if (hasControlCharacter(settings.user) || hasControlCharacter(settings.password))
        return refuse(QStringLiteral("the proxy user or password holds a control character"));
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();

    if (settings.kind == ProxyKind::Socks5) {
        if (user.size() > kMaxSocks5Field || password.size() > kMaxSocks5Field)
            return refuse(QStringLiteral("the proxy user and password may have at most 255 bytes each"));
        std::variant<Socks5Handshake::HostName, Socks5Handshake::Address> socksTarget;
        if (address)
            socksTarget = *address;
        else
            socksTarget = target.host.toLatin1();
        return std::make_unique<Socks5Handshake>(socksTarget, target.port, user, password);
    }

    const bool post = isPostTunnel(proxyModeCounter);
    QByteArray targetText = target.host.toLatin1();
    if (!(post && target.port == 80))
        targetText += ':' + QByteArray::number(target.port);
    // No line breaks: a CR LF inside the value would end the header line.
    const QByteArray credentials = user.isEmpty() && password.isEmpty()
        ? QByteArray()
        : CBase64Utils::EncodeOneLine(user + ':' + password);
    return std::make_unique<HttpTunnelHandshake>(targetText, credentials, post);
}

unsigned nextProxyModeCounter(unsigned counter, unsigned attemptCounterAfterIncrement)
{
    return attemptCounterAfterIncrement % 2 == 0 ? counter + 1 : counter;
}

} // namespace qdx
