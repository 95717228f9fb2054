// The Q&A window of the terminal against the demo server's chat server: the
// key table names the chat server, F1 in a workspace window opens the
// window, the robot's questions and answers show, a question to a demo
// analyst is answered, and the first broadcast reaches the signal pop-up.
#include "demo_server_client.h"
#include "in_process_terminal.h"
#include "gui/app/main_window.h"
#include "gui/app/message_popup.h"
#include "gui/app/recording_prompter.h"
#include "gui/chat/qa_dialog.h"
#include "gui/workspace/client_window.h"
#include "core/config/command_line.h"
#include "core/config/work_directory.h"
#include "core/session/market_session.h"
#include "core/settings/c_register.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace qdx;
using namespace qdx::e2e;

class QaChatEndToEndTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    NullOpener opener_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store.ini")));
        setCurrentTextMode(TextMode::Gb);
    }

    void asksTheRobotTalksToAnAnalystAndReceivesABroadcast()
    {
        ServerProcess server({"--clock-speed", "0"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        AppConfig config = demoChinaConfig(dir_.path(), server.port());
        const StartOptions options = demoAccount();
        RecordingPrompter prompter;
        Terminal terminal(config, options, prompter, opener_);
        QTRY_VERIFY_WITH_TIMEOUT(!terminal.window.workspaceWindows().isEmpty(), kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(terminal.session.keyTable().chatServer.has_value(), kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(terminal.window.qaDialog() != nullptr, kTimeoutMs);
        TDlgMSNClient* dialog = terminal.window.qaDialog();
        QVERIFY(!dialog->isVisible());

        // F1 in a workspace window shows the window on its robot side.
        TFormClient* client = terminal.window.workspaceWindows().first();
        QTest::keyClick(client, Qt::Key_F1);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->expanded());

        // Logged in: the desk and the test robot have buttons, the robot's
        // standing questions are listed and answered.
        auto* bar = dialog->findChild<QToolBar*>("ToolBarGroup");
        QTRY_COMPARE_WITH_TIMEOUT(bar->findChildren<QToolButton*>("GroupButton").size(), 2, kTimeoutMs);
        auto* grid = dialog->findChild<QListWidget*>("StringGridRobotAsk");
        QTRY_VERIFY_WITH_TIMEOUT(grid->count() >= 2, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->client().robotMessages().find(
                                     grid->item(0)->data(Qt::UserRole + 1).value<uint32_t>())
                                     && !dialog->client().robotMessages().threads().begin()->second.answers.empty(),
                                 kTimeoutMs);
        grid->itemClicked(grid->item(0));
        auto* robotAnswers = dialog->findChild<QTextEdit*>("RichEditRobotMsg");
        QVERIFY(!robotAnswers->toPlainText().isEmpty());

        // Ask the test robot: its answer arrives under a new question row.
        const auto choose = [&](const QString& group, const QString& member) {
            for (QToolButton* b : bar->findChildren<QToolButton*>("GroupButton"))
                if (b->text() == group) {
                    Q_EMIT b->menu()->aboutToShow();
                    for (QAction* a : b->menu()->actions())
                        if (a->text() == member && a->isEnabled())
                            a->trigger();
                }
        };
        auto* box = dialog->findChild<QPlainTextEdit*>("RichEditSendMsg");
        auto* send = dialog->findChild<QPushButton*>("ButtonSendMsg");
        choose(QStringLiteral("@TestRobot"), QStringLiteral("TestBot"));
        QCOMPARE(dialog->chosenAnalyst(), QStringLiteral("TestBot"));
        box->setPlainText(QStringLiteral("如何设定提醒？"));
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(grid->count() >= 3 && grid->item(grid->count() - 1)->text() == QStringLiteral("如何设定提醒？"),
                                 kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            grid->itemClicked(grid->item(grid->count() - 1));
            return robotAnswers->toPlainText().contains(QStringLiteral("如何设定提醒？"));
        }(), kTimeoutMs);

        // A demo analyst answers a question; the sender is the login name.
        choose(QStringLiteral("@Desk"), QStringLiteral("anna"));
        QVERIFY(dialog->expanded());
        box->setPlainText(QStringLiteral("600000 明天走势？"));
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(box->toPlainText().isEmpty());
        auto* conversation = dialog->findChild<QTextEdit*>("RichEditMsg");
        QTRY_VERIFY_WITH_TIMEOUT(conversation->toPlainText().contains(QStringLiteral("demo 说(")), kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(conversation->toPlainText().contains(QStringLiteral("anna 说(")), kTimeoutMs);
        keepScreenshot(dialog, "qa-dialog.png");

        // The broadcast soon after the login is in the signal pop-up.
        TOKBottomDlgShowMsg* popup = terminal.window.messagePopup();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(popup->findChild<QLabel*>("LabelMsg")->text().contains(QStringLiteral("市场快讯")),
                                 kTimeoutMs);
        keepScreenshot(popup, "qa-broadcast.png");
    }
};

QTEST_MAIN(QaChatEndToEndTest)
#include "qa_chat_test.moc"
