// The signal pop-up offscreen: queued signals one after another with the jump
// button, speech and sound switches, the queue cap, web mode, question mode
// and the alarm beep.
#include "gui/app/message_popup.h"
#include "gui/app/recording_prompter.h"
#include "core/config/clock.h"
#include "core/settings/c_register.h"
#include "core/shell/recording_sound_sink.h"
#include "core/text/text_mode.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace qdx;

namespace {
// Exercises TOKBottomDlgShowMsg through its public queue, show and close calls, with a ManualClock
// and a RecordingSoundSink handed in through PopupEnvironment so timing and sound can be checked
// without waiting or playing audio. Each test starts from a fresh settings store file, so switches
// written with setSwitch reach only the pop-up built in that test. Where a test needs the next
// queued item to appear after a close, it connects queueCheckRequested to showPopup with a queued
// connection. The next show then happens on a later event-loop pass, which QTRY_* or processEvents
// waits for.
const QString kSetupKey = QStringLiteral("Software\\QDX\\PopupTest\\Setup");
// Caption expected while nothing is being spoken, including after every close.
const QString kInfoCaption = QStringLiteral("**** 信息 ****");
// Caption expected while a spoken signal is on show.
const QString kSpeechCaption = QStringLiteral("**** 國際智能語音播報系統 ****");
// The escape character, one or two of which prefix a coded signal in these tests.
const QString kEsc = QString(QChar(27));
} // namespace

// Test object; Qt runs each private slot as a test, calling init before each one.
class MessagePopupTest : public QObject {
    Q_OBJECT

private:
    // Holds the per-test store files; it must be valid before any store file path is taken from
    // it.
    QTemporaryDir dir_;
    // Shared by every pop-up the fixture builds and reset in init, so played and beeps count only
    // the current test.
    RecordingSoundSink sink_;
    // Shared time source that the pop-up reads for pacing and alarm beeps; tests move it by hand.
    ManualClock clock_;
    // Incremented in init to give each test its own store file name.
    int storeNumber_ = 0;

    // Builds a pop-up for the Taiwan region and Big5 text mode, wired to the fixture's sink and
    // clock; neverSpeak is passed through to the environment.
    std::unique_ptr<TOKBottomDlgShowMsg> makePopup(bool neverSpeak = false)
    {
        PopupEnvironment env;
        env.setupKey = kSetupKey;
        env.region = Region::Taiwan;
        env.systemMode = TextMode::Big5;
        env.neverSpeak = neverSpeak;
        env.sound = &sink_;
        env.clock = &clock_;
        auto popup = std::make_unique<TOKBottomDlgShowMsg>(env);
        // The played URLs checked later start with the second address here, followed by the query
        // the pop-up appends.
        popup->setSoundServices({QString(), QStringLiteral("http://snd.example/play.asp?")});
        return popup;
    }

    // Writes a text switch under kSetupKey in the current store; if the write fails, QVERIFY marks
    // the test failed and returns from this helper only.
    static void setSwitch(const char* name, const char* value)
    {
        QVERIFY(C_REGISTER::writeOneText(kSetupKey, QString::fromLatin1(name), QString::fromLatin1(value)));
    }

