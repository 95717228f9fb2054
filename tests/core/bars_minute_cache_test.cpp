// The minute cache file: written atomically under MIN<period>, read back only
// when its size and version fit, with names that stay inside the work
// directory whatever the code holds.
#include "core/bars/bar_cache_name.h"
#include "core/bars/minute_cache.h"
#include "bars_minute_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qdx;
using namespace qdx::minute_test;

namespace {

// Every series in this file uses this period, and saveMinuteCache files bars under MIN<period>, so
// the expected path in filePath says MIN10; changing this value moves the file the tests look for.
constexpr int kPeriod = 10;

// Each test gets a fresh MinuteWorld and its own QTemporaryDir, so a cache file written by one
// test is never found by another; dir is the work directory passed to every save and load.
class MinuteCacheTest : public ::testing::Test {
protected:
    // A loaded series of n bars (the last one the forecast bar).
    void load(MinuteSeries& series, int n)
    {
        // A full payload for "2330" with 3 decimals that announces n bars; the count is cast to
        // uint16_t, so n must stay below 65536.
        QByteArray payload = fullHeader("2330", kPeriod, 3, uint16_t(n));
        for (int i = 0; i < n; ++i) {
            FullBar bar;
            // Every bar but the last gets its own minute, and the last takes kForecastTime, so n
            // bars are n-1 minute bars followed by the forecast bar.
            bar.time = i + 1 < n ? minute(i) : kForecastTime;
            // A close of 100+i tells the bars apart after a round trip, and the state alternates
            // between empty and "LSS" so both empty and filled text fields are written and read
            // back.
            bar.close = 100 + i;
            bar.state = i % 2 ? "LSS" : "";
            payload += fullBarBytes(bar);
        }
        // ASSERT_EQ inside a void helper returns from load only, so a test that calls it goes on
        // with whatever the series then holds.
        ASSERT_EQ(applyMinuteFull(series, payload, world.context).status, BarFormStatus::Applied);
        // These fields are set after the full load rather than by the payload, so a round trip
        // also checks that signal text, display and break level live in the saved record; indices
        // 1 and 2 are written, so n must be at least 3.
        series[1].signalText[0] = 'x';
        series[2].display = 'U';
        series[2].breakLevel = 12.5;
    }

    // The work directory, then MIN<period>, then the name barCacheFileName gives kind 96, market 0
    // and code "2330" in the names test below.
    QString filePath() const { return dir.path() + "/MIN10/96.0.2330"; }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        // The MIN10 directory is made first because a test may write a file before any save has
        // created it.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // write returns the number of bytes written, so comparing it with the size fails the test
        // on a short write.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // A missing or unreadable file gives an empty array, which the size checks in the tests
        // then reject.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Builds the 12-byte file header: a little-endian double version at offset 0 and a
    // little-endian int32 decimal count at offset 8; the tests append 280-byte records after it.
    static QByteArray header(double version, int32_t decimals)
    {
        QByteArray out(12, '\0');
        qToLittleEndian(version, out.data());
        qToLittleEndian(decimals, out.data() + 8);
        return out;
    }

    MinuteWorld world;
    QTemporaryDir dir;
};

} // namespace

