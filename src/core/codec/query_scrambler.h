#pragma once
// The scrambled query of a web address that carries the user's ID. One of
// ten add-then-XOR keys is picked at random for each address and its number
// travels in clear ("SID=n"), so the web server can undo it. It hides the ID
// from a casual look; it is not encryption. The scrambled bytes are
// percent-encoded, so any byte value survives the address.
#include "core/codec/scramble_keys.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>

namespace qdx {

inline constexpr int kQueryKeyCount = 10;
using QueryKeys = std::array<AddXorKey, kQueryKeyCount>;

// The demo web server's keys; an operator's deployment sets its own (see
// settings/web_address_settings.h).
inline constexpr QueryKeys kDemoQueryKeys{{
    {0x13, 0x5A}, {0x27, 0xC4}, {0x31, 0x9E}, {0x45, 0x2B}, {0x59, 0x73},
    {0x6D, 0xE1}, {0x7F, 0x38}, {0x83, 0xB5}, {0x97, 0x4C}, {0xA9, 0xD2},
}};

// query scrambled with key, then percent-encoded (RFC 3986 unreserved bytes
// stay as they are).
QByteArray scrambleQuery(QByteArrayView query, AddXorKey key);
// The inverse: percent-decoded, then unscrambled.
QByteArray unscrambleQuery(QByteArrayView encoded, AddXorKey key);

} // namespace qdx
