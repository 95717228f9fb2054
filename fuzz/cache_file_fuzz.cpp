// Arbitrary bytes as a cache file. The first byte chooses whether a length is
// expected (bit 0) and the cap (bits 1-7, in units of 64 bytes); the rest is
// written to a file as it is and read back. A file is either refused or read
// whole within the cap, and writing what was read gives the same file again.
#include "core/files/cache_file.h"

#include <QFile>

#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QString dir = qdx::fuzz::scratchDir();
    if (dir.isEmpty())
        return 0;
    const qdx::AddXorKey key = qdx::kDemoScrambleKeys.file;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const bool expectLength = data[0] & 1;
    const qsizetype maxLength = qsizetype(data[0] >> 1) * 64;
    const std::optional<qsizetype> expected =
        expectLength ? std::optional<qsizetype>((bytes.size() + 1) / 2 * 2) : std::nullopt;

    const QString path = dir + QStringLiteral("/C_EnergyDay.dat");
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(bytes) == bytes.size());
    }
    const auto payload = qdx::readCacheFile(path, key, expected, maxLength);
    if (!payload)
        return 0;
    check(payload->size() == bytes.size() && !payload->isEmpty() && payload->size() <= maxLength);
    check(!expected || payload->size() == *expected);

    check(qdx::writeCacheFile(path, *payload, key));
    QFile file(path);
    check(file.open(QIODevice::ReadOnly));
    check(file.readAll() == bytes);
    return 0;
}
