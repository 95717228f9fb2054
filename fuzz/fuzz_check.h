#pragma once
// Shared by the fuzz targets: a property that must hold aborts the run when it
// does not, so the fuzzer records the input; and the common input layout whose
// first byte picks the region.
#include "core/config/app_config.h"

#include <QByteArrayView>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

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

// A scratch folder for the targets that go through real files. It lives in
// memory (/dev/shm) where there is one, so the atomic saves' syncs cost
// nothing and the file path runs at the speed of the parsers it feeds; the
// same code runs as on a disk. Empty path when no folder could be made.
inline QString scratchDir()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto inMemory = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/qdx-fuzz-XXXXXX"));
        return inMemory->isValid() ? std::move(inMemory) : std::make_unique<QTemporaryDir>();
    }();
    return dir->isValid() ? dir->path() : QString();
}

} // namespace qdx::fuzz
