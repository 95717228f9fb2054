// The market trend strip's model: reply 13 into the rolling buffer, the
// window, the offline cache and the chart layout.
#include "core/codec/scramble_keys.h"
#include "core/config/brand_variant.h"
#include "core/files/cache_file.h"
#include "core/files/cache_names.h"
#include "core/session/market_session.h"
#include "core/text/text_mode.h"
#include "core/trend/trend_cache.h"
#include "core/trend/trend_layout.h"
#include "core/trend/trend_series.h"
#include "settings_test_fixture.h"

#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>

namespace qdx {
namespace {

// Trend sample times count seconds from midnight: 9 * 3600 = 32400.
constexpr int32_t kNineOClock = 9 * 3600;

// Trend replies and the cache are little-endian whatever the host order is.
void putLe(QByteArray& out, auto value)
{
    uchar bytes[sizeof(value)];
    qToLittleEndian(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), sizeof(value));
}

// A form-1 reply of n one-minute samples from `start`; sample i has trend
// i, dragon 2i and phoenix -i.
QByteArray formOneReply(int n, int32_t start = kNineOClock, int firstValue = 0)
{
    QByteArray out;
    // The layout is a form byte, an int16 count, then per sample an int32 time and three int16
    // values, 10 bytes each for form 1.
    putLe(out, uint8_t(1));
    putLe(out, int16_t(n));
    for (int i = 0; i < n; ++i) {
        const int v = firstValue + i;
        putLe(out, int32_t(start + 60 * i));
        putLe(out, int16_t(v));
        putLe(out, int16_t(2 * v));
        putLe(out, int16_t(-v));
    }
    return out;
}

// 270 samples set capacity and window to 270. One more into the full buffer drops the 20 oldest:
// 270 - 20 + 1 = 251, starting at trend 20.
TEST(TrendSeries, FullDaySizesTheBufferAndLaterSamplesScroll)
{
    TrendSeries series;
    ASSERT_EQ(series.apply(formOneReply(270)), TrendApply::Appended);
    EXPECT_EQ(series.capacity(), 270);
    EXPECT_EQ(series.window(), 270);
    EXPECT_EQ(series.count(), 270);
    EXPECT_EQ(series.samples()[5], (TrendSample{kNineOClock + 300, 5, 10, -5}));

    // One more sample into a full buffer of more than 40: the 20 oldest go.
    ASSERT_EQ(series.apply(formOneReply(1, kNineOClock + 60 * 270, 270)), TrendApply::Appended);
    EXPECT_EQ(series.count(), 251);
    EXPECT_EQ(series.samples().front().trend, 20);
    EXPECT_EQ(series.samples().back().trend, 270);
    EXPECT_EQ(series.capacity(), 270);
}

// A full buffer of 30 drops half: 30 - 15 + 1 = 16 samples, the oldest now trend 15.
TEST(TrendSeries, SmallBuffersDropHalfWhenFull)
{
    TrendSeries series;
    series.apply(formOneReply(30));
    series.apply(formOneReply(1, kNineOClock + 60 * 30, 30));
    EXPECT_EQ(series.count(), 16);
    EXPECT_EQ(series.samples().front().trend, 15);
}

// Form 0 sends a time and one int16 per sample, so dragon and phoenix stay 0. The extremes -300
// and 32767 keep their sign.
TEST(TrendSeries, FormZeroCarriesOnlyTheTrendAndValuesKeepTheirSign)
{
    QByteArray reply;
    putLe(reply, uint8_t(0));
    putLe(reply, int16_t(2));
    putLe(reply, int32_t(kNineOClock));
    putLe(reply, int16_t(-300));
    putLe(reply, int32_t(kNineOClock + 60));
    putLe(reply, int16_t(32767));
    TrendSeries series;
    ASSERT_EQ(series.apply(reply), TrendApply::Appended);
    ASSERT_EQ(series.count(), 2);
    EXPECT_EQ(series.samples()[0], (TrendSample{kNineOClock, -300, 0, 0}));
    EXPECT_EQ(series.samples()[1].trend, 32767);
}

TEST(TrendSeries, MalformedRepliesChangeNothing)
{
    const QByteArray good = formOneReply(3);
    QByteArray unknownForm = good;
    unknownForm[0] = 2;
    QByteArray negativeCount = good;
    // Bytes 1 and 2 are the count; 0xFFFF read as int16 is -1.
    negativeCount[1] = char(0xFF);
    negativeCount[2] = char(0xFF);
    const struct {
        const char* what;
        QByteArray payload;
    } cases[] = {
        {"empty", {}},
        {"no count", good.first(2)},
        {"unknown form", unknownForm},
        {"zero count", QByteArray("\x01\x00\x00", 3)},
        {"negative count", negativeCount},
        {"one byte short of its count", good.chopped(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrendSeries series;
        // Each case starts from 40 samples, so capacity 40 and the samples must both survive the
        // bad reply.
        series.apply(formOneReply(40, kNineOClock - 3600));
        const auto before = series.samples();
        EXPECT_EQ(series.apply(c.payload), TrendApply::Dropped);
        EXPECT_EQ(series.samples(), before);
        EXPECT_EQ(series.capacity(), 40);
    }
}

// The day is resent from 9:00 after 251 samples are held. It replaces them rather than appending,
// giving trends 1000 to 1269.
TEST(TrendSeries, ADaySentAgainReplacesInsteadOfMixing)
{
    TrendSeries series;
    series.apply(formOneReply(270));
    series.apply(formOneReply(1, kNineOClock + 60 * 270, 999));
    // After a reconnect the server sends the day again, same size.
    ASSERT_EQ(series.apply(formOneReply(270, kNineOClock, 1000)), TrendApply::Replaced);
    EXPECT_EQ(series.count(), 270);
    EXPECT_EQ(series.samples().front().trend, 1000);
    EXPECT_EQ(series.samples().back().trend, 1269);
    // A shorter resend replaces as well and keeps the buffer's size.
    ASSERT_EQ(series.apply(formOneReply(100, kNineOClock, 5000)), TrendApply::Replaced);
    EXPECT_EQ(series.count(), 100);
    EXPECT_EQ(series.capacity(), 270);
}

// The window runs from 30 to the capacity in steps of 30: eight steps down from 270 reach 30, and
// stepping further is clamped at either end.
TEST(TrendSeries, WindowMovesInStepsOfThirtyWithinItsRange)
{
    TrendSeries series;
    series.apply(formOneReply(270));
    series.stepWindow(+1);
    EXPECT_EQ(series.window(), 270);
    for (int i = 0; i < 8; ++i)
        series.stepWindow(-1);
    EXPECT_EQ(series.window(), 30);
    series.stepWindow(-1);
    EXPECT_EQ(series.window(), 30);
    series.stepWindow(+1);
    EXPECT_EQ(series.window(), 60);

    // Below 30 samples the range is the capacity alone, never empty.
    TrendSeries small;
    // With 20 samples, below 30, the only window is 20.
    small.apply(formOneReply(20));
    small.stepWindow(-1);
    EXPECT_EQ(small.window(), 20);
    small.stepWindow(+1);
    EXPECT_EQ(small.window(), 20);
}

// 251 samples are held but the cache holds all 270 slots of 16 bytes after an 8-byte version
// double, 1.02.
TEST(TrendCache, KeepsTheBufferSizeButNotStaleSlots)
{
    TrendSeries series;
    series.apply(formOneReply(270));
    series.apply(formOneReply(1, kNineOClock + 60 * 270, 270));   // 251 held
    const QByteArray bytes = trendCacheBytes(series);
    ASSERT_EQ(bytes.size(), 8 + 270 * 16);
    EXPECT_EQ(qFromLittleEndian<double>(bytes.constData()), 1.02);

    TrendSeries loaded;
    ASSERT_TRUE(loadTrendCache(loaded, bytes));
    EXPECT_EQ(loaded.capacity(), 270);
    EXPECT_EQ(loaded.window(), 270);
    EXPECT_EQ(loaded.samples(), series.samples());
}

TEST(TrendCache, RefusesFilesOfAnotherSizeOrVersion)
{
    TrendSeries series;
    series.apply(formOneReply(10));
    const QByteArray good = trendCacheBytes(series);
    QByteArray otherVersion = good;
    qToLittleEndian<double>(1.01, otherVersion.data());
    QByteArray notANumber = good;
    qToLittleEndian<double>(std::numeric_limits<double>::quiet_NaN(), notANumber.data());
    // Files one byte short, one byte long, cut inside the version, or carrying version 1.01 or NaN
    // are refused and the target keeps its 5 samples.
    for (const QByteArray& bad : {good.chopped(1), good + "x", good.first(7), otherVersion, notANumber}) {
        TrendSeries target;
        target.apply(formOneReply(5));
        EXPECT_FALSE(loadTrendCache(target, bad));
        EXPECT_EQ(target.count(), 5);
    }
}

// Window 240 of 270 samples draws trends 30 to 269. Sample i sits at x = i * 240 / 240, the plot
// being 50 narrower than the given width.
TEST(TrendLayout, NarrowWindowDrawsTheLastSlotsAcrossTheWholeWidth)
{
    TrendSeries series;
    series.apply(formOneReply(270));
    series.setWindow(240);
    const TrendChartLayout layout = layoutTrendChart(series, TrendChart::Trend, 290, 64, 12);
    ASSERT_TRUE(layout.drawable);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& line = layout.lines[0];
    ASSERT_EQ(line.size(), 240u);
    EXPECT_EQ(line.front().x(), 0.0);
    EXPECT_DOUBLE_EQ(line.back().x(), 239.0 * 240 / 240);
    EXPECT_NEAR(line.front().y(), layout.plotHeight, 1);   // trend 30, the minimum
    EXPECT_EQ(line.back().y(), 0.0);                  // trend 269, the maximum

    // Dragon and phoenix share one scale, so dragon 2*269 = 538 is the top and phoenix -269 the
    // bottom.
    const TrendChartLayout right = layoutTrendChart(series, TrendChart::DragonPhoenix, 290, 64, 12);
    ASSERT_EQ(right.lines.size(), 2u);
    EXPECT_EQ(right.lines[0].back().y(), 0.0);                   // dragon 538 is the top
    EXPECT_NEAR(right.lines[1].back().y(), right.plotHeight, 1);   // phoenix -269 the bottom
}

TEST(TrendLayout, GridZeroLineAndHourMarks)
{
    // The session opens at 9:30: the first mark of each later hour reads :00.
    TrendSeries series;
    // 120 samples from 9:30 with trends -60 to 59. The 10:00 sample is index 30, at x = 30 * 200 /
    // 120 = 50.
    series.apply(formOneReply(120, kNineOClock + 30 * 60, -60));   // trend -60 .. 59
    const TrendChartLayout layout = layoutTrendChart(series, TrendChart::Trend, 250, 64, 12);
    ASSERT_TRUE(layout.drawable);
    ASSERT_EQ(layout.hours.size(), 2u);
    EXPECT_EQ(layout.hours[0].label, QString(" 10:00"));
    EXPECT_DOUBLE_EQ(layout.hours[0].x, 30.0 * 200 / 120);
    EXPECT_EQ(layout.hours[1].label, QString(" 11:00"));
    std::vector<int> values;
    for (const auto& g : layout.grid)
        values.push_back(g.value);
    EXPECT_EQ(values, (std::vector<int>{50, 20, -30, -60}));
    ASSERT_TRUE(layout.zeroY);
    // The plot is 64 - 12 = 52 high. Zero lies 59 below the top of a 119 range: trunc(59 * 52 /
    // 119) = trunc(25.78) = 25.
    EXPECT_EQ(*layout.zeroY, 25);   // trunc(59 * 52 / 119)

    // A day whose data starts in the second half of an hour says so.
    TrendSeries late;
    // Samples from 9:20 for an hour, then one appended at 13:40 after a gap, which gets its own
    // mark.
    late.apply(formOneReply(60, kNineOClock + 20 * 60));
    late.apply(formOneReply(1, 13 * 3600 + 40 * 60, 7));
    const auto marks = layoutTrendChart(late, TrendChart::Trend, 250, 64, 12).hours;
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1].label, QString(" 13:30"));
}

TEST(TrendLayout, WhatIsNotDrawn)
{
    // 19 samples from -9 to 9 get a zero line but no grid values.
    TrendSeries small;
    small.apply(formOneReply(19, kNineOClock, -9));   // -9 .. 9
    const TrendChartLayout layout = layoutTrendChart(small, TrendChart::Trend, 250, 64, 12);
    ASSERT_TRUE(layout.drawable);
    EXPECT_TRUE(layout.grid.empty());
    EXPECT_TRUE(layout.zeroY);

    TrendSeries flat;
    QByteArray reply;   // form 0: dragon and phoenix are all 0
    putLe(reply, uint8_t(0));
    putLe(reply, int16_t(2));
    for (int i = 0; i < 2; ++i) {
        putLe(reply, int32_t(kNineOClock + 60 * i));
        putLe(reply, int16_t(i));
    }
    flat.apply(reply);
    EXPECT_TRUE(layoutTrendChart(flat, TrendChart::Trend, 250, 64, 12).drawable);
    // Dragon and phoenix are all 0 here, so that chart has no range to draw; the trend chart still
    // draws.
    EXPECT_FALSE(layoutTrendChart(flat, TrendChart::DragonPhoenix, 250, 64, 12).drawable);
    // A height of 23 leaves a plot of 11, less than the 12 of one text line.
    EXPECT_FALSE(layoutTrendChart(flat, TrendChart::Trend, 250, 23, 12).drawable);   // plot under a line
    EXPECT_FALSE(layoutTrendChart(TrendSeries{}, TrendChart::Trend, 250, 64, 12).drawable);
}

// Each test gets a settings store and a temporary work directory where the session writes its
// cache files.
class TrendSessionTest : public test::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        config_ = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Gb);
        config_.workDir = dir_.path();
    }
    AppConfig config_;
};

