/*
 * Checks zlibCompress and zlibExpand. Round trips are tried with a cap equal to the plain size,
 * above it, and one byte short of it. Damaged, truncated, extended or non-zlib streams must fail.
 * Random data comes from fixed seeds.
 */
#include "core/codec/zlib_codec.h"

#include <gtest/gtest.h>

#include <random>

namespace qdx {
namespace {

QByteArray randomBytes(qsizetype size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (auto& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

TEST(ZlibCodec, RoundTripsAtTheExactCapacity)
{
    struct Case { const char* name; QByteArray plain; };
    const Case cases[] = {
        {"empty", {}},
        {"short", "abc"},
        {"repetitive, far beyond the first output guess", QByteArray(300000, 'x')},
        {"random", randomBytes(70000, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray packed = zlibCompress(c.plain);
        // Even empty input gives a non-empty stream, because a zlib stream always carries a header
        // and a checksum.
        ASSERT_FALSE(packed.isEmpty());
        const size_t size = static_cast<size_t>(c.plain.size());
        // The larger caps check that spare room does not change the result; for the empty case,
        // size × 3 + 5000 gives 5000.
        for (size_t capacity : {size, size + 1, size * 3 + 5000}) {
            const auto out = zlibExpand(packed, capacity);
            ASSERT_TRUE(out.has_value()) << capacity;
            EXPECT_EQ(*out, c.plain);
        }
        if (size > 0) {
            // Skipped for empty input, where size - 1 would wrap around to the largest size_t.
            EXPECT_FALSE(zlibExpand(packed, size - 1)) << "over the cap must fail, not truncate";
        }
    }
}

TEST(ZlibCodec, DamagedStreamsFail)
{
    const QByteArray plain = randomBytes(2000, 2) + QByteArray(3000, 'q');
    const QByteArray packed = zlibCompress(plain);
    QByteArray flippedBody = packed;
    flippedBody[flippedBody.size() / 2] = static_cast<char>(flippedBody[flippedBody.size() / 2] ^ 0x55);
    QByteArray flippedChecksum = packed;
    // Flipping the last byte damages the Adler-32 trailer, so only the checksum check can catch
    // it.
    flippedChecksum[flippedChecksum.size() - 1] = static_cast<char>(flippedChecksum.back() ^ 1);
    struct Case { const char* name; QByteArray input; };
    const Case cases[] = {
        {"empty", {}},
        {"header only", packed.left(2)},
        {"truncated", packed.left(packed.size() / 2)},
        {"checksum cut", packed.chopped(1)},
        {"flipped body byte", flippedBody},
        {"flipped checksum", flippedChecksum},
        {"trailing bytes", packed + "zz"},
        {"not zlib", "hello world"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A cap of 1 MiB is far above the plain size, so each failure comes from the damage and
        // not from the cap.
        EXPECT_FALSE(zlibExpand(c.input, 1 << 20).has_value());
    }
}

} // namespace
} // namespace qdx
