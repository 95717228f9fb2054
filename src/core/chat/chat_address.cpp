/*
 * Parses the server address text into host and port, and rotates each host name through the
 * addresses it resolved to.
 */
#include "core/chat/chat_address.h"

namespace qdx::chat {

std::optional<ChatAddress> parseChatAddress(const QString& text)
{
    if (text.contains(QLatin1Char(',')) || text.size() > kMaxAddressChars)
        return std::nullopt;
    ChatAddress address;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Without a colon the whole trimmed text is the host and the port stays 80; "chat.local:8080"
    // gives host "chat.local" and port 8080.
    address.host = (colon < 0 ? text : text.first(colon)).trimmed();
    if (address.host.isEmpty())
        return std::nullopt;
    if (colon >= 0) {
        const QString port = text.sliced(colon + 1).trimmed();
        bool ok = false;
        const uint value = port.toUInt(&ok, 10);
        if (!ok || value < 1 || value > 65535)
            return std::nullopt;
        address.port = uint16_t(value);
    }
    return address;
}

std::optional<uint32_t> NameRotation::pick(const QString& name, const std::vector<uint32_t>& addresses)
{
    if (addresses.empty())
        return std::nullopt;
    // operator[] starts a new name at 0, so its first pick is the first address. The read also
    // takes the modulo, because the list may be shorter than it was on an earlier pick.
    uint32_t& next = next_[name];
    const uint32_t chosen = addresses[next % addresses.size()];
    next = (next + 1) % uint32_t(addresses.size());
    return chosen;
}

} // namespace qdx::chat
