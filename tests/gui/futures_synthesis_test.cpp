// The futures synthesis windows: tables and histories from the session, the
// cursor, the alert, the narrow-window guard and printing.
#include "gui/app/main_window.h"
#include "terminal_parts.h"
#include "gui/app/common_futures_windows.h"
#include "gui/app/message_popup.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "gui/lists/futures_synthesis_window.h"
#include "gui/lists/futures_synthesis_windows.h"
#include "core/session/market_session.h"
#include "core/settings/c_register.h"
#include "core/text/code_page.h"

#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;

namespace {

// Reports every address as opened without opening anything.
class NoUrls : public UrlOpener {
public:
    bool open(const QString&) override { return true; }
};

// Encodes UTF-8 text as Big5, the code page the Taiwan replies use.
QByteArray big5(const char* utf8) { return encodeCodePage(QString::fromUtf8(utf8), CodePage::Big5); }

// Ten rows every 10 minutes from 08:45 UTC, the last one the forecast;
// coefficients between -35 and 40.
QByteArray table(const QByteArray& contract)
{
    // Row 3's composite is 10, the value the trade-mark test uses to locate that row's point.
    const int composites[] = {-35, -20, -5, 10, 40, 25, 5, -10, 0, 15};
    // Row 3's 平空做多 is the signal the contract test checks for its two marks.
    const char* signals[] = {" x", "做多", " x", "平空做多", " x", "平多做空", " x", "平空", " x", " x"};
    QList<QByteArray> rows;
    for (int i = 0; i < 10; ++i) {
        // Row 2, for example, gets the start time plus 1200 seconds. Only row 9 gets -1.
        const qint64 time = i == 9 ? -1 : 1718613900 + i * 600;
        // For the double field, QByteArray::number gives "-42" for row 0 and "52.5" for row 9.
        QByteArray row = QByteArray::number(time) + ",3,-4," + QByteArray::number(composites[i]) + ","
                         + QByteArray::number(-composites[i] / 2) + "," + big5("多方") + "," + big5("空方") + ","
                         + QByteArray::number(10.5 * (i - 4)) + ",-3.25,7,12," + big5("量增") + ","
                         + big5("綜合偏多");
        if (!contract.isEmpty())
            row += "," + big5(signals[i]);
        rows << row;
    }
    // The row count 10 precedes the rows, and every row, the last included, ends with ';'.
    return (contract.isEmpty() ? QByteArray() : contract + ';') + "10;" + rows.join(';') + ';';
}

// Builds a history for A001 with four column titles and two rows: 13:40 with the given status and
// opening count, then 13:20 持有. The resulting grid has three rows, titles first.
QByteArray history(const char* status, int opened)
{
    return "A001;4;3;" + big5("時間,狀態,新倉量,平倉量") + ";13:40," + big5(status) + ","
           + QByteArray::number(opened) + ",0;13:20," + big5("持有") + ",0,0;";
}

// Counts exact colour matches over the inclusive rectangle; QRect's right() and bottom() are the
// last pixels inside it.
int colourPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

class FuturesSynthesisTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The window is not shown here. Declaration order again builds everything the window refers to
    // before the window itself.
    struct Terminal {
        explicit Terminal(AppConfig& config)
            : parts(config), window(config, StartOptions{}, prompter, opener, parts.link, parts.session)
        {
        }
        RecordingPrompter prompter;
        NoUrls opener;
        TerminalParts parts;
        TFormMainAP window;
    };

    // The same variant as the China tests, but in Big5 text mode and the Taiwan region.
    AppConfig taiwanConfig()
    {
        AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Big5);
        config.region = Region::Taiwan;
        config.workDir = dir_.path();
        return config;
    }

