#pragma once
// Reversible byte scrambling used by the data-server stream, stored values and
// cache files. It hides bytes from a casual look; it is not encryption.
#include "core/codec/scramble_keys.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace qdx {

// stored = (b + addend) XOR mask, and back.
void scrambleAddXor(std::span<std::byte> bytes, AddXorKey key);
void unscrambleAddXor(std::span<std::byte> bytes, AddXorKey key);

// Plain XOR with one mask; its own inverse.
void xorMask(std::span<std::byte> bytes, uint8_t mask);

// The data-server stream. The terminal sends with scrambleUp and reads with
// unscrambleDown; the demo server uses the mirror pair.
void scrambleUp(std::span<std::byte> bytes, LinkScrambleKey key);     // (b + addend) ^ maskUp
void unscrambleDown(std::span<std::byte> bytes, LinkScrambleKey key); // (c ^ maskDown) - addend
void scrambleDown(std::span<std::byte> bytes, LinkScrambleKey key);   // (b + addend) ^ maskDown
void unscrambleUp(std::span<std::byte> bytes, LinkScrambleKey key);   // (c ^ maskUp) - addend

} // namespace qdx
