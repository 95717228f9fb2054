#pragma once
// LZO1X compression with a level-selected compressor and work memory that is
// allocated once per object and reused by every call. Decompression always
// runs the bounds-checked decoder against an explicit output capacity, since
// compressed bytes arrive from peers.
#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>

namespace qdx {

// Result codes. The negative values are the library's own; the wrapper adds
// OutOfMemory and NotCompressible for the cases it detects itself.
struct LzoError {
    static constexpr int Ok = 0;
    static constexpr int Error = -1;
    static constexpr int OutOfMemory = -2;
    static constexpr int NotCompressible = -3;
    static constexpr int InputOverrun = -4;
    static constexpr int OutputOverrun = -5;
    static constexpr int LookbehindOverrun = -6;
    static constexpr int EofNotFound = -7;
    static constexpr int InputNotConsumed = -8;
    static constexpr int InvalidArgument = -10;
};

// The library's initialisation check, run once per process. False means the
// library does not match the headers it was built with: leave data
// uncompressed rather than trust it.
bool lzoLibraryReady();

// The library's documented worst case for compressing n bytes.
constexpr size_t lzoCompressBound(size_t n) { return n + n / 16 + 64 + 3; }

struct LzoContext;

class W_LZO1X_Compressor final {
public:
    // Level 4: LZO1X-1(11), small work memory (chat packets).
    // Level 1: LZO1X-1 (the data link).
    // Levels: 0-3 LZO1X-1, 4-5 LZO1X-1(11), 6-7 LZO1X-1(12), 8-9 LZO1X-1(15),
    // 10-11 LZO1X-999; any other level behaves as level 0.
    W_LZO1X_Compressor() noexcept;
    explicit W_LZO1X_Compressor(int level);   // check isCreated()/lastError()
    ~W_LZO1X_Compressor();
    W_LZO1X_Compressor(W_LZO1X_Compressor&&) noexcept;
    W_LZO1X_Compressor& operator=(W_LZO1X_Compressor&&) noexcept;
    W_LZO1X_Compressor(const W_LZO1X_Compressor&) = delete;
    W_LZO1X_Compressor& operator=(const W_LZO1X_Compressor&) = delete;

    // Replaces any context held with a new one; on failure none is held.
    bool create(int level);
    void destroy();
    bool isCreated() const;
    size_t workMemorySize() const;

    // Result of the last call: LzoError::Ok or a negative code.
    int lastError() const;

    // Compresses `in` into `out`. Succeeds only when the result is smaller
    // than the input (NotCompressible otherwise) and fits `out`
    // (OutputOverrun otherwise). outLength is the compressed size, 0 on failure.
    bool compress(std::span<const std::byte> in, std::span<std::byte> out, size_t& outLength);

    // Compresses `data` and, only when that makes it smaller, writes the
    // result over the start of `data`. On failure `data` is unchanged.
    bool compressInPlace(std::span<std::byte> data, size_t& outLength);

    // Expands `in` into `out`, never writing past out.size(). outLength is
    // the expanded size, 0 on failure.
    bool decompress(std::span<const std::byte> in, std::span<std::byte> out, size_t& outLength);

    // Expands the first inLength bytes of `buffer` and writes the result over
    // `buffer`, whose size is the output capacity. On failure `buffer` is
    // unchanged.
    bool decompressInPlace(std::span<std::byte> buffer, size_t inLength, size_t& outLength);

private:
    bool fail(int code, size_t& outLength);

    std::unique_ptr<LzoContext> context_;
    int lastError_ = LzoError::Ok;
};

// Expands an LZO1X block of at most `capacity` bytes into a new array; nothing
// when the block is corrupt, truncated or would expand past `capacity`.
std::optional<QByteArray> lzoExpand(QByteArrayView in, size_t capacity);

// The same into a buffer the caller keeps, whose size is the cap: the
// expanded size, or nothing. Needs no work memory and allocates nothing.
std::optional<size_t> lzoExpandInto(QByteArrayView in, std::span<std::byte> out);

} // namespace qdx
