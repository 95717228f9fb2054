#pragma once
// Field-by-field access to fixed-layout little-endian records (bar records,
// the strategy block). Offsets are compile-time constants checked by the
// callers' static_asserts; every access is inside the record.
#include <QtEndian>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>

namespace qdx::record {

template <typename T, std::size_t Offset, std::size_t N>
void put(std::array<std::byte, N>& out, T value)
{
    static_assert(Offset + sizeof(T) <= N);
    qToLittleEndian(value, out.data() + Offset);
}

template <typename T, std::size_t Offset, std::size_t N>
T get(std::span<const std::byte, N> in)
{
    static_assert(Offset + sizeof(T) <= N);
    T value = qFromLittleEndian<T>(in.data() + Offset);
    if constexpr (std::is_floating_point_v<T>) {
        // A cache file may hold anything; a NaN or infinity would poison
        // every scale and pixel computed from it.
        if (!std::isfinite(value))
            return 0;
    }
    return value;
}

template <std::size_t Offset, std::size_t M, std::size_t N>
void putText(std::array<std::byte, N>& out, const std::array<char, M>& text)
{
    static_assert(Offset + M <= N);
    std::memcpy(out.data() + Offset, text.data(), M);
}

template <std::size_t Offset, std::size_t M, std::size_t N>
void getText(std::span<const std::byte, N> in, std::array<char, M>& text)
{
    static_assert(Offset + M <= N);
    std::memcpy(text.data(), in.data() + Offset, M);
    const void* nul = std::memchr(text.data(), 0, M);
    const std::size_t length = nul ? static_cast<const char*>(nul) - text.data() : M - 1;
    std::memset(text.data() + length, 0, M - length);
}

} // namespace qdx::record