    // Looks up a named child widget; qFatal stops the whole run because a function returning a
    // pointer cannot use QVERIFY.
    template <typename T>
    static T* child(const TOKBottomDlgShowMsg& popup, const char* name)
    {
        auto* widget = popup.findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr)
            qFatal("no child %s", name);
        return widget;
    }

    static QString shownText(const TOKBottomDlgShowMsg& popup)
    {
        return child<QLabel>(popup, "LabelMsg")->text();
    }

    // isVisible is also false whenever the pop-up itself is hidden, so this is only meaningful
    // while it shows.
    static bool jumpShown(const TOKBottomDlgShowMsg& popup)
    {
        return child<QPushButton>(popup, "BitBtnJump")->isVisible();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Set once for the run to match the Big5 system mode given to every pop-up.
        setCurrentTextMode(TextMode::Big5);
    }

    void init()
    {
        // A new file per test, for example store-1.ini then store-2.ini, so stored switches never
        // carry over.
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini").arg(++storeNumber_)));
        sink_ = RecordingSoundSink();
        // Alarm tick times in the alarm test are chosen relative to this 10'000 ms start.
        clock_.setNowMs(10'000);
    }

    void signalsShowInTurnWithJumpOnlyForKnownCodes()
    {
        auto popup = makePopup();
        popup->setCodeLookup([](const QByteArray& code) {
            // NOSPACE is accepted here yet gets no jump button below, which shows the lookup is
            // not what hides it.
            return code == "2330" || code == "NOSPACE";
        });
        connect(popup.get(), &TOKBottomDlgShowMsg::queueCheckRequested, popup.get(),
                &TOKBottomDlgShowMsg::showPopup, Qt::QueuedConnection);
        QSignalSpy jumps(popup.get(), &TOKBottomDlgShowMsg::jumpRequested);

        // One escape before the code; the shown text below drops the escape and the code.
        popup->addStockMessage(kEsc + QStringLiteral("2330 台積電 買進訊號"));
        // Two escapes and a code the lookup rejects, so this one shows without a jump button.
        popup->addStockMessage(kEsc + kEsc + QStringLiteral("9999 未知商品 賣出"));
        // Without a space there is no code, so the lookup is never asked.
        popup->addStockMessage(kEsc + QStringLiteral("NOSPACE"));
        popup->showPopup();

        QVERIFY(popup->isVisible());
        QCOMPARE(shownText(*popup), QStringLiteral("台積電 買進訊號"));
        QVERIFY(jumpShown(*popup));
        QCOMPARE(popup->windowTitle(), kSpeechCaption);
        // QTRY polls until the opacity reaches 1.0 instead of expecting it at once.
        QTRY_COMPARE(popup->windowOpacity(), 1.0);
        // Showing takes the first message off the queue, leaving the other two.
        QCOMPARE(popup->queuedMessages().size(), 2);
        QTest::mouseClick(child<QPushButton>(*popup, "BitBtnJump"), Qt::LeftButton);
        QCOMPARE(jumps.size(), 1);
        QCOMPARE(jumps.first().first().toByteArray(), QByteArray("2330"));
        // popupResult records which button closed the pop-up; Escape later gives Cancel.
        QCOMPARE(popup->popupResult(), PopupResult::Jump);

        // The queued connection shows the next message only once the event loop runs, so QTRY
        // waits for it.
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(shownText(*popup), QStringLiteral("未知商品 賣出"));
        QVERIFY(!jumpShown(*popup));
        QTest::mouseClick(child<QPushButton>(*popup, "BitBtnOK"), Qt::LeftButton);
        QCOMPARE(popup->popupResult(), PopupResult::Ok);

        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(shownText(*popup), QStringLiteral("NOSPACE"));
        QVERIFY(!jumpShown(*popup));
        QTest::keyClick(popup.get(), Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QCOMPARE(popup->popupResult(), PopupResult::Cancel);
        QCOMPARE(popup->windowTitle(), kInfoCaption);
        QVERIFY(popup->isEmpty());
        QCOMPARE(jumps.size(), 1);

        // The sound requests take the code from the text after the control
        // characters; the text without a signal word plays nothing.
        QCOMPARE(sink_.played.size(), 2);
        // FullyEncoded keeps the percent-encoding, so the comparison is against the exact query
        // that was sent.
        QCOMPARE(sink_.played.at(0).query(QUrl::FullyEncoded),
                 QStringLiteral("code=233.0%20%E5%8F%B0.&type=Buy"));
        QCOMPARE(sink_.played.at(1).query(QUrl::FullyEncoded),
                 QStringLiteral("code=999.9%20%E6%9C%AA.&type=Sell"));
    }

    // A server flooding signals cannot keep the user stuck behind them: the
    // first few follow at once, then each close is followed by a pause that
    // doubles up to a cap, and every message is still shown, in order.
    void burstOfPopupsIsPacedAndNoneIsLost()
    {
        auto popup = makePopup();
        connect(popup.get(), &TOKBottomDlgShowMsg::queueCheckRequested, popup.get(),
                &TOKBottomDlgShowMsg::showPopup, Qt::QueuedConnection);
        QStringList sent;
        // Eleven messages give ten closes that are each followed by another message, one per entry
        // in pauses.
        for (int i = 0; i < 11; ++i) {
            sent << QStringLiteral("訊息 %1").arg(i);
            popup->addStockMessage(sent.last());
        }
        // The pause after each close but the last.
        const QList<qint64> pauses{0, 0, 0, 1000, 2000, 4000, 8000, 16000, 30000, 30000};
        popup->showPopup();
        QVERIFY(popup->isVisible());
        QStringList seen{shownText(*popup)};
        for (const qint64 pause : pauses) {
            popup->accept();
            // Delivers the queued queueCheckRequested, which shows the next message at once when
            // no pause applies.
            QCoreApplication::processEvents();
            if (pause > 0) {
                QVERIFY2(!popup->isVisible(), qPrintable(QStringLiteral("pause %1").arg(pause)));
                // The clock has not moved since the close, so the whole pause is still
                // outstanding.
                QCOMPARE(popup->msUntilNextShow(), pause);
                // One millisecond early the pop-up must stay hidden; one more millisecond and the
                // same call shows it.
                clock_.advanceMs(pause - 1);
                popup->showPopup();
                QVERIFY(!popup->isVisible());
                clock_.advanceMs(1);
                popup->showPopup();   // what the pause timer does when it runs out
            }
            QVERIFY(popup->isVisible());
            seen << shownText(*popup);
        }
        QCOMPARE(seen, sent);
        popup->accept();
        QVERIFY(popup->isEmpty());

        // A quiet minute ends the burst: the next ones follow at once again.
        clock_.advanceMs(60'000);
        popup->addStockMessage(QStringLiteral("a"));
        popup->addStockMessage(QStringLiteral("b"));
        popup->showPopup();
        QVERIFY(popup->isVisible());
        popup->accept();
        QCoreApplication::processEvents();
        QVERIFY(popup->isVisible());
        QCOMPARE(shownText(*popup), QStringLiteral("b"));
    }

    // A signal arriving while the user types in another window of the terminal
    // asks the window system to show it without activation, so the keys stay
    // with the line edit. (The offscreen platform activates every window it
    // shows whatever is asked, so the request itself is what is checked.)
    void showingDoesNotTakeFocusFromTyping()
    {
        // A separate top-level window with a focused line edit stands in for the user typing
        // elsewhere.
        QWidget window;
        auto* edit = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);

        auto popup = makePopup();
        popup->addStockMessage(kEsc + QStringLiteral("2330 台積電 買進訊號"));
        popup->showPopup();
        QVERIFY(popup->isVisible());
        // Set because another window was active when the signal arrived.
        QVERIFY(popup->testAttribute(Qt::WA_ShowWithoutActivating));
        popup->accept();

        // With no window of the terminal active, the pop-up may take focus.
        window.hide();
        // QTRY waits until hiding the window leaves no active window.
        QTRY_VERIFY(QApplication::activeWindow() == nullptr);
        popup->addStockMessage(QStringLiteral("next"));
        popup->showPopup();
        QVERIFY(popup->isVisible());
        QVERIFY(!popup->testAttribute(Qt::WA_ShowWithoutActivating));
        popup->accept();
    }

    void speechSwitches_data()
    {
        // An empty value means the switch is not written at all.
        QTest::addColumn<QByteArray>("speechShow");
        QTest::addColumn<bool>("neverSpeak");
        QTest::addColumn<bool>("speaks");
        QTest::newRow("on") << QByteArray() << false << true;
        // A stored "0" counts as on, the same as having no value.
        QTest::newRow("stored 0 is on") << QByteArray("0") << false << true;
        QTest::newRow("switched off") << QByteArray("1") << false << false;
        // neverSpeak from the environment silences speech even with the switch unset.
        QTest::newRow("stocks-only brand") << QByteArray() << true << false;
    }

    void speechSwitches()
    {
        QFETCH(QByteArray, speechShow);
        QFETCH(bool, neverSpeak);
        QFETCH(bool, speaks);
        if (!speechShow.isEmpty())
            setSwitch("SpeechShow", speechShow.constData());
        auto popup = makePopup(neverSpeak);
        popup->addStockMessage(QStringLiteral("600000 某商品 買進"));
        popup->showPopup();
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->windowTitle(), speaks ? kSpeechCaption : kInfoCaption);
        QCOMPARE(child<QLabel>(*popup, "ImageSpeech")->isVisible(), speaks);
        if (speaks) {
            QCOMPARE(sink_.played.size(), 1);
            // The code part is the first six characters with a dot after each group of three:
            // 600000 becomes 600.000. here.
            QCOMPARE(sink_.played.first().toEncoded(),
                     QByteArray("http://snd.example/play.asp?code=600.000.&type=Buy"));
        } else {
            QVERIFY(sink_.played.isEmpty());
        }
        popup->accept();
        QCOMPARE(popup->windowTitle(), kInfoCaption);
        // isVisibleTo checks the image's own hidden state, since the hidden pop-up makes plain
        // isVisible false anyway.
        QVERIFY(!child<QLabel>(*popup, "ImageSpeech")->isVisibleTo(popup.get()));
    }

    void queueAndLinesAreCapped()
    {
        auto popup = makePopup();
        // Fifty more than the cap, so the fifty oldest messages and lines must be dropped.
        const qsizetype total = TOKBottomDlgShowMsg::kMaxQueuedMessages + 50;
        for (qsizetype i = 0; i < total; ++i) {
            popup->addStockMessage(QStringLiteral("message %1").arg(i));
            popup->addLine(QStringLiteral("line %1").arg(i));
        }
        QCOMPARE(popup->queuedMessages().size(), TOKBottomDlgShowMsg::kMaxQueuedMessages);
        QCOMPARE(popup->queuedMessages().first(), QStringLiteral("message 50"));
        QCOMPARE(popup->queuedMessages().last(), QStringLiteral("message %1").arg(total - 1));
        QCOMPARE(popup->lines().size(), TOKBottomDlgShowMsg::kMaxLines);
        QCOMPARE(popup->lines().first(), QStringLiteral("line 50"));

        // Lines are shown before the queue; closing empties them, not the queue.
        popup->showPopup();
        auto* memo = child<QPlainTextEdit>(*popup, "MemoMsg");
        QVERIFY(memo->isVisible());
        // One text block per line, so the memo holds exactly kMaxLines blocks.
        QCOMPARE(memo->document()->blockCount(), int(TOKBottomDlgShowMsg::kMaxLines));
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("line 50\n")));
        // Closing clears the lines, while the queued messages wait for clearMessages.
        popup->accept();
        QVERIFY(popup->lines().isEmpty());
        QCOMPARE(popup->queuedMessages().size(), TOKBottomDlgShowMsg::kMaxQueuedMessages);
        popup->clearMessages();
        QVERIFY(popup->isEmpty());
    }

    void lineArrivingWhileSomethingElseShowsFollowsIt_data()
    {
        QTest::addColumn<bool>("web");
        QTest::newRow("signal on show") << false;
        QTest::newRow("web page on show") << true;
    }

    void lineArrivingWhileSomethingElseShowsFollowsIt()
    {
        QFETCH(bool, web);
        auto popup = makePopup();
        connect(popup.get(), &TOKBottomDlgShowMsg::queueCheckRequested, popup.get(),
                &TOKBottomDlgShowMsg::showPopup, Qt::QueuedConnection);
        if (web)
            QVERIFY(popup->setBrowser(QStringLiteral("https://news.example/daily")));
        else
            popup->addStockMessage(kEsc + QStringLiteral("2330 買進訊號"));
        popup->showPopup();
        QVERIFY(popup->isVisible());
        // Added while a signal or web page is already showing; it must appear after the close, not
        // replace what is on screen.
        popup->addLine(QStringLiteral("登入失敗"));
        popup->accept();
        QTRY_VERIFY(popup->isVisible());
        auto* memo = child<QPlainTextEdit>(*popup, "MemoMsg");
        QVERIFY(memo->isVisible());
        QCOMPARE(memo->toPlainText(), QStringLiteral("登入失敗"));
        // By the time the line shows, any web address from before has been cleared.
        QVERIFY(popup->browserAddress().isEmpty());
        popup->accept();
        QVERIFY(popup->isEmpty());
    }

    void webModeLoadsOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("data") << QStringLiteral("data:text/html,<script>alert(1)</script>");
        QTest::newRow("no host") << QStringLiteral("http://");
    }

    void webModeLoadsOnlyWebAddresses()
    {
        QFETCH(QString, address);
        auto popup = makePopup();
        // setBrowser refuses each of these, so the browser address stays empty and there is
        // nothing to show.
        QVERIFY(!popup->setBrowser(address));
        QVERIFY(popup->browserAddress().isEmpty());
        popup->showPopup();
        QVERIFY(!popup->isVisible());
        QVERIFY(popup->webPane()->url().isEmpty());
    }

    void webModeShowsPageAndClearsItOnClose()
    {
        auto popup = makePopup();
        const QString address = QStringLiteral("https://news.example/daily?day=1");
        QVERIFY(popup->setBrowser(address));
        popup->showPopup();
        QVERIFY(popup->isVisible());
        // Web mode resizes the pop-up to the fixed web client size.
        QCOMPARE(popup->size(), TOKBottomDlgShowMsg::kWebClientSize);
        QCOMPARE(popup->webPane()->url(), QUrl(address));
        auto* page = child<QLabel>(*popup, "WebPaneAddress");
        QVERIFY(page->isVisible());
        QCOMPARE(page->text(), address);
        // The address label must sit entirely above the OK button.
        QVERIFY(page->geometry().bottom() < child<QPushButton>(*popup, "BitBtnOK")->geometry().top());

        popup->accept();
        QVERIFY(popup->browserAddress().isEmpty());
        QVERIFY(popup->webPane()->url().isEmpty());
        QVERIFY(page->text().isEmpty());
        // Closing cleared the address, so this call leaves the pop-up hidden.
        popup->showPopup();   // nothing left to show
        QVERIFY(!popup->isVisible());
    }

    void questionModeAnswersWithTheCheckBox_data()
    {
        QTest::addColumn<bool>("clickOk");
        QTest::addColumn<bool>("check");
        QTest::newRow("run, do not ask again") << true << true;
        QTest::newRow("do not run") << false << false;
        QTest::newRow("do not run, do not ask again") << false << true;
    }

    void questionModeAnswersWithTheCheckBox()
    {
        QFETCH(bool, clickOk);
        QFETCH(bool, check);
        auto popup = makePopup();
        popup->addStockMessage(QStringLiteral("waiting signal"));
        RecordingPrompter prompter;
        QString okCaption;
        bool boxShownUnchecked = false;
        QString memoText;
        // The prompter calls this handler with the question dialog; its return value is taken as
        // the dialog's result.
        prompter.dialogHandlers << [&](QDialog& dialog) {
            dialog.show();
            auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxNoAsk"));
            // The no-ask box must be visible and start unchecked on every question.
            boxShownUnchecked = box->isVisible() && !box->isChecked();
            okCaption = dialog.findChild<QPushButton*>(QStringLiteral("BitBtnOK"))->text();
            memoText = dialog.findChild<QPlainTextEdit*>(QStringLiteral("MemoMsg"))->toPlainText();
            if (check)
                QTest::mouseClick(box, Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QPushButton*>(clickOk ? QStringLiteral("BitBtnOK")
                                                                     : QStringLiteral("BitBtnCancel")),
                              Qt::LeftButton);
            // After the button click the dialog holds Accepted or Rejected, which ask turns into
            // answer.accepted.
            return dialog.result();
        };
        // The two text lines go into the memo joined by a newline; the two captions name the OK
        // and Cancel buttons.
        const PopupAnswer answer = popup->ask(
            prompter, {QStringLiteral("目前發現有 2 個螢幕可供使用"), QStringLiteral("請以下列步驟操作:")},
            QStringLiteral("運行"), QStringLiteral("不運行"));
        QCOMPARE(answer.accepted, clickOk);
        // The checkbox answer is reported independently of which button was pressed.
        QCOMPARE(answer.dontAskAgain, check);
        QVERIFY(boxShownUnchecked);
        QCOMPARE(okCaption, QStringLiteral("運行"));
        QCOMPARE(memoText, QStringLiteral("目前發現有 2 個螢幕可供使用\n請以下列步驟操作:"));

        // The queued signal comes next, as an ordinary message.
        QVERIFY(!popup->isVisible());
        popup->showPopup();
        QCOMPARE(shownText(*popup), QStringLiteral("waiting signal"));
        // After the question, the pop-up is back in ordinary mode: cancel and the checkbox are
        // hidden and OK has its usual caption.
        QVERIFY(!child<QPushButton>(*popup, "BitBtnCancel")->isVisible());
        QVERIFY(!child<QCheckBox>(*popup, "CheckBoxNoAsk")->isVisible());
        QCOMPARE(child<QPushButton>(*popup, "BitBtnOK")->text(), QStringLiteral("關 閉"));
    }

    void questionAnsweredWithoutShowingLeavesNoQuestionBehind()
    {
        auto popup = makePopup();
        RecordingPrompter prompter;   // no handler: rejected without showing
        const PopupAnswer answer = popup->ask(prompter, {QStringLiteral("q")}, QStringLiteral("運行"),
                                              QStringLiteral("不運行"));
        QVERIFY(!answer.accepted);
        // A rejected question leaves nothing queued for later display.
        QVERIFY(popup->isEmpty());
        popup->addStockMessage(QStringLiteral("next"));
        popup->showPopup();
        QVERIFY(!child<QPushButton>(*popup, "BitBtnCancel")->isVisible());
    }

    void alarmsQueueUnlessSwitchedOffAndBeepUntilInput_data()
    {
        QTest::addColumn<QByteArray>("warningShow");
        QTest::addColumn<QByteArray>("soundShow");
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("beeps");
        QTest::newRow("all on") << QByteArray() << QByteArray() << 2 << 2;
        // With pop-ups switched off no alarm is queued, yet the beeps still sound.
        QTest::newRow("pop-ups off") << QByteArray("1") << QByteArray() << 0 << 2;
        // With sounds switched off both alarms are queued but never beep.
        QTest::newRow("sounds off") << QByteArray() << QByteArray("1") << 2 << 0;
    }

    void alarmsQueueUnlessSwitchedOffAndBeepUntilInput()
    {
        QFETCH(QByteArray, warningShow);
        QFETCH(QByteArray, soundShow);
        QFETCH(int, queued);
        QFETCH(int, beeps);
        if (!warningShow.isEmpty())
            setSwitch("WarningShow", warningShow.constData());
        if (!soundShow.isEmpty())
            setSwitch("SoundShow", soundShow.constData());
        auto popup = makePopup();
        popup->addAlarms({QStringLiteral("alarm one"), QStringLiteral("alarm two")});
        QCOMPARE(popup->queuedMessages().size(), queued);
        // The alarm is raised even when no pop-up was queued for it.
        QVERIFY(popup->alarmRaised());

        // Of these ticks only 10'300 and 10'600 beep; 10'299 and 10'400, only 100 ms after the
        // previous beep, do not.
        for (const qint64 at : {10'299, 10'300, 10'400, 10'600}) {
            clock_.setNowMs(at);
            popup->alarmTick();
        }
        QCOMPARE(sink_.beeps, beeps);   // at 10'300 and 10'600

        QWidget elsewhere;
        // A key press in any other widget of the application counts as user input and lowers the
        // alarm.
        QTest::keyClick(&elsewhere, Qt::Key_A);
        QVERIFY(!popup->alarmRaised());
        clock_.setNowMs(20'000);
        // With the alarm lowered, a later tick adds no beep.
        popup->alarmTick();
        QCOMPARE(sink_.beeps, beeps);
    }
};

// Creates the application object the widget tests need and runs each test slot in order.
QTEST_MAIN(MessagePopupTest)
#include "message_popup_test.moc"
