#pragma once
// Constants the terminal's chat client and the chat server must share: the
// packet magic and word rotation, the login text masks and exempt bytes, the
// client identifier and the server's acknowledgement.
#include <array>
#include <cstdint>

namespace qdx::chat {

inline constexpr uint8_t kMagic = 77;                 // 'M'
inline constexpr int kWordRotation = 7;               // bits, 1..31
inline constexpr uint16_t kMaxPayload = 4096;         // bytes of one packet's payload
inline constexpr int kReceiveCapacity = 2 * kMaxPayload;

// Event types.
inline constexpr uint8_t kTypeBatch = 0;
inline constexpr uint8_t kTypeHandshake = 1;
inline constexpr uint8_t kTypeLogin = 2;
inline constexpr uint8_t kTypePresence = 67;          // 'C'
inline constexpr uint8_t kTypeMessage = 77;           // 'M'
inline constexpr uint8_t kTypeCompression = 240;
inline constexpr uint8_t kTypeCompressed = 255;

// Compression modes carried by the type-240 event.
inline constexpr uint8_t kCompressionNone = 0;
inline constexpr uint8_t kCompressionLzo = 255;
// Payloads of this many bytes or fewer are never worth compressing.
inline constexpr int kCompressThreshold = 30;

// Login text scrambling. The first mask flips only the five low bits, the
// second only the three high bits; 0xE0 is the one high-bit mask that keeps
// 32..223 inside itself, which makes the byte transform its own inverse.
inline constexpr uint8_t kLoginLowMask = 0x15;
inline constexpr uint8_t kLoginHighMask = 0xE0;
// NUL, tab, LF, CR and their images under the low mask: the set is closed
// under that mask, so no scrambled byte becomes NUL, CR or LF.
inline constexpr std::array<uint8_t, 8> kLoginExempt = {0x00, 0x15, 0x09, 0x1C, 0x0A, 0x1F, 0x0D, 0x18};

inline constexpr char kClientId[] = "QDXCL";          // five ASCII letters
inline constexpr char kServerAck[] = "ACK";           // three characters

} // namespace qdx::chat
