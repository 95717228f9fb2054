#include "core/files/cache_file.h"

#include "core/codec/byte_scrambler.h"
#include "core/files/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <span>

namespace qdx {

namespace {

std::span<std::byte> bytesOf(QByteArray& data)
{
    return {reinterpret_cast<std::byte*>(data.data()), static_cast<size_t>(data.size())};
}

} // namespace

bool writeCacheFile(const QString& path, QByteArrayView payload, AddXorKey key)
{
    QByteArray scrambled = payload.toByteArray();
    scrambleAddXor(bytesOf(scrambled), key);
    return writeFileAtomically(path, scrambled);
}

std::optional<QByteArray> readCacheFile(const QString& path, AddXorKey key,
                                        std::optional<qsizetype> expectedLength,
                                        qsizetype maxLength)
{
    if (maxLength <= 0 || (expectedLength && (*expectedLength <= 0 || *expectedLength > maxLength)))
        return std::nullopt;
    // A FIFO or device would block or never end; only regular files are read.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    if (info.size() <= 0 || info.size() > maxLength)
        return std::nullopt;
    if (expectedLength && info.size() != *expectedLength)
        return std::nullopt;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return std::nullopt;
    // One byte past the measured size shows a file that grew since it was
    // measured; a file that changed size is refused either way.
    QByteArray data = file.read(info.size() + 1);
    if (data.size() != info.size())
        return std::nullopt;
    unscrambleAddXor(bytesOf(data), key);
    return data;
}

} // namespace qdx
