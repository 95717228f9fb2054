#include "core/codec/byte_scrambler.h"

namespace qdx {
namespace {

// Byte loops over fixed 64-byte blocks: at -O2 GCC's cheap vectoriser only
// takes loops whose trip count needs no scalar epilogue, so the block loop
// becomes SIMD and only the tail stays scalar.
constexpr size_t kBlock = 64;

void addThenXor(std::span<std::byte> bytes, uint8_t addend, uint8_t mask)
{
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (size_t j = 0; j < kBlock; ++j)
            p[i + j] = static_cast<uint8_t>((p[i + j] + addend) ^ mask);
    for (; i < n; ++i)
        p[i] = static_cast<uint8_t>((p[i] + addend) ^ mask);
}

void xorThenSubtract(std::span<std::byte> bytes, uint8_t mask, uint8_t addend)
{
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (size_t j = 0; j < kBlock; ++j)
            p[i + j] = static_cast<uint8_t>((p[i + j] ^ mask) - addend);
    for (; i < n; ++i)
        p[i] = static_cast<uint8_t>((p[i] ^ mask) - addend);
}

} // namespace

void scrambleAddXor(std::span<std::byte> bytes, AddXorKey key) { addThenXor(bytes, key.addend, key.mask); }
void unscrambleAddXor(std::span<std::byte> bytes, AddXorKey key) { xorThenSubtract(bytes, key.mask, key.addend); }
void xorMask(std::span<std::byte> bytes, uint8_t mask) { addThenXor(bytes, 0, mask); }

void scrambleUp(std::span<std::byte> bytes, LinkScrambleKey key) { addThenXor(bytes, key.addend, key.maskUp); }
void unscrambleDown(std::span<std::byte> bytes, LinkScrambleKey key) { xorThenSubtract(bytes, key.maskDown, key.addend); }
void scrambleDown(std::span<std::byte> bytes, LinkScrambleKey key) { addThenXor(bytes, key.addend, key.maskDown); }
void unscrambleUp(std::span<std::byte> bytes, LinkScrambleKey key) { xorThenSubtract(bytes, key.maskUp, key.addend); }

} // namespace qdx
