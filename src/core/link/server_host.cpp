/*
 * Validates host text from the server. isDottedIpv4 checks for four decimal parts, and
 * isServerHost accepts DNS-style labels, falling back on isDottedIpv4 when every label is numeric.
 * hostAndPort splits off an optional trailing port and then checks the host with isServerHost. The
 * helpers compare only ASCII ranges, so letters and digits from other scripts are refused.
 */
#include "core/link/server_host.h"

#include <algorithm>

namespace qdx {

namespace {

bool isAsciiDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

bool isAsciiLetter(QChar ch)
{
    return (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
           || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'));
}

} // namespace

bool isDottedIpv4(QStringView text)
{
    if (text.size() > 15)
        return false;
    int parts = 0;
    for (QStringView part : text.split(QLatin1Char('.'))) {
        // Counting before the checks stops at a fifth part, and empty parts catch "1..2.3" or a
        // leading or trailing dot. Three digits keep value at most 999, so it cannot overflow.
        if (++parts > 4 || part.isEmpty() || part.size() > 3)
            return false;
        int value = 0;
        for (QChar ch : part) {
            if (!isAsciiDigit(ch))
                return false;
            value = value * 10 + (ch.unicode() - u'0');
        }
        if (value > 255)
            return false;
    }
    // Fewer than four parts, as in "1.2.3", is refused here.
    return parts == 4;
}

bool isServerHost(QStringView text)
{
    if (text.isEmpty() || text.size() > 253)
        return false;
    bool allNumeric = true;
    for (QStringView label : text.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > 63)
            return false;
        if (label.front() == QLatin1Char('-') || label.back() == QLatin1Char('-'))
            return false;
        for (QChar ch : label) {
            if (isAsciiDigit(ch))
                continue;
            allNumeric = false;
            if (!isAsciiLetter(ch) && ch != QLatin1Char('-'))
                return false;
        }
    }
    // "1.2.3" or "300.1.1.1" would be read as an address by a resolver.
    return !allNumeric || isDottedIpv4(text);
}

std::optional<HostAndPort> hostAndPort(QStringView text, quint16 defaultPort)
{
    HostAndPort result;
    result.port = defaultPort;
    // The last colon splits the text, so "a:b:80" gives host "a:b", which isServerHost then
    // refuses.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    const QStringView host = colon < 0 ? text : text.first(colon);
    if (colon >= 0) {
        const QStringView port = text.sliced(colon + 1);
        // Five digits are at most 99999, so toUInt cannot overflow; "h:70000" passes this check
        // and fails the range check below.
        if (port.isEmpty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), isAsciiDigit))
            return std::nullopt;
        const uint value = port.toUInt();
        if (value == 0 || value > 0xFFFF)
            return std::nullopt;
        result.port = static_cast<quint16>(value);
    }
    if (!isServerHost(host))
        return std::nullopt;
    result.host = host.toString();
    return result;
}

} // namespace qdx
