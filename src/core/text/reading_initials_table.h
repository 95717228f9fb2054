#pragma once
// The table generated at build time from the Unicode Han readings: one entry
// per Han character of the basic plane that has a Mandarin reading, sorted by
// code point. Bit n of letters is set when some reading of the character
// starts with the letter 'A' + n (I, U and V are folded into Y).
#include <cstddef>
#include <cstdint>

namespace qdx {

struct ReadingInitialsEntry {
    char16_t codePoint;
    uint32_t letters;
};

extern const ReadingInitialsEntry kReadingInitials[];
extern const std::size_t kReadingInitialsCount;

} // namespace qdx
