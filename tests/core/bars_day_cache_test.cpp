// The day cache file: a round trip through save and load, the checks a file
// must pass before its bars are used, and file names that stay in place.
#include "core/bars/bar_cache_name.h"
#include "core/bars/day_cache.h"
#include "core/bars/day_labels.h"

#include "bars_day_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::day_test;

namespace {

// A China futures code with its non-ASCII prefix byte.
const STOCK_NAME kFutures = stock("\x90" "CU1000", "CU1000", 4, 0);
const STOCK_NAME kTaiwanFutures = stock("ATXF", "TXF", 160, 0, big5("台指期"));

class ChartsDayCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        fillTable(table_, {kFutures, kTaiwanFutures});
    }

    QString work() const { return dir_.path(); }

    void writeFile(const STOCK_NAME& s, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir(work()).mkpath("DAY"));
        QFile file(dayCachePath(work(), s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // days trading days and the placeholder, every field set.
    static DaySeries fullSeries(const STOCK_NAME& s, int days)
    {
        DaySeries series = seriesOf(s, days);
        series.header.setDecimals(3);
        series.profitAmount = 1500;
        series.profitRate = -7;
        for (int i = 0; i < series.count(); ++i) {
            K_DAY_BAR& bar = series[i];
            bar.open = i + 0.5;
            bar.high = i + 1;
            bar.low = i;
            bar.decision = i + 0.25;
            bar.closeMinusDecision = bar.close - bar.decision;
            bar.mainRatio = -i;
            bar.volume = i * 10;
            bar.mainForce = -i;
            setBarText(bar.state, "PSS");
            writeDayLabel(bar.dateText, bar.time, slashLabelStyle(Region::China, {}));
            series.codes()[std::size_t(i)].display = 'U';
        }
        return series;
    }

    QTemporaryDir dir_;
    StockTable table_;
};

} // namespace

TEST_F(ChartsDayCache, RoundTrip)
{
    const DaySeries saved = fullSeries(kFutures, 100);
    ASSERT_TRUE(saveDayCache(work(), saved));

    // "DAY/<kind>.<market>.<code>", the prefix byte written as %90.
    const QString path = QDir(work()).filePath("DAY/4.0.%90CU1000");
    EXPECT_EQ(dayCachePath(work(), kFutures), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 20 + 280 * 101);
    EXPECT_EQ(qFromLittleEndian<double>(bytes.constData()), 1.08);
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 8), 3);
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 12), 1500);
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 16), -7);

    DaySeries loaded;
    const BarCacheResult r = loadDayCache(work(), loaded, kFutures.codeBytes(), table_, Region::China);
    EXPECT_EQ(r.status, BarCacheLoad::Loaded);
    EXPECT_TRUE(r.redraw && r.cursorToLatest);
    EXPECT_EQ(loaded.header.stock, kFutures);
    EXPECT_EQ(loaded.header.priceFormat(), "%.3f");
    EXPECT_EQ(loaded.header.firstVisible, 21);
    EXPECT_EQ(loaded.profitAmount, 1500);
    EXPECT_EQ(loaded.profitRate, -7);
    ASSERT_EQ(loaded.count(), saved.count());
    for (int i = 0; i < saved.count(); ++i) {
        SCOPED_TRACE(i);
        // The bars come back whole; the client codes are derived again before drawing.
        EXPECT_EQ(loaded[i].toBytes(), saved[i].toBytes());
        EXPECT_EQ(loaded.codes()[std::size_t(i)].display, ' ');
    }
    EXPECT_EQ(label(loaded[100]), gb("今日/明日 ").toStdString());
}

TEST_F(ChartsDayCache, SmallSeriesStartsAtBarZeroAndSaveReplacesTheFile)
{
    ASSERT_TRUE(saveDayCache(work(), fullSeries(kFutures, 100)));
    ASSERT_TRUE(saveDayCache(work(), fullSeries(kFutures, 40)));
    EXPECT_EQ(QFileInfo(dayCachePath(work(), kFutures)).size(), 20 + 280 * 41);
    DaySeries loaded;
    EXPECT_EQ(loadDayCache(work(), loaded, kFutures.codeBytes(), table_, Region::China).status, BarCacheLoad::Loaded);
    EXPECT_EQ(loaded.count(), 41);
    EXPECT_EQ(loaded.header.firstVisible, 0);
}

