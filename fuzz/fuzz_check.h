#pragma once
// Shared by the fuzz targets: a property that must hold aborts the run when it
// does not, so the fuzzer records the input; and the common input layout whose
// first byte picks the region.
#include "core/config/app_config.h"

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace qdx::fuzz {

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Bit 0 of the first byte chooses the region; the rest is the payload.
inline Region regionOf(const uint8_t* data)
{
    return (data[0] & 1) ? Region::Taiwan : Region::China;
}

inline QByteArrayView restOf(const uint8_t* data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
}

} // namespace qdx::fuzz
