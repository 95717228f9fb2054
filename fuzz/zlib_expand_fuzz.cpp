// Arbitrary bytes through the capped zlib expander. The first three bytes
// choose the capacity (little-endian, capped); the rest is the stream. A
// result must fit the capacity, be reproducible at exactly its own size, fail
// one byte below it, and survive a compress/expand round trip.
#include "core/codec/zlib_codec.h"

#include <algorithm>
#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>

using qdx::fuzz::check;

namespace {

constexpr size_t kMaxCapacity = size_t{1} << 20;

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
    check(qdx::zlibExpand(qdx::zlibCompress(*expanded), length) == expanded);
    return 0;
}
