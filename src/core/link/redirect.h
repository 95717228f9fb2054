#pragma once
// The server's redirect (reply type 255): "address:port" as plain text. The
// terminal closes the connection and connects to that address next.
#include "core/link/host_rotation.h"

#include <QByteArrayView>
#include <optional>

namespace qdx {

// The longest redirect text kept; a longer one is refused.
inline constexpr qsizetype kMaxRedirectText = 127;

// Nothing unless the text is a host name or dotted IPv4 address, a colon and a
// port 1-65535, at most 127 characters. A text that ends at a zero byte is
// read up to it.
std::optional<HostAndPort> parseRedirect(QByteArrayView payload);

} // namespace qdx
