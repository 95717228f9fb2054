#pragma once
// One-shot zlib streams (RFC 1950) with a hard cap on the expanded size.
#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <optional>

namespace qdx {

// A complete zlib stream at the default level; empty only when memory ran out.
QByteArray zlibCompress(QByteArrayView data);

// Expands one complete zlib stream. Nothing when the stream is corrupt,
// truncated, followed by extra bytes, or would expand past `capacity`: a
// result is never silently cut short.
std::optional<QByteArray> zlibExpand(QByteArrayView in, size_t capacity);

} // namespace qdx