TEST_F(ChartsDayCache, FilesThatDoNotFitAreNotUsed)
{
    const QByteArray good = dayCacheBytes(fullSeries(kFutures, 3));
    QByteArray version107 = good;
    qToLittleEndian(1.07, version107.data());
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"20 + 281 bytes", good.left(20 + 281)},
        {"version 1.07", version107},
        {"header only, short", good.left(19)},
        {"a record short", good.left(good.size() - 1)},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(kFutures, c.bytes);
        DaySeries series = fullSeries(kTaiwanFutures, 5);
        const BarCacheResult r = loadDayCache(work(), series, kFutures.codeBytes(), table_, Region::China);
        EXPECT_EQ(r.status, BarCacheLoad::Rejected);
        // The chart was emptied for the instrument and still redraws.
        EXPECT_TRUE(r.redraw);
        EXPECT_FALSE(r.cursorToLatest);
        EXPECT_EQ(series.header.stock, kFutures);
        EXPECT_EQ(series.count(), DaySeries::kInitialBars);
        EXPECT_EQ(series.profitAmount, 0);
        // Nothing of the series shown before stays: it is a new chart's.
        DaySeries empty;
        empty.header.stock = kFutures;
        empty.header.flags = deriveCodeFlags(kFutures, Region::China);
        EXPECT_EQ(snapshot(series), snapshot(empty));
    }
}

TEST_F(ChartsDayCache, AFullSeriesSavesAndLoadsBackButOneRecordMoreIsRefused)
{
    // The longest series the forms may build is written in save-data mode;
    // offline it must come back, not be refused at the cap.
    DaySeries saved = fullSeries(kFutures, 3);
    saved.ResetBars(DaySeries::kMaxBars);
    saved[DaySeries::kMaxBars - 1].close = 42;
    ASSERT_EQ(saved.count(), DaySeries::kMaxBars);
    ASSERT_TRUE(saveDayCache(work(), saved));
    const QString path = dayCachePath(work(), kFutures);
    ASSERT_EQ(QFileInfo(path).size(), kDayCacheMaxSize);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray full = file.readAll();
    file.close();
    struct Case { const char* what; qsizetype extraRecords; BarCacheLoad status; int count; };
    const Case cases[] = {
        {"exactly the cap", 0, BarCacheLoad::Loaded, DaySeries::kMaxBars},
        {"one record over", 1, BarCacheLoad::Rejected, DaySeries::kInitialBars},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = full + QByteArray(280 * c.extraRecords, '\0');
        writeFile(kFutures, bytes);
        DaySeries loaded;
        EXPECT_EQ(loadDayCache(work(), loaded, kFutures.codeBytes(), table_, Region::China).status, c.status);
        ASSERT_EQ(loaded.count(), c.count);
        if (c.status == BarCacheLoad::Loaded)
            EXPECT_EQ(loaded[DaySeries::kMaxBars - 1].close, 42);

        // The same bytes without the file.
        DaySeries direct;
        EXPECT_EQ(applyDayCacheBytes(direct, bytes, Region::China), c.status == BarCacheLoad::Loaded);
    }
}

TEST_F(ChartsDayCache, MissingFileAndUnknownStock)
{
    DaySeries series = fullSeries(kTaiwanFutures, 5);
    const QByteArray before = snapshot(series);
    const BarCacheResult unknown = loadDayCache(work(), series, "2330", table_, Region::Taiwan);
    EXPECT_EQ(unknown.status, BarCacheLoad::UnknownStock);
    EXPECT_FALSE(unknown.redraw);
    EXPECT_EQ(snapshot(series), before);

    const BarCacheResult missing = loadDayCache(work(), series, "ATXF", table_, Region::Taiwan);
    EXPECT_EQ(missing.status, BarCacheLoad::NoFile);
    EXPECT_TRUE(missing.redraw);
    EXPECT_EQ(series.header.stock, kTaiwanFutures);
    EXPECT_TRUE(series.header.flags.futures);
    EXPECT_EQ(series.count(), DaySeries::kInitialBars);

    // A directory where the file should be is not read.
    ASSERT_TRUE(QDir().mkpath(dayCachePath(work(), kTaiwanFutures)));
    EXPECT_EQ(loadDayCache(work(), series, "ATXF", table_, Region::Taiwan).status, BarCacheLoad::NoFile);
}

