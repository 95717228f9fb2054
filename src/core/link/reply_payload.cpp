/*
 * Expands and compresses reply payloads by type. Four types travel raw. The rest are a zlib stream
 * when the first byte is 'x' and an LZO1X block otherwise. expandReplyPayload and ReplyExpander
 * follow the same rules; the latter expands into a buffer it allocated once and copies out only
 * the bytes produced. compressReplyPayload is the server-side inverse and keeps the first-byte
 * marker unambiguous.
 */
#include "core/link/reply_payload.h"

#include "core/link/protocol_numbers.h"

#include "core/codec/lzo_compressor.h"
#include "core/codec/zlib_codec.h"

#include <algorithm>
#include <vector>

namespace qdx {

bool replyTypeIsCompressed(uint8_t type)
{
    switch (replyTypeOfByte(type)) {
    // Only these four types are sent raw. Every other byte value, including ones ReplyType does
    // not name, is treated as compressed.
    case ReplyType::Heartbeat: case ReplyType::Empty6: case ReplyType::Empty12: case ReplyType::Redirect:
        return false;
    default:
        return true;
    }
}

std::optional<QByteArray> expandReplyPayload(uint8_t type, QByteArrayView payload,
                                             qsizetype capacity)
{
    if (!replyTypeIsCompressed(type)) {
        // Raw payloads obey the cap too, so neither path returns more than capacity bytes.
        if (payload.size() > capacity)
            return std::nullopt;
        return payload.toByteArray();
    }
    // A compressed payload needs at least its first byte to pick the codec.
    if (payload.isEmpty())
        return std::nullopt;
    if (payload.front() == 'x')
        return zlibExpand(payload, static_cast<size_t>(capacity));
    return lzoExpand(payload, static_cast<size_t>(capacity));
}

// A negative capacity is clamped to 0, so the array size cast cannot wrap to a huge value.
ReplyExpander::ReplyExpander(qsizetype capacity)
    : capacity_(std::max<qsizetype>(0, capacity)),
      buffer_(new std::byte[static_cast<size_t>(capacity_)])
{
}

ReplyExpander::~ReplyExpander() = default;

std::optional<QByteArray> ReplyExpander::expand(uint8_t type, QByteArrayView payload)
{
    if (!replyTypeIsCompressed(type)) {
        if (payload.size() > capacity_)
            return std::nullopt;
        return payload.toByteArray();
    }
    if (payload.isEmpty())
        return std::nullopt;
    // The span covers the whole buffer on every call. Earlier contents are overwritten, and only
    // the first produced bytes are copied out below.
    const std::span<std::byte> buffer(buffer_.get(), static_cast<size_t>(capacity_));
    const std::optional<size_t> produced =
        payload.front() == 'x' ? zlibExpandInto(payload, buffer) : lzoExpandInto(payload, buffer);
    if (!produced)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(buffer_.get()), static_cast<qsizetype>(*produced));
}

std::optional<QByteArray> compressReplyPayload(uint8_t type, QByteArrayView payload,
                                               PayloadCompression compression)
{
    std::optional<QByteArray> out;
    if (!replyTypeIsCompressed(type)) {
        out = payload.toByteArray();
    } else if (compression == PayloadCompression::Zlib) {
        out = zlibCompress(payload);
    } else {
        // The data-server link uses level 1. Worst case LZO1X output size.
        W_LZO1X_Compressor lzo(1);
        // For a 1600-byte payload this allocates 1600 + 100 + 64 + 3 = 1767 bytes.
        std::vector<std::byte> buffer(static_cast<size_t>(payload.size() + payload.size() / 16 + 64 + 3));
        size_t length = 0;
        const auto in = std::as_bytes(std::span(payload.data(), static_cast<size_t>(payload.size())));
        // If LZO fails for any reason other than incompressible data, out stays empty and the
        // function returns nothing.
        if (lzo.isCreated() && lzo.compress(in, buffer, length))
            out = QByteArray(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(length));
        else if (lzo.lastError() == LzoError::NotCompressible)
            out = zlibCompress(payload);   // incompressible data still needs a frame
        // An LZO block must not start with 'x', which marks a zlib stream.
        if (out && !out->isEmpty() && out->front() == 'x')
            out = zlibCompress(payload);
    }
    // The frame length field has 16 bits, and the parser drops a zero-length frame, so both an
    // empty and an oversized result are refused here.
    if (!out || out->isEmpty() || out->size() > 0xFFFF)
        return std::nullopt;
    return out;
}

} // namespace qdx
