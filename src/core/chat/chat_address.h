#pragma once
// The chat server's address: a host name or dotted IPv4 address, optionally
// followed by ':' and a decimal port (80 when absent). A name that resolves
// to several addresses is tried on each of them in turn.
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace qdx::chat {

struct ChatAddress {
    QString host;
    uint16_t port = 80;
};

inline constexpr qsizetype kMaxAddressChars = 255;

// Nothing for an empty host, a comma anywhere, more than kMaxAddressChars
// characters, or a port that is not a number from 1 to 65535.
std::optional<ChatAddress> parseChatAddress(const QString& text);

// Per-name rotation over a name's addresses: first, second, ..., last, first.
// Each name keeps its own count, so clients of different servers do not
// disturb each other's order.
class NameRotation {
public:
    // The address to use for this attempt; nothing when the list is empty.
    std::optional<uint32_t> pick(const QString& name, const std::vector<uint32_t>& addresses);

private:
    QHash<QString, uint32_t> next_;
};

} // namespace qdx::chat
