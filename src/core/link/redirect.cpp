/*
 * Checks a redirect payload step by step. It cuts the text at a zero byte, bounds its length and
 * splits it at the first colon. Then it validates the host with isServerHost and reads the port
 * digit by digit.
 */
#include "core/link/redirect.h"

#include "core/link/server_host.h"

namespace qdx {

std::optional<HostAndPort> parseRedirect(QByteArrayView payload)
{
    // The server may send the text zero-terminated.
    const qsizetype end = payload.indexOf('\0');
    if (end >= 0)
        payload = payload.first(end);
    if (payload.isEmpty() || payload.size() > kMaxRedirectText)
        return std::nullopt;

    const qsizetype colon = payload.indexOf(':');
    if (colon < 0)
        return std::nullopt;
    const QString host = QString::fromLatin1(payload.first(colon));
    const QByteArrayView portText = payload.sliced(colon + 1);
    // A port of at most five digits stays below 100000, so the unsigned sum cannot overflow before
    // the range check. For example, "99999" passes the loop and is refused at 65535.
    if (!isServerHost(host) || portText.isEmpty() || portText.size() > 5)
        return std::nullopt;

    unsigned port = 0;
    for (const char ch : portText) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        port = port * 10 + static_cast<unsigned>(ch - '0');
    }
    if (port == 0 || port > 65535)
        return std::nullopt;
    return HostAndPort{host, static_cast<quint16>(port)};
}

} // namespace qdx
