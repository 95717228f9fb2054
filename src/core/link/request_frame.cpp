/*
 * Builds the two request frame forms: a text frame is a 3-byte header followed by the raw payload,
 * and a binary frame is a 4-byte header, the zlib-compressed payload and a CRC-16 over the
 * compressed bytes.
 */
#include "core/link/request_frame.h"

#include "core/codec/crc16.h"
#include "core/codec/zlib_codec.h"

namespace qdx {

QByteArray buildTextRequest(uint8_t command, QByteArrayView payload)
{
    QByteArray frame;
    frame.reserve(3 + payload.size());
    frame.append(static_cast<char>(kTextRequestMarker));
    frame.append(static_cast<char>(command));
    // The length byte wraps: a 300-byte payload writes 44.
    frame.append(static_cast<char>(static_cast<uint8_t>((payload.size()) % 256)));
    frame.append(payload);
    return frame;
}

std::optional<QByteArray> buildBinaryRequest(uint8_t command, QByteArrayView payload)
{
    // The payload plus the 4-byte header must fit kMaxBinaryRequestInput.
    if (4 + payload.size() > kMaxBinaryRequestInput)
        return std::nullopt;
    const QByteArray compressed = zlibCompress(payload);
    // Output more than 12 bytes larger than its input is refused, so the frame stays within the
    // request buffer bound.
    if (compressed.isEmpty() || compressed.size() > payload.size() + 12)
        return std::nullopt;
    const qsizetype bodyLength = compressed.size() + 2;   // payload plus checksum
    if (bodyLength > 0xFFFF)
        return std::nullopt;
    const uint16_t crc = Crc16(compressed);
    QByteArray frame;
    frame.reserve(4 + bodyLength);
    frame.append(static_cast<char>(kBinaryRequestMarker));
    frame.append(static_cast<char>(command));
    // The length counts the compressed bytes plus the two CRC bytes but not the header, in
    // little-endian order: 100 compressed bytes give 102, written as 0x66, 0x00.
    frame.append(static_cast<char>(bodyLength & 0xFF));
    frame.append(static_cast<char>((bodyLength >> 8) & 0xFF));
    frame.append(compressed);
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));
    return frame;
}

} // namespace qdx
