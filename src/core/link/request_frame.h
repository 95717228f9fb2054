#pragma once
// Request frames from the terminal to the data server, before scrambling.
//   text form:   0x07, command, (frame length - 3) mod 256, ASCII payload
//   binary form: 0x06, command, frame length - 4 (LE16), zlib payload, CRC-16 (LE)
// The text form's length byte wraps for frames over 258 bytes; a reader finds
// the end of such a request at the next frame marker (text never holds 0x06
// or 0x07), see request_reader.h.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace qdx {

inline constexpr uint8_t kTextRequestMarker = 0x07;
inline constexpr uint8_t kBinaryRequestMarker = 0x06;

// Upper bound of an uncompressed binary frame (header + payload) such that the
// frame plus 12 bytes stays below the 59,999-byte request buffer.
inline constexpr qsizetype kMaxBinaryRequestInput = 59'999 - 12 - 1;

QByteArray buildTextRequest(uint8_t command, QByteArrayView payload);

// Nothing when the payload is too large or does not compress.
std::optional<QByteArray> buildBinaryRequest(uint8_t command, QByteArrayView payload);

} // namespace qdx
