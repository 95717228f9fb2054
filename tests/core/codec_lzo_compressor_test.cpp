/*
 * Exercises W_LZO1X_Compressor and lzoExpand. It covers round trips at every level, work memory
 * per level, refusal of incompressible data, bounded writes into short buffers, rejection of
 * damaged input and the in-place forms. Text-like input compresses well and random input does not.
 * A compressor works only after it is created with a level, and lastError reports how the most
 * recent call ended. Guarded buffers carry trailing fill bytes that expose any write past the span
 * handed over.
 */
#include "core/codec/lzo_compressor.h"

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace qdx {
namespace {

using Bytes = std::vector<std::byte>;

// Quote-like lines: repetitive enough for every level to shrink them.
Bytes textLike(size_t size)
{
    // The fixed seed gives the same text on every run; each line repeats the same layout of digits
    // and commas, so it compresses well.
    std::mt19937 random(3);
    std::string text;
    while (text.size() < size)
        text += "60" + std::to_string(1000 + random() % 40) + ",Q," + std::to_string(random() % 9000)
              + ".25," + std::to_string(random() % 500) + "00\n";
    // Cuts the last line so the length is exactly size.
    text.resize(size);
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    return Bytes(p, p + size);
}

Bytes randomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::byte>(random());
    return bytes;
}

Bytes compressed(const Bytes& plain, int level = 1)
{
    W_LZO1X_Compressor lzo(level);
    // lzoCompressBound gives the worst-case packed size, so compressing into this buffer should
    // not run out of room; the buffer is then shrunk to the bytes written.
    Bytes out(lzoCompressBound(plain.size()));
    size_t length = 0;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void.
    EXPECT_TRUE(lzo.compress(plain, out, length));
    out.resize(length);
    return out;
}

// A buffer followed by a guard region that must survive every call.
struct Guarded {
    static constexpr size_t kGuard = 64;
    static constexpr std::byte kFill{0xCC};
    Bytes storage;
    // All the storage, guard included, starts as 0xCC, so any change in the last kGuard bytes is a
    // write past buffer().
    explicit Guarded(size_t capacity) : storage(capacity + kGuard, kFill) {}
    // The span given to the code under test leaves out the guard.
    std::span<std::byte> buffer() { return std::span(storage).first(storage.size() - kGuard); }
    bool guardIntact() const
    {
        return std::all_of(storage.end() - kGuard, storage.end(), [](std::byte b) { return b == kFill; });
    }
};

TEST(LzoCompressor, EveryLevelRoundTrips)
{
    const Bytes plain = textLike(8192);
    // 12 and -1 are outside the table and behave as level 0.
    for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1}) {
        SCOPED_TRACE(level);
        W_LZO1X_Compressor lzo(level);
        ASSERT_TRUE(lzo.isCreated());

        Bytes packed(lzoCompressBound(plain.size()));
        size_t packedLength = 0;
        ASSERT_TRUE(lzo.compress(plain, packed, packedLength));
        EXPECT_EQ(lzo.lastError(), LzoError::Ok);
        // Text-like input must pack to under half its size at every level: under 4096 bytes for
        // these 8192 bytes.
        EXPECT_LT(packedLength, plain.size() / 2);
        packed.resize(packedLength);

        Bytes unpacked(plain.size());
        size_t unpackedLength = 0;
        ASSERT_TRUE(lzo.decompress(packed, unpacked, unpackedLength));
        EXPECT_EQ(unpackedLength, plain.size());
        EXPECT_EQ(unpacked, plain);

        // The same through the in-place forms, which share the work memory.
        Bytes buffer = plain;
        size_t inPlaceLength = 0;
        ASSERT_TRUE(lzo.compressInPlace(buffer, inPlaceLength));
        // Compressing in place must give the same bytes as compressing into a separate buffer,
        // starting at the front of the buffer.
        EXPECT_TRUE(std::equal(packed.begin(), packed.end(), buffer.begin()));
        // The buffer still has the plain size, and that size is the capacity for in-place
        // decompression.
        ASSERT_TRUE(lzo.decompressInPlace(buffer, inPlaceLength, unpackedLength));
        EXPECT_EQ(unpackedLength, plain.size());
        EXPECT_EQ(buffer, plain);
    }
}