TEST_F(MinuteCacheTest, SaveThenLoadGivesTheSameBars)
{
    MinuteSeries saved(kPeriod);
    load(saved, 70);
    ASSERT_TRUE(saveMinuteCache(dir.path(), saved));   // creates MIN10

    const QByteArray file = readFile(filePath());
    // 12 header bytes plus one 280-byte record per bar: 12 + 280 * 70 = 19612 bytes.
    ASSERT_EQ(file.size(), 12 + 280 * 70);
    EXPECT_EQ(qFromLittleEndian<double>(file.constData()), 1.03);
    EXPECT_EQ(qFromLittleEndian<int32_t>(file.constData() + 8), 3);

    MinuteSeries loaded(kPeriod);
    EXPECT_EQ(loadMinuteCache(dir.path(), loaded, "2330", world.table, Region::China).status, BarCacheLoad::Loaded);
    EXPECT_EQ(loaded.header.stock, saved.header.stock);
    EXPECT_EQ(loaded.header.decimals, 3);
    EXPECT_EQ(loaded.header.priceFormat(), QByteArray("%.3f"));
    // A load shows the last 61 bars, so with 70 bars the first visible index is 70 - 61 = 9.
    EXPECT_EQ(loaded.header.firstVisible, 70 - 61);
    ASSERT_EQ(loaded.count(), 70);
    for (int i = 0; i < 70; ++i) {
        SCOPED_TRACE(i);
        // Records are compared byte for byte through toBytes, which covers every stored field at
        // once.
        EXPECT_EQ(loaded[i].toBytes(), saved[i].toBytes());
        EXPECT_EQ(loaded[i].time, 0);   // not part of the record
    }
    // Index 68 is the last minute bar, since 69 is the forecast; its label survives the round trip
    // even though time is reset to 0.
    EXPECT_EQ(text(loaded[68].timeText), text(saved[68].timeText));
    EXPECT_EQ(loaded[2].breakLevel, 12.5);

    // Saving again replaces the file whole and leaves no temporary beside it.
    MinuteSeries shorter(kPeriod);
    // The second series is also built with load, which needs at least 3 bars.
    load(shorter, 5);
    ASSERT_TRUE(saveMinuteCache(dir.path(), shorter));
    EXPECT_EQ(readFile(filePath()).size(), 12 + 280 * 5);
    // Only the final file name is left in MIN10, so whatever temporary file the write went through
    // has been renamed or removed.
    EXPECT_EQ(QDir(dir.path() + "/MIN10").entryList(QDir::Files), QStringList{"96.0.2330"});
    // The same series object is loaded again, so the 5 bars from the file must replace all 70 bars
    // it held before.
    EXPECT_EQ(loadMinuteCache(dir.path(), loaded, "2330", world.table, Region::China).status, BarCacheLoad::Loaded);
    EXPECT_EQ(loaded.count(), 5);
    // Five bars fit within the 61 shown, so the first visible index falls back to 0.
    EXPECT_EQ(loaded.header.firstVisible, 0);
}