// Kind, market and code used to be joined with nothing between them, so
// pairs like these shared one file and a chart could show another
// instrument's bars. Each now has its own file, and a file left under the old
// joined name is not read for either of them.
TEST_F(ChartsDayCache, InstrumentsThatSharedAnOldNameKeepTheirBarsApart)
{
    struct Pair { STOCK_NAME a, b; const char* oldName; };
    const Pair pairs[] = {
        {stock("1600000", "1600000", 1, 1), stock("00000", "00000", 11, 16), "111600000"},
        {stock("23A", "23A", 1, 1), stock("3A", "3A", 11, 2), "1123A"},
        {stock("0X", "0X", 1, 1), stock("X", "X", 1, 10), "110X"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.oldName);
        StockTable table;
        fillTable(table, {p.a, p.b});
        const QString oldPath = QDir(work()).filePath(QStringLiteral("DAY/") + p.oldName);
        EXPECT_NE(dayCachePath(work(), p.a), dayCachePath(work(), p.b));
        EXPECT_NE(dayCachePath(work(), p.a), oldPath);

        // b's bars under the old shared name; a's file is missing.
        ASSERT_TRUE(QDir(work()).mkpath("DAY"));
        QFile old(oldPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(dayCacheBytes(fullSeries(p.b, 30)));
        old.close();
        for (const STOCK_NAME& s : {p.a, p.b}) {
            DaySeries loaded;
            EXPECT_EQ(loadDayCache(work(), loaded, s.codeBytes(), table, Region::China).status,
                      BarCacheLoad::NoFile);
            EXPECT_EQ(loaded.header.stock, s);
        }
        EXPECT_TRUE(QFileInfo::exists(oldPath));   // left alone

        // Saved under the new names, each reads back its own bars.
        ASSERT_TRUE(saveDayCache(work(), fullSeries(p.a, 10)));
        ASSERT_TRUE(saveDayCache(work(), fullSeries(p.b, 20)));
        for (const auto& [s, bars] : {std::pair{p.a, 11}, std::pair{p.b, 21}}) {
            DaySeries loaded;
            ASSERT_EQ(loadDayCache(work(), loaded, s.codeBytes(), table, Region::China).status,
                      BarCacheLoad::Loaded);
            EXPECT_EQ(loaded.header.stock, s);
            EXPECT_EQ(loaded.count(), bars);
        }
    }
}

TEST_F(ChartsDayCache, BytesLevelChecks)
{
    DaySeries series;
    series.header.stock = kTaiwanFutures;
    series.header.flags = deriveCodeFlags(kTaiwanFutures, Region::Taiwan);

    // Labels are rebuilt from the times; decimals are clamped.
    DaySeries source = fullSeries(kTaiwanFutures, 2);
    source[0].time = dayTime(2008, 3, 19);
    source[0].dateText.fill('x');
    source[1].time = dayTime(2008, 3, 20);
    QByteArray bytes = dayCacheBytes(source);
    qToLittleEndian<int32_t>(99, bytes.data() + 8);
    ASSERT_TRUE(applyDayCacheBytes(series, bytes, Region::Taiwan));
    EXPECT_EQ(series.header.decimals, 8);
    EXPECT_EQ(label(series[0]), big5("2008/03/19(三)結算").toStdString());
    EXPECT_EQ(label(series[1]), big5("2008/03/20(四)").toStdString());
    EXPECT_EQ(label(series[2]), big5("今日/明日 ").toStdString());

    // More records than a series may hold.
    QByteArray huge(20 + qsizetype(DaySeries::kMaxBars + 1) * 280, '\0');
    qToLittleEndian(1.08, huge.data());
    const QByteArray before = snapshot(series);
    EXPECT_FALSE(applyDayCacheBytes(series, huge, Region::Taiwan));
    EXPECT_EQ(snapshot(series), before);

    // No records at all: one zero bar.
    EXPECT_TRUE(applyDayCacheBytes(series, huge.left(20), Region::Taiwan));
    EXPECT_EQ(series.count(), 1);
}

TEST_F(ChartsDayCache, FileNamesStayInTheDayDirectory)
{
    struct Case {
        QByteArray code;
        int kind, market;
        const char* name;
    };
    const Case cases[] = {
        {"1600000", 1, 1, "1.1.1600000"},
        {"\x90" "CU1000", 4, 0, "4.0.%90CU1000"},
        {"../x", 1, 0, "1.0.%2E%2E%2Fx"},
        {"a%2F", 2, 3, "2.3.a%252F"},
        {"A_B-c", 96, 0, "96.0.A_B-c"},
        {"1.2", 1, 1, "1.1.1%2E2"},   // a dot in the code is escaped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const STOCK_NAME s = stock(c.code, c.code, c.kind, c.market);
        EXPECT_EQ(barCacheFileName(s), QString::fromLatin1(c.name));
        EXPECT_EQ(dayCachePath(work(), s), work() + "/DAY/" + QString::fromLatin1(c.name));
    }
    EXPECT_TRUE(dayCachePath("relative/dir", kFutures).isEmpty());
    EXPECT_TRUE(dayCachePath(work(), STOCK_NAME{}).isEmpty());
    EXPECT_FALSE(saveDayCache("relative/dir", fullSeries(kFutures, 1)));
    EXPECT_FALSE(saveDayCache(work(), DaySeries{}));   // no instrument yet
}