TEST(LzoCompressor, WorkMemoryIsTheLibrarysRequirementForThisPlatform)
{
    struct Case { int level; size_t bytes; };
    const Case cases[] = {
        {0, LZO1X_1_MEM_COMPRESS},     {1, LZO1X_1_MEM_COMPRESS},      {4, LZO1X_1_11_MEM_COMPRESS},
        {7, LZO1X_1_12_MEM_COMPRESS},  {9, LZO1X_1_15_MEM_COMPRESS},   {11, LZO1X_999_MEM_COMPRESS},
        {99, LZO1X_1_MEM_COMPRESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Levels 0 and 1 and the out-of-range 99 all need level 1's work memory; the other levels
        // match the library constant listed for them.
        EXPECT_EQ(W_LZO1X_Compressor(c.level).workMemorySize(), c.bytes);
    }
}

TEST(LzoCompressor, IncompressibleDataFailsWithMinusThreeAndStaysUntouched)
{
    for (size_t size : {size_t{0}, size_t{30}, size_t{4096}}) {
        SCOPED_TRACE(size);
        W_LZO1X_Compressor lzo(4);
        const Bytes original = randomBytes(size, 5);

        Bytes buffer = original;
        // Starts non-zero, so the test can see that a failed call sets the length back to 0.
        size_t length = 99;
        EXPECT_FALSE(lzo.compressInPlace(buffer, length));
        EXPECT_EQ(lzo.lastError(), LzoError::NotCompressible);
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(buffer, original);

        // Into a caller buffer of the input's size (below the worst case).
        Guarded out(size);
        // A capacity equal to the input is below the worst case, so random data must fail as
        // NotCompressible, and nothing may land in the guard.
        EXPECT_FALSE(lzo.compress(original, out.buffer(), length));
        EXPECT_EQ(lzo.lastError(), LzoError::NotCompressible);
        EXPECT_TRUE(out.guardIntact());
    }
}

TEST(LzoCompressor, CompressIntoSmallBufferNeverWritesPastIt)
{
    const Bytes plain = textLike(4096);
    const Bytes packed = compressed(plain, 1);
    W_LZO1X_Compressor lzo(1);
    size_t length = 0;

    Guarded exact(packed.size());
    ASSERT_TRUE(lzo.compress(plain, exact.buffer(), length));
    // The exact-size buffer is enough, and its contents match the result from the buffer sized by
    // the bound.
    EXPECT_EQ(length, packed.size());
    EXPECT_TRUE(std::equal(packed.begin(), packed.end(), exact.buffer().begin()));
    EXPECT_TRUE(exact.guardIntact());

    Guarded shortByOne(packed.size() - 1);
    // With one byte too few, compression fails with OutputOverrun and writes nothing beyond the
    // span.
    EXPECT_FALSE(lzo.compress(plain, shortByOne.buffer(), length));
    EXPECT_EQ(lzo.lastError(), LzoError::OutputOverrun);
    EXPECT_TRUE(shortByOne.guardIntact());
}

TEST(LzoCompressor, DecompressIntoTooSmallBufferFailsWithOutputOverrun)
{
    const Bytes plain = textLike(4096);
    const Bytes packed = compressed(plain, 5);
    W_LZO1X_Compressor lzo(5);
    for (size_t capacity : {plain.size() - 1, plain.size() / 2, size_t{1}, size_t{0}}) {
        SCOPED_TRACE(capacity);
        Guarded out(capacity);
        size_t length = 99;
        EXPECT_FALSE(lzo.decompress(packed, out.buffer(), length));
        EXPECT_EQ(lzo.lastError(), LZO_E_OUTPUT_OVERRUN);
        EXPECT_EQ(length, 0u);
        EXPECT_TRUE(out.guardIntact());

        // In place: the buffer's size is the capacity, and it stays as it was.
        if (capacity < packed.size())
            continue;
        Guarded inPlace(capacity);
        std::copy(packed.begin(), packed.end(), inPlace.buffer().begin());
        // The snapshot includes the guard, so the comparison below covers both the buffer and the
        // bytes after it.
        const Bytes before = inPlace.storage;
        EXPECT_FALSE(lzo.decompressInPlace(inPlace.buffer(), packed.size(), length));
        EXPECT_EQ(lzo.lastError(), LZO_E_OUTPUT_OVERRUN);
        EXPECT_EQ(inPlace.storage, before);
    }
}

TEST(LzoCompressor, TruncatedOrCorruptInputFailsInsideTheBuffer)
{
    const Bytes plain = textLike(4096);
    const Bytes packed = compressed(plain, 1);
    struct Case { const char* name; Bytes input; };
    Bytes flipped = packed;
    // One flipped byte may still decode, so this input is checked apart from the others at the
    // end, for bounds only.
    flipped[flipped.size() / 2] ^= std::byte{0xFF};
    Bytes trailing = packed;
    trailing.push_back(std::byte{0});
    const Case cases[] = {
        {"empty", {}},
        {"one byte", Bytes(packed.begin(), packed.begin() + 1)},
        {"half", Bytes(packed.begin(), packed.begin() + static_cast<ptrdiff_t>(packed.size() / 2))},
        {"end marker cut", Bytes(packed.begin(), packed.end() - 1)},
        {"trailing byte", trailing},
        {"random", randomBytes(300, 9)},
    };
    W_LZO1X_Compressor lzo(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Guarded out(plain.size());
        size_t length = 0;
        EXPECT_FALSE(lzo.decompress(c.input, out.buffer(), length));
        // Each failure sets a negative code; which one depends on the damage.
        EXPECT_LT(lzo.lastError(), 0);
        EXPECT_TRUE(out.guardIntact());
        // lzoExpand, with the plain size as its cap, must refuse every damaged input too.
        EXPECT_FALSE(lzoExpand(QByteArrayView(reinterpret_cast<const char*>(c.input.data()),
                                              static_cast<qsizetype>(c.input.size())),
                               plain.size()));
    }
    // A flipped byte may still decode, but never past the buffer.
    Guarded out(plain.size());
    size_t length = 0;
    lzo.decompress(flipped, out.buffer(), length);
    EXPECT_TRUE(out.guardIntact());
}

TEST(LzoCompressor, InPlaceDecompressionBeyondTheWorkMemory)
{
    // Level 4's work memory is far smaller than this output.
    const Bytes plain = textLike(200 * 1024);
    W_LZO1X_Compressor lzo(4);
    // The test is only meaningful when the output is larger than the work memory.
    ASSERT_LT(lzo.workMemorySize(), plain.size());
    Bytes buffer = plain;
    size_t packedLength = 0;
    ASSERT_TRUE(lzo.compressInPlace(buffer, packedLength));
    size_t length = 0;
    ASSERT_TRUE(lzo.decompressInPlace(buffer, packedLength, length));
    EXPECT_EQ(buffer, plain);
    // A packed length one byte larger than the buffer is refused with InvalidArgument.
    EXPECT_FALSE(lzo.decompressInPlace(buffer, buffer.size() + 1, length));
    EXPECT_EQ(lzo.lastError(), LzoError::InvalidArgument);
}

TEST(LzoCompressor, WithoutContextEveryCallFails)
{
    // A default-constructed compressor has no context until create() is called.
    W_LZO1X_Compressor lzo;
    const Bytes plain = textLike(256);
    Bytes out(1024);
    size_t length = 0;
    EXPECT_FALSE(lzo.compress(plain, out, length));
    EXPECT_FALSE(lzo.decompress(plain, out, length));
    EXPECT_TRUE(lzo.create(1));
    // destroy() returns it to the uncreated state, and calls then fail with the generic Error
    // code.
    lzo.destroy();
    EXPECT_FALSE(lzo.isCreated());
    EXPECT_FALSE(lzo.compress(plain, out, length));
    EXPECT_EQ(lzo.lastError(), LzoError::Error);
}

TEST(LzoExpand, ExpandsWithinCapacityOnly)
{
    const Bytes plain = textLike(10000);
    const Bytes packed = compressed(plain, 11);
    const QByteArrayView view(reinterpret_cast<const char*>(packed.data()), static_cast<qsizetype>(packed.size()));
    const QByteArrayView expected(reinterpret_cast<const char*>(plain.data()), static_cast<qsizetype>(plain.size()));

    // A cap larger than the output is accepted, and the result holds only the expanded bytes.
    for (size_t capacity : {plain.size(), plain.size() * 4}) {
        const auto out = lzoExpand(view, capacity);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(*out, expected);
    }
    // A cap one byte short of the plain size, or zero, must fail rather than return a cut result.
    EXPECT_FALSE(lzoExpand(view, plain.size() - 1));
    EXPECT_FALSE(lzoExpand(view, 0));
}

// The first expansion is sized from the block; a block that packs more than
// that guess (a long run of one byte) must still expand whole within the cap,
// and a cap one byte short must still refuse it.
TEST(LzoExpand, BlocksPackedBeyondTheFirstGuessStillExpand)
{
    struct Case {
        const char* name;
        Bytes plain;
    };
    const Case cases[] = {
        {"one byte run, 1 MB", Bytes(1u << 20, std::byte{0})},
        {"one byte run, 300 KB", Bytes(300'000, std::byte{'7'})},
        {"text", textLike(70'000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes packed = compressed(c.plain, 11);
        const QByteArrayView view(reinterpret_cast<const char*>(packed.data()), qsizetype(packed.size()));
        const QByteArrayView expected(reinterpret_cast<const char*>(c.plain.data()), qsizetype(c.plain.size()));
        // The cap is exactly the plain size, so expansion must reach the full length and no
        // further.
        const auto out = lzoExpand(view, c.plain.size());
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(*out, expected);
        EXPECT_FALSE(lzoExpand(view, c.plain.size() - 1));
    }
}

} // namespace
} // namespace qdx
