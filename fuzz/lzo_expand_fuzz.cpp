// Arbitrary bytes through the bounded LZO expanders. The first three bytes
// choose the output capacity (little-endian, capped); the rest is the block.
// The three ways of expanding must agree and stay within the capacity.
// The capacity is also held to what the block could expand to (an LZO run
// adds at most 255 bytes per input byte), so small inputs do not allocate
// and clear the largest buffer every run.
#include "core/codec/lzo_compressor.h"

#include <algorithm>
#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using qdx::fuzz::check;

namespace {

constexpr size_t kMaxCapacity = size_t{1} << 16;   // a frame's worth; keeps each run cheap

bool sameBytes(const void* a, const void* b, size_t length)
{
    return length == 0 || std::memcmp(a, b, length) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const size_t reachable = 256 * (size - 3) + 256;
    const size_t capacity =
        std::min({size_t(data[0] | (data[1] << 8) | (data[2] << 16)), kMaxCapacity, reachable});
    const auto block = std::as_bytes(std::span(data + 3, size - 3));

    const auto expanded = qdx::lzoExpand(
        QByteArrayView(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())),
        capacity);
    check(!expanded || static_cast<size_t>(expanded->size()) <= capacity);

    static qdx::W_LZO1X_Compressor lzo(1);
    std::vector<std::byte> out(capacity);
    size_t length = 0;
    const bool ok = lzo.decompress(block, out, length);
    check(ok == expanded.has_value());
    check(!ok || (length == static_cast<size_t>(expanded->size())
                  && sameBytes(out.data(), expanded->constData(), length)));

    if (capacity >= block.size()) {
        std::vector<std::byte> buffer(capacity);
        std::copy(block.begin(), block.end(), buffer.begin());
        size_t inPlaceLength = 0;
        const bool inPlaceOk = lzo.decompressInPlace(buffer, block.size(), inPlaceLength);
        check(inPlaceOk == ok);
        check(!ok || (inPlaceLength == length && sameBytes(buffer.data(), out.data(), length)));
    }
    return 0;
}
