// Offline cache files: scrambled payload bytes, written atomically, read back
// as untrusted input.
#include "core/codec/byte_scrambler.h"
#include "core/files/cache_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qdx;

namespace {

// Every file here is scrambled with the demo file key, and kMax lets reads accept up to 1 << 20
// bytes, which is 1 MiB.
constexpr AddXorKey kKey = kDemoScrambleKeys.file;
constexpr qsizetype kMax = 1 << 20;

// Gives each test its own temporary directory. fileBytes returns an empty array when the file
// cannot be opened. The ASSERTs inside writeRaw only leave the helper, not the calling test.
class CacheFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeRaw(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(CacheFileTest, RoundTripStoresExactlyThePayloadScrambled)
{
    QByteArray payload;
    // All 256 byte values are used, so every value must survive the scramble and its reverse.
    for (int i = 0; i < 256; ++i)
        payload.append(static_cast<char>(i));
    const QString file = path("C_BuySellStock.dat");
    ASSERT_TRUE(writeCacheFile(file, payload, kKey));

    // On disk: one scrambled byte per payload byte, no header, no terminator.
    QByteArray expected = payload;
    // The expected file content is the payload scrambled in place with the same key, so the file
    // and payload lengths match exactly.
    scrambleAddXor({reinterpret_cast<std::byte*>(expected.data()), static_cast<size_t>(expected.size())},
                   kKey);
    EXPECT_EQ(fileBytes(file), expected);
    EXPECT_NE(fileBytes(file), payload);

    // std::nullopt skips the length check, while passing payload.size() makes the read also
    // confirm the exact length of 256.
    EXPECT_EQ(readCacheFile(file, kKey, std::nullopt, kMax), payload);
    EXPECT_EQ(readCacheFile(file, kKey, payload.size(), kMax), payload);
}

TEST_F(CacheFileTest, OverwritingReplacesTheWholeFile)
{
    const QString file = path("UserStock.dat");
    ASSERT_TRUE(writeCacheFile(file, QByteArray(5000, 'a'), kKey));
    // The second payload is far shorter, so any left-over tail of the 5000-byte file would show up
    // in the read.
    ASSERT_TRUE(writeCacheFile(file, "short", kKey));
    EXPECT_EQ(readCacheFile(file, kKey, std::nullopt, kMax), QByteArray("short"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"UserStock.dat"});
}

TEST_F(CacheFileTest, AFailedWriteReportsFailureAndKeepsTheOldFile)
{
    // The parent directory does not exist, so nothing can be written there and the call reports
    // false.
    EXPECT_FALSE(writeCacheFile(path("missing-dir/x.dat"), "data", kKey));

    const QString file = path("kept.dat");
    ASSERT_TRUE(writeCacheFile(file, "old", kKey));
    // With the directory at mode 0500 a new file cannot be created in it, so the write must fail
    // and the old content must remain. The mode is put back before any check, so the temporary
    // directory can still be removed.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0500), 0);
    const bool written = writeCacheFile(file, "new", kKey);
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
    if (::geteuid() != 0) {   // root writes regardless of the mode
        EXPECT_FALSE(written);
        EXPECT_EQ(readCacheFile(file, kKey, std::nullopt, kMax), QByteArray("old"));
    }
}

TEST_F(CacheFileTest, RefusesFilesThatDoNotFit)
{
    const QString file = path("StockState.dat");
    ASSERT_TRUE(writeCacheFile(file, QByteArray(100, 'x'), kKey));
    writeRaw(path("empty.dat"), {});
    ASSERT_TRUE(QDir(dir_.path()).mkdir("adir"));

    struct Case {
        const char* name;
        QString path;
        std::optional<qsizetype> expected;
        qsizetype max;
    };
    // Each case must give no value: a missing file, a size off by one either way from the expected
    // size, a file larger than max, an expected size above max, a max of 0, an empty file, a
    // directory or an empty path.
    const Case cases[] = {
        {"missing", path("nothing.dat"), std::nullopt, kMax},
        {"shorter than expected", file, 101, kMax},
        {"longer than expected", file, 99, kMax},
        {"too large", file, std::nullopt, 99},
        {"expected above the cap", file, 100, 99},
        {"no room at all", file, std::nullopt, 0},
        {"empty file", path("empty.dat"), std::nullopt, kMax},
        {"directory", path("adir"), std::nullopt, kMax},
        {"empty path", QString(), std::nullopt, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readCacheFile(c.path, kKey, c.expected, c.max).has_value());
    }
    // The cap is inclusive: a 100-byte file read with max 100 and expected size 100 succeeds.
    EXPECT_TRUE(readCacheFile(file, kKey, 100, 100).has_value());
}

TEST_F(CacheFileTest, AFifoIsRefusedWithoutBlocking)
{
    const QString fifo = path("C_GainMoney.dat");
    // Opening a FIFO for reading would wait for a writer, so readCacheFile must refuse it and
    // return no value at once.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(readCacheFile(fifo, kKey, std::nullopt, kMax).has_value());
}
