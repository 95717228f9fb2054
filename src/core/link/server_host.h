#pragma once
// Whether a text from the server can name a host to connect to: a dotted IPv4
// address or a DNS host name. Anything else (spaces, control characters, a
// scheme, a port, a path) is refused before it reaches a socket or a proxy
// header.
#include "core/link/host_rotation.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace qdx {

// Four decimal parts 0-255, as "192.168.0.1".
bool isDottedIpv4(QStringView text);

// A dotted IPv4 address, or labels of letters, digits and '-' (1-63
// characters, not starting or ending with '-') joined by '.', at most 253
// characters. A name made only of numeric labels must be a valid address.
bool isServerHost(QStringView text);

// "host" or "host:port" with a port of 1 to 65535; defaultPort when none is
// named. Nothing when the host fails isServerHost or the port is malformed.
std::optional<HostAndPort> hostAndPort(QStringView text, quint16 defaultPort);

} // namespace qdx