TEST_F(MinuteCacheTest, FilesOfTheWrongSizeVersionOrCountAreNotUsed)
{
    // One zeroed record; every case below is sized in whole or broken multiples of it.
    const QByteArray record(280, '\0');
    struct Case { const char* what; QByteArray bytes; };
    // The sizes are 12 + 280 + 1 bytes, 11 bytes, one record under two wrong versions, and
    // kMaxBars + 1 records; each must be refused.
    const Case cases[] = {
        {"a byte over whole records", header(1.03, 2) + record + '\0'},
        {"shorter than the header", header(1.03, 2).left(11)},
        {"version 1.02", header(1.02, 2) + record},
        {"version 1.08", header(1.08, 2) + record},
        {"more records than a series may hold",
         header(1.03, 2) + QByteArray(280 * qsizetype(MinuteSeries::kMaxBars + 1), '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MinuteSeries loaded(kPeriod);
        // The series is filled first so that a refused apply can be seen to leave five real bars
        // byte for byte as they were.
        load(loaded, 5);
        const QByteArray before = snapshot(loaded);
        EXPECT_FALSE(applyMinuteCacheBytes(loaded, c.bytes));
        EXPECT_EQ(snapshot(loaded), before);

        // The same bytes are then tried through the file path, where loadMinuteCache must report
        // Rejected rather than NoFile.
        writeFile(filePath(), c.bytes);
        MinuteSeries series(kPeriod);
        EXPECT_EQ(loadMinuteCache(dir.path(), series, "2330", world.table, Region::China).status, BarCacheLoad::Rejected);
        // The stock record is taken; the series holds no bars of its own.
        EXPECT_EQ(series.header.stock.codeBytes(), QByteArrayView("2330"));
        // After a refused file the series holds kInitialBars bars, the same count a new series
        // starts with.
        EXPECT_EQ(series.count(), MinuteSeries::kInitialBars);
    }
    MinuteSeries series(kPeriod);
    EXPECT_TRUE(applyMinuteCacheBytes(series, header(1.03, 2)));   // no bars is still a file
    // A header with no records still yields one bar, just as a full load of zero bars does in the
    // forms tests.
    EXPECT_EQ(series.count(), 1);
}

TEST_F(MinuteCacheTest, MissingFilesAndUnknownCodes)
{
    MinuteSeries series(kPeriod);
    // The status is NoFile, yet the series already takes the stock record for "2330" from the
    // table.
    EXPECT_EQ(loadMinuteCache(dir.path(), series, "2330", world.table, Region::China).status, BarCacheLoad::NoFile);
    EXPECT_EQ(series.header.stock.codeBytes(), QByteArrayView("2330"));

    // An unknown code changes nothing and asks for no drawing.
    MinuteSeries untouched(kPeriod);
    load(untouched, 5);
    const QByteArray before = snapshot(untouched);
    // "9999" is not in world.table, so the load stops before it looks for any file.
    const BarCacheResult unknown = loadMinuteCache(dir.path(), untouched, "9999", world.table, Region::China);
    EXPECT_EQ(unknown.status, BarCacheLoad::UnknownStock);
    EXPECT_FALSE(unknown.redraw);
    EXPECT_EQ(snapshot(untouched), before);

    // A series that never received an instrument is not written.
    EXPECT_FALSE(saveMinuteCache(dir.path(), MinuteSeries(kPeriod)));
    EXPECT_FALSE(QDir(dir.path() + "/MIN10").exists());
}

TEST_F(MinuteCacheTest, AFileThatFailsToLoadLeavesAnEmptySeriesOfTheInstrument)
{
    // What a new chart holds once the instrument is named: no bar of the
    // instrument shown before may stay under the new header.
    MinuteSeries empty(kPeriod);
    // The expected state after any failed load: stock record and code flags set as the load sets
    // them, and no bars of its own.
    empty.header.stock = *world.table.FindStockByExactCode("2330");
    empty.header.flags = deriveCodeFlags(empty.header.stock, Region::China);

    struct Case { const char* what; QByteArray bytes; bool directory; BarCacheLoad status; };
    const Case cases[] = {
        {"no file", {}, false, BarCacheLoad::NoFile},
        {"a directory in its place", {}, true, BarCacheLoad::NoFile},
        {"wrong version", header(1.02, 2) + QByteArray(280, '\0'), false, BarCacheLoad::Rejected},
        {"not whole records", header(1.03, 2) + QByteArray(279, '\0'), false, BarCacheLoad::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The work directory is wiped and made again for each case, so a file or directory left by
        // an earlier case cannot be read.
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        // A directory at the file's path must be reported as NoFile, the same as no file at all.
        if (c.directory)
            ASSERT_TRUE(QDir().mkpath(filePath()));
        else if (!c.bytes.isNull())
            writeFile(filePath(), c.bytes);

        // Another instrument's bars were on show; a full load names "23301".
        world.show("23301");
        MinuteSeries series(kPeriod);
        // Seventy zero bars of "23301" fill the series, so any of them left after the load would
        // show in the snapshot.
        QByteArray payload = fullHeader("23301", kPeriod, 3, 70);
        for (int i = 0; i < 70; ++i)
            payload += fullBarBytes(FullBar{});
        ASSERT_EQ(applyMinuteFull(series, payload, world.context).status, BarFormStatus::Applied);

        const BarCacheResult r = loadMinuteCache(dir.path(), series, "2330", world.table, Region::China);
        EXPECT_EQ(r.status, c.status);
        // Every case, found or not, asks for a redraw, and the series must match the empty one
        // exactly, with none of the 70 "23301" bars left.
        EXPECT_TRUE(r.redraw);
        EXPECT_EQ(snapshot(series), snapshot(empty));
    }
}

TEST_F(MinuteCacheTest, AFullSeriesSavesAndLoadsBackButOneRecordMoreIsRefused)
{
    // The largest series a full load may give is written in save-data mode;
    // offline it must come back, not be refused at the cap.
    MinuteSeries saved(kPeriod);
    // The bars come from load so the header carries "2330"; ResetBars then grows the series to the
    // cap, and the header stays.
    load(saved, 3);
    saved.ResetBars(MinuteSeries::kMaxBars);
    // The last bar is marked so that the loaded copy can be checked at its far end.
    saved[MinuteSeries::kMaxBars - 1].close = 42;
    ASSERT_EQ(saved.count(), MinuteSeries::kMaxBars);
    ASSERT_TRUE(saveMinuteCache(dir.path(), saved));
    // At the cap the file is exactly kMinuteCacheMaxSize, which is 12 + 280 * kMaxBars.
    ASSERT_EQ(QFileInfo(filePath()).size(), kMinuteCacheMaxSize);

    struct Case { const char* what; qsizetype extraRecords; BarCacheLoad status; int count; };
    const Case cases[] = {
        {"exactly the cap", 0, BarCacheLoad::Loaded, MinuteSeries::kMaxBars},
        {"one record over", 1, BarCacheLoad::Rejected, MinuteSeries::kInitialBars},
    };
    const QByteArray full = readFile(filePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zeroed records are added to the saved file: none leaves it exactly at the cap, one puts
        // it a record over.
        writeFile(filePath(), full + QByteArray(280 * c.extraRecords, '\0'));
        MinuteSeries loaded(kPeriod);
        EXPECT_EQ(loadMinuteCache(dir.path(), loaded, "2330", world.table, Region::China).status, c.status);
        ASSERT_EQ(loaded.count(), c.count);
        if (c.status == BarCacheLoad::Loaded) {
            EXPECT_EQ(loaded[MinuteSeries::kMaxBars - 1].close, 42);
            // As for any load, the first visible index is the count minus 61.
            EXPECT_EQ(loaded.header.firstVisible, MinuteSeries::kMaxBars - 61);
        }
    }
}

TEST_F(MinuteCacheTest, RecordsAreReadAsUntrusted)
{
    K_MIN_BAR bar;
    // A default bar is turned into its record bytes, and two fields are then overwritten in place.
    auto bytes = bar.toBytes();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN close is written straight into the record; once applied, the close reads as 0.
    qToLittleEndian(nan, bytes.data() + K_MIN_BAR::kCloseOffset);
    // The time label is filled with 'A' to its full size with no terminator; it comes back as 23
    // 'A's, so the reader stays within the field.
    std::memset(bytes.data() + K_MIN_BAR::kTimeTextOffset, 'A', K_MIN_BAR::kTimeTextSize);
    MinuteSeries series(kPeriod);
    ASSERT_TRUE(applyMinuteCacheBytes(series,
                                      header(1.03, 99) + QByteArray(reinterpret_cast<const char*>(bytes.data()), 280)));
    EXPECT_EQ(series.header.decimals, 8);
    ASSERT_EQ(series.count(), 1);
    EXPECT_EQ(series[0].close, 0);
    EXPECT_EQ(text(series[0].timeText), QByteArray(23, 'A'));
}

TEST(MinuteCacheNames, CodesAreEncodedSoTheFileStaysInItsDirectory)
{
    struct Case { const char* code; int kind; int market; const char* name; };
    // Plain codes pass through; '.', '/' and '%' become %XX, so "../x" cannot leave MIN<period>.
    // '_' and '-' are kept, and an empty code gives an empty name.
    const Case cases[] = {
        {"2330", 96, 0, "96.0.2330"},
        {"\x91" "AG", 5, 3, "5.3.%91AG"},
        {"../x", 1, 1, "1.1.%2E%2E%2Fx"},
        {"a%b_c-d", 4, 2, "4.2.a%25b_c-d"},
        {"", 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STOCK_NAME stock;
        stock.setCode(c.code);
        stock.kind = uint16_t(c.kind);
        stock.market = uint8_t(c.market);
        EXPECT_EQ(barCacheFileName(stock), QString::fromLatin1(c.name));
    }
    STOCK_NAME stock;
    stock.setCode("2330");
    stock.kind = 96;
    // A path is built only from an absolute work directory and a nonzero period; a relative
    // directory or period 0 gives an empty string.
    EXPECT_EQ(minuteCachePath("/work", 5, stock), QStringLiteral("/work/MIN5/96.0.2330"));
    EXPECT_EQ(minuteCachePath("relative", 5, stock), QString());
    EXPECT_EQ(minuteCachePath("/work", 0, stock), QString());
}