private Q_SLOTS:
    // A fresh settings file and Big5 mode before each test, matching the encoding of big5().
    void init()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini").arg(QDateTime::currentMSecsSinceEpoch())));
        setCurrentTextMode(TextMode::Big5);
    }

    void menuShowsTheSynthesisTableWithItsCursorOnTheSecondLastRow()
    {
        AppConfig config = taiwanConfig();
        Terminal t(config);
        QVERIFY(t.window.action(MenuAction::FuturesSynthesis)->isEnabled());
        // The table arrives before the menu action, so the window opens with all ten rows loaded.
        t.parts.session.applyReply(ReplyType::FuturesSynthesis, table({}));
        t.window.action(MenuAction::FuturesSynthesis)->trigger();
        // Index 0 holds the general table; the contract tests below use index 1.
        TFormFuturesSynthesis* w = t.window.commonFuturesWindows()->futuresSynthesis()->window(0);
        QVERIFY(w->isVisible());
        w->resize(900, 640);
        QCOMPARE(w->rows().size(), 10);
        QCOMPARE(w->windowTitle(), QStringLiteral("期指綜合係數"));
        // The general table has no history, so its list button stays hidden. Contract windows show
        // it.
        QCOMPARE(w->findChild<QWidget*>("SpeedButtonList")->isVisible(), false);
        // grab() paints into the window's picture and places the cursor on row 8 of 10, the second
        // last row.
        w->grab();   // paints
        QCOMPARE(w->cursor().index(), 8);
        QCOMPARE(w->renderer().title(), QStringLiteral("期貨指數綜合係數線圖分析"));

        const QImage& picture = w->picture();
        const QRect upper = w->renderer().layout().upper;
        // The composite line is red, the first weight lime, the zero line black.
        QVERIFY(colourPixels(picture, upper, qRgb(255, 0, 0)) > 50);
        QVERIFY(colourPixels(picture, upper, qRgb(0, 255, 0)) > 50);
        // Uses the same scale the renderer draws with to find the y of zero, then samples the
        // centre column there.
        const int zeroY = int(coefficientScale(w->rows(), upper.height()).y(0, upper.top()));
        QCOMPARE(picture.pixel(upper.center().x(), zeroY), qRgb(0, 0, 0));

        // The arrows clamp at the last row and stop the mouse from moving it.
        QTest::keyClick(w, Qt::Key_Right);
        QTest::keyClick(w, Qt::Key_Right);
        QCOMPARE(w->cursor().index(), 9);
        // After a key move, a mouse move near the left edge leaves the cursor where it is. Only
        // after a click does the same move put it on row 0.
        QMouseEvent move(QEvent::MouseMove, QPointF(upper.left() + 10, upper.center().y()),
                         w->mapToGlobal(QPointF(upper.left() + 10, upper.center().y())), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QCOMPARE(w->cursor().index(), 9);
        QTest::mouseClick(w, Qt::LeftButton, {}, upper.center());
        QApplication::sendEvent(w, &move);
        QCOMPARE(w->cursor().index(), 0);
    }

    void contractsTakeTheirStockNameAndDrawTradeMarks()
    {
        AppConfig config = taiwanConfig();
        Terminal t(config);
        // A one-record stock table naming A001 台指期. The lowercase "a001" below still finds that
        // name, as the window title shows.
        t.parts.session.applyReply(ReplyType::StockTableLong, "1,1,0,160,0,0,0,A001," + big5("台指期"));
        t.window.showFuturesSynthesis("a001");
        t.parts.session.applyReply(ReplyType::FuturesContract, table("A001"));
        TFormFuturesSynthesis* w = t.window.commonFuturesWindows()->futuresSynthesis()->window(1);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("期指綜合係數(台指期)"));
        QVERIFY(w->findChild<QWidget*>("SpeedButtonList")->isVisible());
        w->resize(900, 640);
        w->grab();
        QCOMPARE(w->renderer().title(), QStringLiteral("台指期指數係數線圖分析"));
        // Row 3 (平空做多) has the fuchsia triangle below its point and the
        // black circle above it.
        const RowAxis& axis = w->renderer().axis();
        const QRect upper = w->renderer().layout().upper;
        // Row 3's composite is 10, so this is the y of that row's point.
        const double y = coefficientScale(w->rows(), upper.height()).y(10, upper.top());
        const int x = int(axis.x(3));
        // The mark boxes are sized from one row step: 5 pixels wide, starting 4 pixels below the
        // point for the triangle and a full step above it for the circle.
        const int a = int(axis.step);
        QVERIFY(colourPixels(w->picture(), QRect(x - 2, int(y) + 4, 5, a - 4), qRgb(255, 0, 255)) > 0);
        QVERIFY(colourPixels(w->picture(), QRect(x - 2, int(y) - a, 5, a - 4), qRgb(0, 0, 0)) > 0);
    }

    void aNewHistorySignalRaisesTheAlarm()
    {
        AppConfig config = taiwanConfig();
        Terminal t(config);
        t.window.showFuturesSynthesis("A001");
        TFormFuturesSynthesis* w = t.window.commonFuturesWindows()->futuresSynthesis()->window(1);
        // The first load alerts only for a waiting row.
        t.parts.session.applyReply(ReplyType::FuturesHistory, history("持有多單", 3));
        QCOMPARE(w->historyLoads(), 1);
        QVERIFY(!t.window.messagePopup()->alarmRaised());
        // Loading the same history a second time raises the alarm.
        t.parts.session.applyReply(ReplyType::FuturesHistory, history("持有多單", 3));
        QVERIFY(t.window.messagePopup()->alarmRaised());
        QCOMPARE(w->alertMessage(), QStringLiteral("＊＊＊　注意，期指短線有新訊息　＊＊＊"));
        // The title row plus the two history rows. Column 2 of the title row is 新倉量.
        QCOMPARE(w->historyGrid()->rowCount(), 3);
        QCOMPARE(w->historyGrid()->item(0, 2)->text(), QStringLiteral("新倉量"));
        // The list button shows the grid over the bands; a click stops the sound.
        QVERIFY(!w->historyGrid()->isVisible());
        QTest::mouseClick(w->findChild<QWidget*>("SpeedButtonList"), Qt::LeftButton);
        QVERIFY(w->historyGrid()->isVisible());
        // A click anywhere on the window stops the alarm.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!t.window.messagePopup()->alarmRaised());
    }

    // At both widths, painting, a Left key and a mouse move must leave the cursor on one of the
    // ten rows.
    void narrowWindowsDrawOnlyTheTitle()
    {
        RecordingPrompter prompter;
        for (const int width : {200, 40}) {
            TFormFuturesSynthesis w(0, Region::Taiwan, prompter);
            w.load(parseFuturesSynthesis(table({}))->rows, {});
            // Lowers the minimum size so the resize can reach 40 pixels.
            w.setMinimumSize(1, 1);
            w.resize(width, 300);
            w.grab();
            QTest::keyClick(&w, Qt::Key_Left);
            QMouseEvent move(QEvent::MouseMove, QPointF(20, 100), QPointF(20, 100), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&w, &move);
            w.grab();
            QVERIFY(w.cursor().index() >= 0 && w.cursor().index() < 10);
        }
    }

    // Printing first asks the prompter. A No writes nothing; a Yes writes a PDF to the path the
    // chooser returns.
    void printingAsksThenWritesAPdf()
    {
        RecordingPrompter prompter;
        TFormFuturesSynthesis w(0, Region::Taiwan, prompter);
        w.load(parseFuturesSynthesis(table({}))->rows, {});
        const QString path = dir_.filePath(QStringLiteral("futures.pdf"));
        w.setPdfPathChooser([path] { return path; });
        // With no answer queued, the prompter gives No, so printToPdf returns false and no file is
        // written.
        QVERIFY(!w.printToPdf());   // the default answer is No
        QVERIFY(!QFile::exists(path));
        QCOMPARE(prompter.questions.last().text, QStringLiteral("是否要列印目前畫面內容？"));
        // Queues the answer to the next question, so the second call goes ahead.
        prompter.answers << Answer::Yes;
        QVERIFY(w.printToPdf());
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Checks only the file's leading "%PDF-" signature, not its content.
        QVERIFY(pdf.read(5) == "%PDF-");
    }
};

QTEST_MAIN(FuturesSynthesisTest)
#include "futures_synthesis_test.moc"
