#pragma once
// Reply payloads travel compressed (a zlib stream when the first byte is 'x',
// an LZO1X block otherwise), except heartbeat, empty and redirect replies.
// Expansion is always bounded by the payload buffer.
#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace qdx {

// The payload buffer holds 140,000 bytes with one kept for the terminator.
inline constexpr qsizetype kMaxExpandedPayload = 139'999;

enum class PayloadCompression { Zlib, Lzo };

bool replyTypeIsCompressed(uint8_t type);

// Nothing when the payload does not expand within the cap.
std::optional<QByteArray> expandReplyPayload(uint8_t type, QByteArrayView payload,
                                             qsizetype capacity = kMaxExpandedPayload);

// Expands reply payloads for the link, one after another, into a buffer of
// the full capacity that it allocates once and keeps: a payload then costs no
// allocation of the whole capacity, only an array of its own size that it is
// handed on in. What a receiver keeps of that array never changes later.
class ReplyExpander {
public:
    explicit ReplyExpander(qsizetype capacity = kMaxExpandedPayload);
    ~ReplyExpander();
    ReplyExpander(const ReplyExpander&) = delete;
    ReplyExpander& operator=(const ReplyExpander&) = delete;

    // As expandReplyPayload with this capacity.
    std::optional<QByteArray> expand(uint8_t type, QByteArrayView payload);

private:
    qsizetype capacity_;
    std::unique_ptr<std::byte[]> buffer_;
};

// For the server: the payload as it goes on the wire for that type. Nothing
// when it cannot be compressed to at most 65,535 bytes.
std::optional<QByteArray> compressReplyPayload(uint8_t type, QByteArrayView payload,
                                               PayloadCompression compression);

} // namespace qdx
