#pragma once
// One-shot zlib streams (RFC 1950) with a hard cap on the expanded size.
#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <optional>
#include <span>

namespace qdx {

// A complete zlib stream at the default level; empty only when memory ran out.
QByteArray zlibCompress(QByteArrayView data);

// Expands one complete zlib stream. Nothing when the stream is corrupt,
// truncated, followed by extra bytes, or would expand past `capacity`: a
// result is never silently cut short.
std::optional<QByteArray> zlibExpand(QByteArrayView in, size_t capacity);

// The same into a buffer the caller keeps, whose size is the cap: the
// expanded size, or nothing on the same failures. On failure the buffer holds
// whatever was written.
std::optional<size_t> zlibExpandInto(QByteArrayView in, std::span<std::byte> out);

} // namespace qdx
