#pragma once
// The byte-scrambling constants shared with the data server and with files the
// terminal writes. They obscure bytes at a glance; they are not encryption.
// Every constant has a demo default here (the demo server uses the same ones);
// an operator's deployment overrides the link and file constants through the
// settings store (see settings/scramble_settings.h) so it can match its server.
#include <cstdint>

namespace qdx {

// add-then-XOR: stored = ((b + addend) mod 256) XOR mask.
struct AddXorKey {
    uint8_t addend = 0;
    uint8_t mask = 0;
    friend bool operator==(const AddXorKey&, const AddXorKey&) = default;
};

// The data-server stream: one addend for both directions and a mask per
// direction (up = terminal to server, down = server to terminal).
struct LinkScrambleKey {
    uint8_t addend = 0;
    uint8_t maskUp = 0;
    uint8_t maskDown = 0;
    friend bool operator==(const LinkScrambleKey&, const LinkScrambleKey&) = default;
};

// The strategy ranking service's upward direction (terminal to service) has
// its own add-then-XOR key; the service answers in the data server's
// downward stream (LinkScrambleKey::maskDown and addend).
inline constexpr AddXorKey kDemoRankingUpKey{.addend = 0x2D, .mask = 0xB6};

struct ScrambleKeys {
    LinkScrambleKey link;
    AddXorKey rankingUp = kDemoRankingUpKey;   // terminal to the ranking service
    AddXorKey domain;     // server domains and the guide page address
    AddXorKey password;   // legacy remembered account password (migration only)
    AddXorKey file;       // binary server address/port and offline cache files
    uint8_t proxyPasswordMask = 0;   // plain XOR, legacy proxy password value
    uint8_t legacyPasswordMask = 0;  // plain XOR, the oldest password value
    friend bool operator==(const ScrambleKeys&, const ScrambleKeys&) = default;
};

inline constexpr ScrambleKeys kDemoScrambleKeys{
    .link = {.addend = 0x3B, .maskUp = 0x5C, .maskDown = 0xA7},
    .domain = {.addend = 0x17, .mask = 0x6D},
    .password = {.addend = 0x29, .mask = 0xC3},
    .file = {.addend = 0x4F, .mask = 0x92},
    .proxyPasswordMask = 0x5A,
    .legacyPasswordMask = 0x3E,
};

} // namespace qdx
