// The market trend strip in the main window, fed through the session the
// way replies and the offline cache reach it.
#include "gui/app/main_window.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/trend_strip.h"
#include "gui/app/url_opener.h"
#include "core/settings/c_register.h"
#include "core/text/text_mode.h"
#include "core/trend/trend_series.h"
#include "terminal_parts.h"

#include <QAction>
#include <QMdiArea>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>
#include <QtTest>

#include <cmath>

using namespace qdx;

namespace {

// Reports success for any URL without opening anything, which lets the main window be built with
// no browser.
class NoUrlOpener : public UrlOpener {
public:
    bool open(const QString&) override { return true; }
};

// Appends the value's bytes in little-endian order, with sizeof(value) fixing the width. The casts
// in trendDay therefore choose each field's size: int16_t(270) appends 0x0E then 0x01.
void putLe(QByteArray& out, auto value)
{
    uchar bytes[sizeof(value)];
    qToLittleEndian(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), sizeof(value));
}

// A form-1 day of n minutes from 9:00: the trend swings through zero, the
// dragon line climbs and the phoenix line falls.
QByteArray trendDay(int n, int firstMinute = 0)
{
    // The layout is one byte for the form, an int16 count, then for each minute an int32 second of
    // the day and three int16 values. For example, i = 60 gives 36000 (10:00), trend lround(80·sin
    // 1.5) = 80, dragon 20 and phoenix -15.
    QByteArray out;
    putLe(out, uint8_t(1));
    putLe(out, int16_t(n));
    for (int i = firstMinute; i < firstMinute + n; ++i) {
        // With firstMinute 270 and n = 1, the single sample is at 9·3600 + 16200 = 48600, which is
        // 13:30.
        putLe(out, int32_t(9 * 3600 + 60 * i));
        putLe(out, int16_t(std::lround(80 * std::sin(i / 40.0))));
        putLe(out, int16_t(i / 3));
        putLe(out, int16_t(-i / 4));
    }
    return out;
}