TEST_F(TrendSessionTest, SavedSeriesComesBackOffline)
{
    // For each region, an online session saves the series, and an offline session built from the
    // same config must load it back.
    for (const Region region : {Region::Taiwan, Region::China}) {
        SCOPED_TRACE(int(region));
        config_.region = region;
        config_.offline = false;
        config_.saveForOffline = true;
        MarketSession online(config_, kDemoScrambleKeys);
        QSignalSpy changed(&online, &MarketSession::trendChanged);
        online.applyReply(ReplyType::MarketTrend, formOneReply(270, kNineOClock, int(region) * 100));
        // The chopped reply is dropped, so it neither emits trendChanged nor rewrites the saved
        // file.
        online.applyReply(ReplyType::MarketTrend, formOneReply(2).chopped(1));   // dropped
        EXPECT_EQ(changed.count(), 1);
        const QString path = cachePath(config_.workDir, trendCacheFileName(region));
        ASSERT_TRUE(QFileInfo::exists(path));
        // The file is scrambled like every offline data file.
        EXPECT_EQ(readCacheFile(path, kDemoScrambleKeys.file, 8 + 270 * 16, kTrendCacheMaxSize),
                  trendCacheBytes(online.trendSeries()));

        config_.saveForOffline = false;
        config_.offline = true;
        MarketSession offline(config_, kDemoScrambleKeys);
        QSignalSpy redrawn(&offline, &MarketSession::trendChanged);
        // Loading emits trendChanged once, so views redraw the cached series.
        offline.loadOffline();
        EXPECT_EQ(redrawn.count(), 1);
        EXPECT_EQ(offline.trendSeries().samples(), online.trendSeries().samples());
    }
    EXPECT_EQ(trendCacheFileName(Region::Taiwan), QString("Weight.dat"));
    EXPECT_EQ(trendCacheFileName(Region::China), QString("CWeight.dat"));
}

} // namespace
} // namespace qdx
