// Arbitrary bytes through the capped zlib expander. The first three bytes
// choose the capacity (little-endian, capped); the rest is the stream. A
// result must fit the capacity, be reproducible at exactly its own size, fail
// one byte below it, and survive a compress/expand round trip. The cap is
// a little above the link's expansion cap, and the round trip is taken for
// results up to 32 KB: a small stream can expand a thousandfold, and
// compressing a megabyte every run would hold the whole target to its pace.
#include "core/codec/zlib_codec.h"

#include <algorithm>
#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>

using qdx::fuzz::check;

namespace {

constexpr size_t kMaxCapacity = 160 * 1024;
constexpr size_t kMaxRoundTrip = 32 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const size_t capacity = std::min<size_t>(data[0] | (data[1] << 8) | (data[2] << 16), kMaxCapacity);
    const QByteArrayView stream(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3));

    const auto expanded = qdx::zlibExpand(stream, capacity);
    if (!expanded)
        return 0;
    const auto length = static_cast<size_t>(expanded->size());
    check(length <= capacity);
    check(qdx::zlibExpand(stream, length) == expanded);
    check(length == 0 || !qdx::zlibExpand(stream, length - 1));
    if (length <= kMaxRoundTrip)
        check(qdx::zlibExpand(qdx::zlibCompress(*expanded), length) == expanded);
    return 0;
}