// Only exact colour matches are counted, so blended edge pixels are left out and the thresholds in
// the tests are lower bounds.
int pixelsOf(const QImage& image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

class TrendStripTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    NoUrlOpener opener_;

    AppConfig makeConfig(Region region)
    {
        // Each window is built from a fresh default config for the given region, using the shared
        // temporary directory as its workDir.
        AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RB), currentTextMode());
        config.region = region;
        config.workDir = dir_.path();
        // Storing "0" keeps the trend panel from starting closed. topSwitchMovesAndOpensThePanel
        // overwrites it with "1".
        C_REGISTER::writeOneText(config.appKey(), "WeightIndexClose", "0");
        return config;
    }

    static void showLarge(TFormMainAP& window)
    {
        window.setWindowState(Qt::WindowNoState);
        // The normal state is set before resizing so the 1000×700 size takes effect.
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir_.isValid());
        // Each test gets a store file named by the current millisecond, so settings written in one
        // test are not read by the next.
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini").arg(QDateTime::currentMSecsSinceEpoch())));
        setCurrentTextMode(TextMode::Big5);
    }

    void repliesDrawBothChartsAndScroll()
    {
        AppConfig config = makeConfig(Region::Taiwan);
        RecordingPrompter prompter;
        TerminalParts parts(config);
        TFormMainAP window(config, StartOptions{}, prompter, opener_, parts.link, parts.session);
        showLarge(window);
        auto* strip = window.findChild<TrendStrip*>("TrendStrip");
        QVERIFY(strip);
        // Before any reply arrives, the caption is shown and the chart splitter is hidden.
        QVERIFY(window.findChild<QWidget*>("TrendCaption")->isVisible());
        QVERIFY(!window.findChild<QWidget*>("SplitterTrend")->isVisible());

        parts.session.applyReply(ReplyType::MarketTrend, trendDay(270));
        QTRY_VERIFY(window.findChild<QWidget*>("SplitterTrend")->isVisible());
        QVERIFY(!window.findChild<QWidget*>("TrendCaption")->isVisible());
        QTRY_VERIFY(!strip->chartImage(TrendChart::Trend).isNull());
        const QImage left = strip->chartImage(TrendChart::Trend);
        const QImage right = strip->chartImage(TrendChart::DragonPhoenix);
        QCOMPARE(left.size(), window.findChild<QWidget*>("ImageTrendLeft")->size());
        QVERIFY(pixelsOf(left, QColor(0x80, 0, 0)) > 100);      // the maroon trend line and caption
        QVERIFY(pixelsOf(left, QColor(0x80, 0x80, 0x80)) > 50);  // the gray zero line
        QVERIFY(pixelsOf(left, QColor(0xC0, 0xC0, 0xC0)) > 20);  // hour marks and grid
        QVERIFY(pixelsOf(right, Qt::red) > 100);                  // dragon line and legend
        QVERIFY(pixelsOf(right, Qt::blue) > 100);                 // phoenix line and legend

        // A sample a minute: the full buffer drops its 20 oldest and the picture moves.
        parts.session.applyReply(ReplyType::MarketTrend, trendDay(1, 270));
        // 270 samples plus one overflow the buffer, which drops its 20 oldest: 271 − 20 = 251.
        QCOMPARE(parts.session.trendSeries().count(), 251);
        QTRY_VERIFY(strip->chartImage(TrendChart::Trend) != left);

        // The up-down control narrows and widens the window by 30 samples.
        auto* narrower = window.findChild<QToolButton*>("TrendWindowNarrower");
        QVERIFY(narrower && narrower->isVisible());
        const QImage before = strip->chartImage(TrendChart::Trend);
        QTest::mouseClick(narrower, Qt::LeftButton);
        // Narrowing takes the window from 270 to 240, and widening brings it back to 270.
        QCOMPARE(parts.session.trendSeries().window(), 240);
        QVERIFY(strip->chartImage(TrendChart::Trend) != before);
        QTest::mouseClick(window.findChild<QToolButton*>("TrendWindowWider"), Qt::LeftButton);
        QCOMPARE(parts.session.trendSeries().window(), 270);
    }

    void offlineStartShowsTheSavedStrip()
    {
        AppConfig config = makeConfig(Region::China);
        config.saveForOffline = true;
        {
            TerminalParts online(config);
            online.session.applyReply(ReplyType::MarketTrend, trendDay(270));
        }
        config.saveForOffline = false;
        config.offline = true;
        RecordingPrompter prompter;
        TerminalParts parts(config);
        TFormMainAP window(config, StartOptions{}, prompter, opener_, parts.link, parts.session);
        showLarge(window);
        // loadOffline is called after the window is shown. The 270 samples it restores match the
        // saved day.
        parts.session.loadOffline();
        QCOMPARE(parts.session.trendSeries().count(), 270);
        auto* strip = window.findChild<TrendStrip*>("TrendStrip");
        QTRY_VERIFY(!strip->chartImage(TrendChart::Trend).isNull());
        QVERIFY(pixelsOf(strip->chartImage(TrendChart::Trend), QColor(0x80, 0, 0)) > 100);
        QVERIFY(pixelsOf(strip->chartImage(TrendChart::DragonPhoenix), Qt::blue) > 100);
    }

    void topSwitchMovesAndOpensThePanel()
    {
        AppConfig config = makeConfig(Region::Taiwan);
        // Overwriting the "0" stored by makeConfig makes the panel start hidden.
        C_REGISTER::writeOneText(config.appKey(), "WeightIndexClose", "1");
        RecordingPrompter prompter;
        TerminalParts parts(config);
        TFormMainAP window(config, StartOptions{}, prompter, opener_, parts.link, parts.session);
        showLarge(window);
        QWidget* panel = window.findChild<QWidget*>("PanelTrend");
        QVERIFY(!panel->isVisible());
        window.action(MenuAction::WeightIndexTop)->trigger();
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(!window.action(MenuAction::WeightIndexClose)->isChecked());
        // After the first trigger the panel sits above the workspace area, and a second trigger
        // moves it below.
        QTRY_VERIFY(panel->geometry().bottom() <= window.workspaceArea()->geometry().top());
        window.action(MenuAction::WeightIndexTop)->trigger();
        QTRY_VERIFY(panel->geometry().top() >= window.workspaceArea()->geometry().bottom());
    }
};

QTEST_MAIN(TrendStripTest)
#include "trend_strip_test.moc"
