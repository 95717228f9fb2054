#include "core/link/host_rotation.h"

namespace qdx {

QString HostAndPort::text() const
{
    return host + QLatin1Char(':') + QString::number(port);
}

namespace {

// Host "<family><k>.<zone>.<domain>", the number left out when it is 0.
QString numberedHost(const QString& family, unsigned k, const char* zone, const QString& domain)
{
    QString host = family;
    if (k != 0)
        host += QString::number(k);
    return host + QLatin1Char('.') + QLatin1String(zone) + QLatin1Char('.') + domain;
}

} // namespace

HostAndPort rotationHost(unsigned n, Region region, const BrandVariant& variant,
                         const QStringList& domains)
{
    // k runs 0, 0, 1, 1, 2, 2, 3, 3, 4, 4 over ten attempts.
    const unsigned k = (n % 10) / 2;
    const QString first = domains.value(0);
    const QString second = domains.value(1);

    if (region == Region::Taiwan) {
        if (n % 2 == 1)
            return {numberedHost(QStringLiteral("open"), k, "t", first), kServerPortHttp};
        return {numberedHost(QStringLiteral("server"), k, "t", second), kServerPortData};
    }

    // China: odd attempts use the first domain, even ones the second; attempts
    // 1 and 2 (mod 4) the data port, 3 and 0 port 80.
    const bool firstFamily = n % 2 == 1;
    const quint16 port = (n % 4 == 1 || n % 4 == 2) ? kServerPortData : kServerPortHttp;
    const QString& domain = firstFamily ? first : second;

    if (variant.switches.futuresSpot) {
        const QString family = firstFamily ? QStringLiteral("spot") : QStringLiteral("futures");
        return {numberedHost(family, k, "c", domain), port};
    }
    if (variant.switches.lm) {
        // This brand's servers carry no numbered hosts.
        const QString family = firstFamily ? QStringLiteral("oem-gh1") : QStringLiteral("oem-gh2");
        return {numberedHost(family, 0, "c", domain), port};
    }
    const QString family = firstFamily ? QStringLiteral("open") : QStringLiteral("server");
    return {numberedHost(family, k, "c", domain), port};
}

HostAndPort fixedServerTarget(const FixedServer& server, unsigned n)
{
    if (server.port)
        return {server.address, *server.port};
    return {server.address, n % 2 == 1 ? kServerPortHttp : kServerPortData};
}

unsigned initialAttemptCounter(int serverCount)
{
    // The stored count may be negative; the counter is unsigned 16-bit, and
    // 65,536 is a multiple of 4, so the wrapped value has the same residue.
    return static_cast<unsigned>(((serverCount % 4) + 4) % 4);
}

} // namespace qdx
