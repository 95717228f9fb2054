// The main window offscreen: menus, minimum size, the login flow with its
// agreement and account checks, and what is saved on close.
#include "gui/app/main_window.h"
#include "terminal_parts.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "gui/dialogs/password_dialog.h"
#include "core/link/data_link.h"
#include "gui/lists/list_grid_view.h"
#include "gui/lists/list_windows.h"
#include "gui/lists/single_grid_list_window.h"
#include "gui/app/message_popup.h"
#include "gui/app/scrolling_text_strip.h"
#include "gui/workspace/client_window.h"
#include "core/session/market_session.h"
#include "core/settings/c_register.h"
#include "core/config/clock.h"
#include "core/market/stock_name.h"
#include "gui/app/message_popup.h"
#include "gui/workspace/client_window.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QtTest>
#include <optional>

using namespace qdx;

namespace {
// Records each address it is given and reports success. The tests read opened, and clear it first,
// because one opener_ is shared by every test function.
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const QString& address) override
    {
        opened << address;
        return true;
    }
    QStringList opened;
};
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    // Each window receives this config, and savingForOfflineAsksFirst reads saveForOffline from it
    // after the window changes it, so the config is kept as a member that outlives each window.
    AppConfig config_;
    RecordingUrlOpener opener_;

    // Defaults to the China region and the futures-spot edition. It uses the current text mode
    // unless a mode is given.
    AppConfig makeConfig(Region region = Region::China, VariantRow row = VariantRow::RBFuturesSpot,
                         std::optional<TextMode> mode = std::nullopt)
    {
        AppConfig config = defaultAppConfig(brandVariantFor(row), mode.value_or(currentTextMode()));
        config.region = region;
        config.workDir = dir_.path();
        return config;
    }

    // Returns a dialog handler that fills the account and password fields by object name and
    // reports Accepted without the dialog ever running its own loop.
    static std::function<int(QDialog&)> fillLogin(const QString& account, const QString& password)
    {
        return [account, password](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("EditName")->setText(account);
            dialog.findChild<QLineEdit*>("Password")->setText(password);
            return int(QDialog::Accepted);
        };
    }

