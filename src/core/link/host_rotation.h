#pragma once
// Which data server an attempt goes to. The attempt counter walks a family of
// host names on the two operator domains and the two server ports, so that
// successive failures try another domain, another port and another numbered
// host; a fixed address from the command line only alternates the port.
#include "core/config/app_config.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qdx {

inline constexpr quint16 kServerPortHttp = 80;
inline constexpr quint16 kServerPortData = 18543;

struct HostAndPort {
    QString host;
    quint16 port = 0;

    QString text() const;   // "host:port"
    friend bool operator==(const HostAndPort&, const HostAndPort&) = default;
};

// The rotation target of attempt n. domains holds the first and second
// operator domain.
HostAndPort rotationHost(unsigned n, Region region, const BrandVariant& variant,
                         const QStringList& domains);

// The target of attempt n with an address given on the command line: port 80
// on odd attempts and 18543 on even ones, unless the address carries its own.
HostAndPort fixedServerTarget(const FixedServer& server, unsigned n);

// The first attempt counter from the stored ServerCount (1 when none is stored).
unsigned initialAttemptCounter(int serverCount);

} // namespace qdx
