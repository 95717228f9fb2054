#pragma once
// What the login dialog says about the proxy, and where the tunnel must lead.
#include <QString>
#include <QtGlobal>

namespace qdx {

// The numbers are the stored ProxyMode values.
enum class ProxyKind { Socks4 = 0, Socks5 = 1, Http = 2 };

struct ProxySettings {
    bool use = false;
    ProxyKind kind = ProxyKind::Socks4;
    QString address;        // the proxy itself
    quint16 port = 0;
    QString user;           // not used by SOCKS4
    QString password;
};

// The data server as the proxy must reach it.
struct ProxyTarget {
    QString host;           // host name, or dotted IPv4 when addressKnown
    quint16 port = 0;
    bool addressKnown = false;
};

} // namespace qdx