private Q_SLOTS:
    // Gives each test a new settings file in the temporary directory and starts it in simplified
    // script.
    void init()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini")
                                                   .arg(QDateTime::currentMSecsSinceEpoch())));
        setCurrentTextMode(TextMode::Gb);
    }

    void menusFollowScriptAndEdition()
    {
        // A fresh config, prompter, parts and window are built for each script, because the menu
        // texts are fixed when the window is built.
        for (TextMode mode : {TextMode::Big5, TextMode::Gb}) {
            setCurrentTextMode(mode);
            config_ = makeConfig();
            RecordingPrompter prompter;
            TerminalParts windowParts(config_);
            TFormMainAP window(config_, StartOptions{}, prompter, opener_,
                               windowParts.link, windowParts.session);
            QStringList visible;
            // Only visible top-level menus are compared, so menus hidden for this edition do not
            // count.
            for (QAction* a : window.menuBar()->actions())
                if (a->isVisible())
                    visible << a->text();
            const QStringList expected =
                mode == TextMode::Big5
                    ? QStringList{"主功能 &MainMenu", "設置 &Setup", "視窗 &Windows", "說明 &Help"}
                    : QStringList{"主功能 &MainMenu", "设置 &Setup", "视窗 &Windows", "说明 &Help"};
            QCOMPARE(visible, expected);
        }
    }

    void minimumSizeIsEnforced()
    {
        config_ = makeConfig();
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        // Clearing the window state keeps a maximized state from hiding the clamp. The 100 by 100
        // request must be raised to the 600 by 390 minimum.
        window.setWindowState(Qt::WindowNoState);
        window.resize(100, 100);
        QCOMPARE(window.minimumSize(), QSize(600, 390));
        QVERIFY(window.width() >= 600 && window.height() >= 390);
    }

    void decliningTheAgreementClosesTheWindow()
    {
        config_ = makeConfig();
        // With no handler queued, the agreement dialog ends declined.
        RecordingPrompter prompter;   // no handler: the agreement is declined
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        window.show();
        window.startDeferredChain();
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(prompter.modalDialogs, QStringList{"TOKBottomDlgContract"});
        // Declining leaves the Contract key unwritten, so the agreement will be asked again next
        // time.
        QCOMPARE(C_REGISTER::readOneText(config_.appKey(), "Contract"), std::nullopt);
    }

    void badAccountShowsItsMessageAndAsksAgain()
    {
        config_ = makeConfig();
        // A stored Contract value skips the agreement, so the chain goes straight to the login
        // dialog.
        C_REGISTER::writeOneText(config_.appKey(), "Contract", "1");
        RecordingPrompter prompter;
        // Three handlers for three login dialogs. The first two accounts bring the same error
        // message and the dialog comes back. The third account is accepted, which makes two
        // messages and one loginAccepted signal.
        prompter.dialogHandlers << fillLogin("a.b", "pw") << fillLogin("a b", "pw")
                                << fillLogin("demo_user-1", "pw");
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        QSignalSpy accepted(&window, &TFormMainAP::loginAccepted);
        window.show();
        window.startDeferredChain();
        QTRY_COMPARE(accepted.count(), 1);
        QCOMPARE(prompter.modalDialogs,
                 (QStringList{"TPasswordDlg", "TPasswordDlg", "TPasswordDlg"}));
        QCOMPARE(prompter.messages.size(), 2);
        QCOMPARE(prompter.messages[0].caption, QString("错误"));
        QVERIFY(prompter.messages[0].text.startsWith("*** 帐号名称必须是介于"));
        QCOMPARE(prompter.messages[1].text, prompter.messages[0].text);
        QCOMPARE(window.account(), QString("demo_user-1"));
        // After an accepted login, the startup panel is expected to be visible.
        QVERIFY(window.findChild<QWidget*>("PanelStartup")->isVisible());
    }

    void loginDialogShowsTheStoredNoticeInTheShownScript()
    {
        config_ = makeConfig();
        C_REGISTER::writeOneText(config_.appKey(), "Contract", "1");
        // The notice is stored in traditional characters. Under the simplified mode set in init,
        // the login dialog must show it converted.
        C_REGISTER::writeOneText(config_.commonKey(), "ChinaLoginMemoContent",
                                 QString::fromUtf8("開戶請洽服務專線"));
        RecordingPrompter prompter;
        QString shownNotice;
        prompter.dialogHandlers << [&shownNotice](QDialog& dialog) {
            shownNotice = dialog.findChild<QPlainTextEdit*>("MemoMsg")->toPlainText();
            // Rejecting the login dialog closes the window, which the test waits for before
            // comparing the text.
            return int(QDialog::Rejected);
        };
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        window.show();
        window.startDeferredChain();
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(shownNotice, QString::fromUtf8("开户请洽服务专线"));
    }

    void cancellingTheLoginDialogClosesTheWindow()
    {
        config_ = makeConfig();
        C_REGISTER::writeOneText(config_.appKey(), "Contract", "1");
        // No handler is queued, so the login dialog is rejected and the window closes after the
        // single dialog.
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        window.show();
        window.startDeferredChain();
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(prompter.modalDialogs, QStringList{"TPasswordDlg"});
    }

    void closingSavesTheWindowState()
    {
        config_ = makeConfig();
        {
            RecordingPrompter prompter;
            TerminalParts windowParts(config_);
            TFormMainAP window(config_, StartOptions{}, prompter, opener_,
                               windowParts.link, windowParts.session);
            window.setWindowState(Qt::WindowNoState);
            window.resize(800, 600);
            window.show();
            window.close();
        }
        QCOMPARE(C_REGISTER::readOneText(config_.appKey(), "WindowState"),
                 std::optional<QString>("wsNormal"));
        QCOMPARE(C_REGISTER::readOneText(config_.appKey(), "Width"), std::optional<QString>("800"));
        RecordingPrompter prompter;
        TerminalParts againParts(config_);
        // The second window reads the saved state. It must come up neither maximized nor at any
        // size other than 800 by 600.
        TFormMainAP again(config_, StartOptions{}, prompter, opener_, againParts.link, againParts.session);
        QVERIFY(!again.isMaximized());
        QCOMPARE(again.size(), QSize(800, 600));
    }

    void savingForOfflineAsksFirst()
    {
        config_ = makeConfig();
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        QAction* item = window.action(MenuAction::SaveInfo);
        // Two answers for the two times the item is turned on. Turning it off asks nothing and
        // gives one message instead.
        prompter.answers << Answer::No << Answer::Yes;
        item->trigger();   // on, but the answer is No
        QVERIFY(!item->isChecked());
        QVERIFY(!config_.saveForOffline);
        item->trigger();   // on, Yes
        QVERIFY(item->isChecked());
        QVERIFY(config_.saveForOffline);
        // The question shown before saving names the work directory.
        QVERIFY(prompter.questions.last().text.contains(config_.workDir));
        item->trigger();   // off: told how to turn it on again
        QVERIFY(!config_.saveForOffline);
        QCOMPARE(prompter.messages.size(), 1);
    }

    void listMenusShowTheLastListInItsWindow()
    {
        config_ = makeConfig(Region::Taiwan, VariantRow::RB, TextMode::Gb);
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        QVERIFY(window.action(MenuAction::BuyList)->isVisible());
        // A two-stock table in the long form: kind,market,class,decimals,code,name.
        windowParts.session.applyReply(ReplyType::StockTableLong, "2,1,0,96,0,0,2,2330,TSMC.96,0,0,2,2317,HonHai");
        QCOMPARE(windowParts.session.stockTable().count(), 2);
        // Only buy records (sign > 0) are listed, each as the list names it.
        windowParts.session.applyReply(
            ReplyType::BuySellStates, "1,2330,N,10050,10100,9900,10000;0,2317,M,1,2,3,4;1,9999,X,1,2,3,4;");
        window.action(MenuAction::BuyList)->trigger();
        TOKBottomDlgBSInfo* buy = window.listWindows()->singleGrid(SingleGridList::BuyList);
        QVERIFY(buy->isVisible());
        auto* grid = buy->findChild<QTableWidget*>("StringGridBSInfo");
        // Two rows come from the two sign-1 records, 2330 and 9999, while the sign-0 record for
        // 2317 is left out. The value 10050 is shown as 100.50.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 1)->text(), QString("N"));
        QCOMPARE(grid->item(0, 2)->text(), QString("100.50"));
        QCOMPARE(buy->windowTitle(), QString("参考买进各股 [共有 2 ]"));
        // A newer list replaces the one on show.
        windowParts.session.applyReply(ReplyType::BuySellStates, "1,2330,N,10050,10100,9900,10000;1,2317,M,1,2,3,4;");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(1, 1)->text(), QString("M"));
    }

    void browserPopupComesOnceADay()
    {
        config_ = makeConfig();
        RecordingPrompter prompter;
        // The manual clock sets the exchange date the window compares with the stored popup date.
        ManualClock clock;
        clock.setExchangeDate(QDate(2026, 3, 18));
        TerminalParts windowParts(config_);
        // The clock is handed to the window in place of a real one.
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session, {},
                           clock);
        // A key table naming the daily page, as the server sends it.
        const QByteArray table = "3;RBS_BROWSERPOPUP http://127.0.0.1:8080/popup;";
        windowParts.session.applyReply(ReplyType::ServerConfig, table);
        QTRY_COMPARE(prompter.modalDialogs.count("TOKBottomDlgShowMsg"), 1);
        QCOMPARE(C_REGISTER::readOneText(config_.appKey(), "PopupMsgDate"),
                 std::optional<QString>("2026/03/18"));
        // The same day again: not shown.
        windowParts.session.applyReply(ReplyType::ServerConfig, table);
        // The wait gives a deferred popup the time it would need to appear before the count is
        // checked.
        QTest::qWait(300);
        QCOMPARE(prompter.modalDialogs.count("TOKBottomDlgShowMsg"), 1);
        // After midnight at the exchange it comes once more.
        clock.setExchangeDate(QDate(2026, 3, 19));
        windowParts.session.applyReply(ReplyType::ServerConfig, table);
        QTRY_COMPARE(prompter.modalDialogs.count("TOKBottomDlgShowMsg"), 2);
        QCOMPARE(C_REGISTER::readOneText(config_.appKey(), "PopupMsgDate"),
                 std::optional<QString>("2026/03/19"));
    }

    void reopenQuestionComesBeforeLoginAndNoOpensOneWindow()
    {
        config_ = makeConfig();
        // A stored count of three windows makes the window ask about restoring them while it is
        // being built.
        C_REGISTER::writeOneText(config_.appKey(), "ActiveWindows", "3");
        RecordingPrompter prompter;
        prompter.answers << Answer::No;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        // Asked while the window is built, before any login can bring the
        // instrument table that opens the windows.
        QCOMPARE(prompter.questions.size(), 1);
        QCOMPARE(prompter.questions.first().text, QString("是否还原上次离开时，视窗开启数量"));
        QVERIFY(prompter.questions.first().stayOnTop);
        // After No, loading the table opens one workspace window rather than the three stored.
        window.setStockTableLoaded(true, 2);
        QCOMPARE(window.workspaceWindows().size(), 1);
    }

    void signalForAKnownStockJumpsToItInTheActiveWindow()
    {
        config_ = makeConfig(Region::Taiwan, VariantRow::RB, TextMode::Gb);
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        window.show();
        windowParts.session.applyReply(ReplyType::StockTableLong, "2,1,0,96,0,0,2,2330,TSMC.96,0,0,2,2317,HonHai");
        QTRY_COMPARE(window.workspaceWindows().size(), 1);
        TFormClient* client = window.workspaceWindows().first();
        QVERIFY(client->currentStock() == nullptr);

        // Two signals are queued. The first names 9999, which the table lacks. The second names
        // 2317, which the table holds.
        windowParts.session.applyReply(ReplyType::PopupStockMessage, "RBDecision\x1b" "9999 unknown sell");
        windowParts.session.applyReply(ReplyType::PopupStockMessage, "RBDecision\x1b" "2317 HonHai buy");
        TOKBottomDlgShowMsg* popup = window.messagePopup();
        QTRY_VERIFY(popup->isVisible());
        auto* jump = popup->findChild<QPushButton*>("BitBtnJump");
        QVERIFY(!jump->isVisible());   // a code the table does not hold
        // OK on the first signal brings up the next queued one. This time the jump button shows,
        // because its code is known.
        popup->findChild<QPushButton*>("BitBtnOK")->click();
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(jump->isVisible());
        jump->click();
        // Jumping sets the active workspace window's current stock to 2317.
        QVERIFY(client->currentStock() != nullptr);
        QCOMPARE(client->currentStock()->codeBytes(), QByteArrayView("2317"));
    }

    void lineArrivingWhileASignalShowsIsShownNext()
    {
        config_ = makeConfig();
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        // The signal is shown first. The plain line arriving during it waits until OK is pressed,
        // and is then shown in the memo.
        windowParts.session.applyReply(ReplyType::PopupStockMessage, "RBSDecision signal text");
        TOKBottomDlgShowMsg* popup = window.messagePopup();
        QTRY_VERIFY(popup->isVisible());
        windowParts.session.applyReply(ReplyType::PopupLine, "server notice");
        popup->findChild<QPushButton*>("BitBtnOK")->click();
        QTRY_VERIFY(popup->isVisible());
        auto* memo = popup->findChild<QPlainTextEdit*>("MemoMsg");
        QVERIFY(memo->isVisible());
        QCOMPARE(memo->toPlainText(), QString("server notice"));
    }

    void popupIsBroughtAboveTheLoginDialog()
    {
        config_ = makeConfig();
        C_REGISTER::writeOneText(config_.appKey(), "Contract", "1");
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        window.show();
        TOKBottomDlgShowMsg* popup = window.messagePopup();
        bool loginWasInFront = false;
        bool popupCameForward = false;
        bool loginCameForwardAlone = false;
        // The handler stands in for the login dialog's run. It shows and activates the dialog,
        // waits to see the popup take the front, dismisses the popup, and checks that the dialog
        // regains the front on its own.
        prompter.dialogHandlers << [&](QDialog& dialog) {
            // The stay-on-top login dialog takes the front over the refusal text...
            dialog.show();
            dialog.activateWindow();
            loginWasInFront = QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; });
            // ...which comes back on top within a beat.
            popupCameForward = QTest::qWaitFor([&] { return QApplication::activeWindow() == popup; }, 2000);
            popup->findChild<QPushButton*>("BitBtnOK")->click();
            window.activateWindow();
            loginCameForwardAlone =
                QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 2000);
            return int(QDialog::Rejected);
        };
        // A login refusal shows the refusal text in the popup and then the login dialog.
        Q_EMIT windowParts.link.loginRefused("account refused");
        QTRY_VERIFY(popup->isVisible());
        QTRY_COMPARE(prompter.modalDialogs, QStringList{"TPasswordDlg"});
        QVERIFY(loginWasInFront);
        QVERIFY(popupCameForward);
        QVERIFY(loginCameForwardAlone);
        // The popup carries the stay-on-top flag it needs to come back above the stay-on-top login
        // dialog.
        QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void itemsWithoutAFeatureAreDisabled()
    {
        // The edition and region that show the most items.
        config_ = makeConfig(Region::Taiwan, VariantRow::RB, TextMode::Gb);
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        // Each of these four items is visible but disabled. QAction::trigger does nothing on a
        // disabled action, so it stays unchecked and no message is shown.
        for (MenuAction id : {MenuAction::HideToolsBar, MenuAction::HideFuncBar,
                              MenuAction::WindowStandard, MenuAction::Graphics}) {
            QAction* item = window.action(id);
            QVERIFY2(item->isVisible(), qPrintable(item->text()));
            QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
            item->trigger();
            QVERIFY2(!item->isChecked(), qPrintable(item->text()));
        }
        QVERIFY(prompter.messages.isEmpty());
        // Built features stay available, ticks included.
        for (MenuAction id : {MenuAction::New, MenuAction::SingleClick, MenuAction::WeightIndexClose,
                              MenuAction::WeightIndexTop,
                              MenuAction::ExternalRun, MenuAction::RestorePosition, MenuAction::UserStock,
                              MenuAction::FuturesSynthesis})
            QVERIFY2(window.action(id)->isEnabled(), qPrintable(window.action(id)->text()));
        // An enabled checkable item takes its tick when triggered.
        window.action(MenuAction::SingleClick)->trigger();
        QVERIFY(window.action(MenuAction::SingleClick)->isChecked());
    }

    void helpItemsWithoutASchemeOpenAsHttp()
    {
        config_ = makeConfig();
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        // The shared opener is cleared so only the addresses opened by this test are compared.
        opener_.opened.clear();
        // Five help entries are sent. Only the three that carry no scheme or an http or https
        // scheme are expected as menu items. The javascript and file entries are not shown.
        windowParts.session.applyReply(ReplyType::ServerConfig, "1;Guide www.example.com/help?a=1;Site https://site.example/;Local localhost:8080/x;"
                 "Script javascript:alert(1);Disk file:///etc/passwd;");
        QStringList captions;
        for (QAction* action : window.serverHelpActions())
            if (!action->isSeparator())
                captions << action->text();
        QCOMPARE(captions, (QStringList{"Guide", "Site", "Local"}));
        for (QAction* action : window.serverHelpActions())
            action->trigger();
        QCOMPARE(opener_.opened, (QStringList{"http://www.example.com/help?a=1", "https://site.example/",
                                              "http://localhost:8080/x"}));
    }

    void simplifiedModeConvertsTheTitle_data()
    {
        // The mode is carried as an int column and converted back to TextMode in the test.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::newRow("traditional") << int(TextMode::Big5) << QString("期現貨決策交易終端");
        QTest::newRow("simplified") << int(TextMode::Gb) << QString("期现货决策交易终端");
    }

    void simplifiedModeConvertsTheTitle()
    {
        QFETCH(int, mode);
        QFETCH(QString, title);
        setCurrentTextMode(TextMode(mode));
        config_ = defaultAppConfig(brandVariantFor(VariantRow::RBFuturesSpot), TextMode(mode));
        config_.workDir = dir_.path();
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        QVERIFY2(window.windowTitle().startsWith(title), qPrintable(window.windowTitle()));
        // The login notice of the server must not bring the other script back.
        windowParts.session.applyReply(ReplyType::ServerConfig, "0;notice");
        QVERIFY2(window.windowTitle().startsWith(title), qPrintable(window.windowTitle()));
    }

    void messageBarClickFollowsTheEdition()
    {
        for (VariantRow row : {VariantRow::RBFuturesSpot, VariantRow::RB}) {
            config_ = defaultAppConfig(brandVariantFor(row), TextMode::Gb);
            config_.region = Region::Taiwan;
            config_.workDir = dir_.path();
            RecordingPrompter prompter;
            TerminalParts windowParts(config_);
            TFormMainAP window(config_, StartOptions{}, prompter, opener_,
                               windowParts.link, windowParts.session);
            window.show();
            opener_.opened.clear();
            // The member-page key is built from the edition's brand code, so each edition gets a
            // key it recognises.
            windowParts.session.applyReply(ReplyType::ServerConfig, "3;" + config_.brandCode().toLatin1() + "_ROLLMSGMEMBER http://127.0.0.1:8080/member;");
            windowParts.session.applyReply(ReplyType::StockTableLong, "1,1,0,96,0,0,2,2330,TSMC");
            QTRY_COMPARE(window.workspaceWindows().size(), 1);
            QWidget* panel = window.findChild<QWidget*>("MessagePanel1");
            QTest::mouseClick(panel, Qt::LeftButton);
            TFormClient* client = window.workspaceWindows().first();
            // In the futures-spot edition, a click on the second message panel opens the member
            // page. In the RB edition it runs the client's real-time buy and sell once and opens
            // nothing.
            if (row == VariantRow::RBFuturesSpot) {
                QCOMPARE(opener_.opened, QStringList{"http://127.0.0.1:8080/member"});
                QCOMPARE(client->realTimeBuySellRuns(), 0);
            } else {
                QVERIFY(opener_.opened.isEmpty());
                QCOMPARE(client->realTimeBuySellRuns(), 1);
            }
        }
    }

    void restorePositionBringsEveryWindowBack()
    {
        config_ = makeConfig(Region::Taiwan, VariantRow::RB, TextMode::Gb);
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        window.setWindowState(Qt::WindowNoState);
        window.resize(900, 700);
        window.show();
        windowParts.session.applyReply(ReplyType::StockTableLong, "1,1,0,96,0,0,2,2330,TSMC");
        QTRY_COMPARE(window.workspaceWindows().size(), 1);
        window.openWorkspaceWindow();
        window.action(MenuAction::BuyList)->trigger();
        QWidget* list = window.listWindows()->singleGrid(SingleGridList::BuyList);
        QVERIFY(list && list->isVisible());

        // The main window, the list window and every docked sub-window are moved far outside their
        // areas before the restore is triggered.
        window.move(3000, 2000);
        list->move(-2000, 4000);
        const QList<QMdiSubWindow*> docked = window.workspaceArea()->subWindowList();
        for (QMdiSubWindow* sub : docked)
            sub->move(5000, 5000);
        window.action(MenuAction::RestorePosition)->trigger();

        const QRect desktop = window.screen()->availableGeometry();
        // After the restore, the centres of the main window and the list window lie on the
        // available desktop, and each sub-window's centre lies in the workspace viewport.
        QVERIFY(desktop.contains(window.frameGeometry().center()));
        QVERIFY(desktop.contains(list->frameGeometry().center()));
        const QRect area = window.workspaceArea()->viewport()->rect();
        for (QMdiSubWindow* sub : docked)
            QVERIFY(area.contains(sub->geometry().center()));
        QCOMPARE(prompter.messages.last().text, QString("所有功能画面已还原到萤幕中心"));
    }

    void loginNoticeIsStoredAndResetsTheCaption()
    {
        config_ = makeConfig();
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        // Application title (product title, a space, a one-space half), two
        // spaces, the version label and the version.
        const QString caption = QStringLiteral("期现货决策交易终端    版号:") + config_.version;
        QCOMPARE(window.windowTitle(), caption);
        window.setWindowTitle(QStringLiteral("changed"));
        // The notice reply resets a changed caption to the built one and stores the notice under
        // the common key.
        windowParts.session.applyReply(ReplyType::ServerConfig, "0;" + QByteArray("notice text"));
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(C_REGISTER::readOneText(config_.commonKey(), "ChinaLoginMemoContent"),
                 std::optional<QString>("notice text"));
    }

    void sessionValuesReachTheirWidgets()
    {
        config_ = makeConfig();
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        MarketSession& session = windowParts.session;
        session.applyReply(ReplyType::PopupLine, "a plain line");
        QVERIFY(window.messagePopup()->lines().contains("a plain line"));

        // The leading 1 sends the text to the second rolling panel, MessagePanel1.
        session.applyReply(ReplyType::RollingMessage, "1;second panel");
        auto* second = window.findChild<ScrollingTextStrip*>("MessagePanel1");
        QCOMPARE(second->text(), QString("second panel"));

        // Minute profit data and the end of the connection reach the workspace windows.
        window.setStockTableLoaded(true, 1);
        QCOMPARE(window.workspaceWindows().size(), 1);
        TFormClient* client = window.workspaceWindows().first();
        const int before = client->dataMessagesReceived();
        // A minute profit reply and the loss of the connection each add exactly one data message
        // at the workspace window. Losing the connection also sets the progress bar to zero.
        session.applyReply(ReplyType::SubTypedList, "10;2330,1;");
        QCOMPARE(client->dataMessagesReceived(), before + 1);
        Q_EMIT windowParts.link.connectionGone();
        QCOMPARE(client->dataMessagesReceived(), before + 2);
        QCOMPARE(window.findChild<QProgressBar*>("StatusProgress")->value(), 0);
    }

    void stockStatesRefreshTheConditionSearchList()
    {
        config_ = makeConfig(Region::Taiwan, VariantRow::RB, TextMode::Gb);
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        MarketSession& session = windowParts.session;
        session.applyReply(ReplyType::StockTableLong, "2,1,0,96,0,0,2,2330,TSMC.96,0,0,2,2317,HonHai");
        session.applyReply(ReplyType::ConditionSearchResults, "2330;");
        window.action(MenuAction::UserDefinePick)->trigger();
        QWidget* search = window.listWindows()->singleGrid(SingleGridList::ConditionSearch);
        QVERIFY(search->isVisible());
        auto* grid = search->findChild<QTableWidget*>("StringGridBSInfo");
        QCOMPARE(grid->item(0, 2)->text(), QString());
        // A stock-state reply refreshes the open condition search list, so the empty state column
        // of the 2330 row becomes the buy label.
        session.applyReply(ReplyType::StockStates, "12330;");
        QCOMPARE(grid->item(0, 2)->text(), QString("参考买进"));
    }

    void trendPanelNeedsHeightAndAnOpenSwitch()
    {
        config_ = makeConfig();
        // With WeightIndexClose stored as 0, the trend panel is switched open, so only the window
        // height decides whether it shows.
        C_REGISTER::writeOneText(config_.appKey(), "WeightIndexClose", "0");
        RecordingPrompter prompter;
        TerminalParts windowParts(config_);
        TFormMainAP window(config_, StartOptions{}, prompter, opener_, windowParts.link, windowParts.session);
        window.setWindowState(Qt::WindowNoState);
        window.show();
        QWidget* trend = window.findChild<QWidget*>("PanelTrend");
        // A height of 499 hides the trend panel and 500 shows it. QTRY waits for the resize events
        // to be handled.
        window.resize(800, 499);
        QTRY_VERIFY(!trend->isVisible());
        window.resize(800, 500);
        QTRY_VERIFY(trend->isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
