#include "core/codec/byte_scrambler.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qdx {
namespace {

// Every byte value three times plus a tail, so both the block loop and the
// byte-by-byte remainder run.
std::vector<std::byte> allByteValues()
{
    std::vector<std::byte> bytes;
    for (int round = 0; round < 3; ++round)
        for (int v = 0; v < 256; ++v)
            bytes.push_back(static_cast<std::byte>(v));
    for (int v = 0; v < 7; ++v)
        bytes.push_back(static_cast<std::byte>(v * 37));
    return bytes;
}

using Transform = std::function<void(std::span<std::byte>)>;

struct PairCase {
    const char* name;
    Transform scramble;
    Transform unscramble;
    // The scrambled value of one byte, computed by hand from the formula.
    uint8_t plain;
    uint8_t scrambled;
};

TEST(ByteScrambler, EveryPairRoundTripsAndMatchesItsFormula)
{
    const LinkScrambleKey link = kDemoScrambleKeys.link;   // addend 3B, up 5C, down A7
    const AddXorKey file = kDemoScrambleKeys.file;         // addend 4F, mask 92
    const AddXorKey wrap{.addend = 0xFF, .mask = 0x01};
    const PairCase cases[] = {
        {"add-xor", [&](auto s) { scrambleAddXor(s, file); }, [&](auto s) { unscrambleAddXor(s, file); },
         0x00, 0x4F ^ 0x92},
        {"add-xor wraps", [&](auto s) { scrambleAddXor(s, wrap); }, [&](auto s) { unscrambleAddXor(s, wrap); },
         0x02, 0x00},   // (0x02 + 0xFF) mod 256 = 0x01, then XOR 0x01
        {"xor", [](auto s) { xorMask(s, 0x5A); }, [](auto s) { xorMask(s, 0x5A); }, 0x0F, 0x55},
        {"terminal to server", [&](auto s) { scrambleUp(s, link); }, [&](auto s) { unscrambleUp(s, link); },
         0x00, 0x3B ^ 0x5C},
        {"server to terminal", [&](auto s) { scrambleDown(s, link); }, [&](auto s) { unscrambleDown(s, link); },
         0xF0, static_cast<uint8_t>((0xF0 + 0x3B) & 0xFF) ^ 0xA7},
    };
    const std::vector<std::byte> original = allByteValues();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::byte> bytes = original;
        c.scramble(bytes);
        EXPECT_NE(bytes, original);
        for (size_t i = 0; i < 256; ++i)
            EXPECT_EQ(bytes[i], bytes[i + 256]) << "block and tail disagree at " << i;
        EXPECT_EQ(bytes[c.plain], static_cast<std::byte>(c.scrambled));
        c.unscramble(bytes);
        EXPECT_EQ(bytes, original);
    }
}

TEST(ByteScrambler, DirectionsUseTheirOwnMask)
{
    const LinkScrambleKey link = kDemoScrambleKeys.link;
    std::vector<std::byte> up = allByteValues();
    std::vector<std::byte> down = up;
    scrambleUp(up, link);
    scrambleDown(down, link);
    EXPECT_NE(up, down);
    // Reading an upstream byte with the downstream key must not restore it.
    unscrambleDown(up, link);
    EXPECT_NE(up, allByteValues());
}

TEST(ByteScrambler, EmptySpanIsFine)
{
    scrambleUp({}, kDemoScrambleKeys.link);
    unscrambleAddXor({}, kDemoScrambleKeys.file);
}

} // namespace
} // namespace qdx
