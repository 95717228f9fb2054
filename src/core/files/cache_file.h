#pragma once
// Offline cache files: exactly the expanded payload of one reply, every byte
// scrambled with the data-file add-then-XOR pair; the file size is the
// payload length. A cache file is read back as untrusted as server data.
#include "core/codec/scramble_keys.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace qdx {

// Writes through QSaveFile, so a crash or a full disk leaves the previous
// file whole. False when the file could not be written.
bool writeCacheFile(const QString& path, QByteArrayView payload, AddXorKey key);

// The unscrambled payload, or nothing when the file is missing, not a regular
// file, unreadable, empty, longer than maxLength, or (when expectedLength is
// given) of any other length.
std::optional<QByteArray> readCacheFile(const QString& path, AddXorKey key,
                                        std::optional<qsizetype> expectedLength,
                                        qsizetype maxLength);

} // namespace qdx
