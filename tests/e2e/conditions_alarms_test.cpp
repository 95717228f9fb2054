// Condition search and decision alarms through the real path: the terminal
// composes "today's close above yesterday's decision price", sends it, shows
// the stocks the demo server found and one of them checks out on its day
// chart; an alarm set in the user setup is uploaded and pops up when the
// price reaches it; after both programs restart, the slot and the alarm are
// still there.
#include "demo_server_client.h"
#include "in_process_terminal.h"
#include "gui/app/main_window.h"
#include "gui/app/message_popup.h"
#include "gui/app/recording_prompter.h"
#include "gui/dialogs/condition_search_dialog.h"
#include "gui/dialogs/user_setup_dialog.h"
#include "gui/lists/list_windows.h"
#include "gui/lists/single_grid_list_window.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/day_chart_page.h"
#include "core/config/command_line.h"
#include "core/config/work_directory.h"
#include "core/files/condition_search_results.h"
#include "core/settings/c_register.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace qdx;
using namespace qdx::e2e;

// The temporary directory holds the server's user data, the settings store and the work directory,
// so the second run in the same test reads what the first one wrote.
class ConditionsAlarmsEndToEndTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    NullOpener opener_;

    std::unique_ptr<ServerProcess> startServer()
    {
        // Both starts use the same user data file, so the restarted server reads back the slot and
        // the alarm uploaded in the first run; clock speed 0 is passed with the fixed clock.
        auto server = std::make_unique<ServerProcess>(
            QStringList{"--region", "taiwan", "--clock", "2026-03-18T10:30:00", "--clock-speed", "0",
                        "--user-data", dir_.filePath("users.userdata")});
        return server;
    }

    AppConfig configFor(quint16 port)
    {
        // The config points the terminal at the local server's port with a work directory inside
        // the temporary directory.
        AppConfig config = defaultAppConfig(brandVariantFor(builtVariantRow()), TextMode::Big5);
        config.region = Region::Taiwan;
        config.workDir = chooseWorkDir(std::nullopt, config.variant, config.region, dir_.filePath("data/qdx"));
        QDir().mkpath(config.workDir);
        config.fixedServer = parseFixedServer(QStringLiteral("127.0.0.1:%1").arg(port));
        return config;
    }

    static StartOptions login()
    {
        StartOptions options;
        options.account = QStringLiteral("demo");
        options.password = QStringLiteral("demo");
        return options;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The store file is set before any terminal exists, so every setting written in this test
        // goes to the temporary directory.
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store.ini")));
        setCurrentTextMode(TextMode::Big5);
    }

    void searchAlarmAndRestart()
    {
        QByteArray found;
        {
            // The server and terminal of the first run live only in this block and are destroyed
            // at its closing brace, before the restart below.
            auto server = startServer();
            QTRY_VERIFY_WITH_TIMEOUT(server->port() != 0, kTimeoutMs);
            AppConfig config = configFor(server->port());
            C_REGISTER::writeOneText(config.appKey(), "Contract", "1");
            RecordingPrompter prompter;
            Terminal terminal(config, login(), prompter, opener_);
            // Waits for a workspace window and the reference conditions before the dialog is used.
            QTRY_VERIFY_WITH_TIMEOUT(!terminal.window.workspaceWindows().isEmpty(), kTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(!terminal.session.referenceConditions().isEmpty(), kTimeoutMs);

            // Compose through the dialog: 收 today, ＞, 決策價 the day before.
            terminal.window.openConditionSearch();
            TFormSerchStock* search = terminal.window.conditionSearchDialog();
            QVERIFY(search && search->isVisible());
            QList<int> days{0, 1};
            // Each time the dialog asks for a day, the next value is taken in order: 0 for the
            // first choice and 1 for the second, the same 0 and 1 that appear in "(C0>d1)".
            search->setDayChooser([&days](QWidget*) { return std::optional<int>(days.takeFirst()); });
            search->chooseItem(3);
            search->chooseItem(30);
            search->chooseItem(5);
            QCOMPARE(search->slotText(0), QByteArray("(C0>d1)"));
            search->requestSearch();

            // The server may take long to run the search, hence the two-minute wait.
            QTRY_VERIFY_WITH_TIMEOUT(server->output().contains("CONDITION"), 120000);
            const QByteArray line = server->output().mid(server->output().indexOf("CONDITION"));
            QVERIFY2(line.startsWith("CONDITION 1 0 (C0>d1) found="), line.left(80).constData());
            // The count is the number after "found=", up to the end of that line.
            const int count = line.mid(line.indexOf("found=") + 6).split('\n').first().toInt();
            QVERIFY(count > 0);
            // Waits until the terminal has parsed as many results as the server reported finding.
            QTRY_COMPARE_WITH_TIMEOUT(
                parseConditionSearchResults(terminal.session.listPayload(ReplyType::ConditionSearchResults)).size(),
                qsizetype(count), kTimeoutMs);
            found = parseConditionSearchResults(terminal.session.listPayload(ReplyType::ConditionSearchResults)).first();

            // The search results window shows them; answering the question
            // that follows puts them into the workspace's name list, and the
            // first one's day chart shows today's close above the day
            // before's decision price.
            TOKBottomDlgBSInfo* list = terminal.window.listWindows()->singleGrid(SingleGridList::ConditionSearch);
            QVERIFY(list && list->isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(list->content().grid.rows.size(), qsizetype(count), kTimeoutMs);
            keepScreenshot(search, "condition-search.png");
            keepScreenshot(list, "condition-results.png");
            const STOCK_NAME* stock = terminal.session.stockTable().FindStockByExactCode(found);
            QVERIFY(stock);
            TFormClient* client = terminal.window.workspaceWindows().first();
            client->showPage(FunctionPage::Day);
            terminal.window.showStockInWorkspace(*stock);
            // True only once the day chart shows the found stock and holds at least one real bar,
            // not only placeholders.
            const auto loaded = [client, &found] {
                const DaySeries& series = client->dayChart()->chart().series();
                if (series.header.stock.codeBytes() != found)
                    return false;
                for (int i = 0; i < series.count(); ++i)
                    if (!series[i].isPlaceholder())
                        return true;
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(loaded(), kTimeoutMs);
            const DaySeries& bars = client->dayChart()->chart().series();
            int today = bars.count() - 1;
            // Today is the last bar that is not a placeholder; it must be above 0 so there is a
            // day before to compare with.
            while (today > 0 && bars[today].isPlaceholder())
                --today;
            QVERIFY(today > 0);
            QVERIFY(bars[today].close > bars[today - 1].decision);
            // Half of today's close, written with two decimals: the price is already above it, so
            // an at-or-above alarm is met at the server's next check.
            const QString limit = QString::number(bars[today].close / 2, 'f', 2);

            // An alarm at or above a price the stock is over: it goes off at
            // the server's next check.
            QList<PopupTexts> popups;
            // Popups are collected from before the alarm is confirmed, so an early one is not
            // missed.
            connect(&terminal.session, &MarketSession::popupTexts, this,
                    [&popups](const PopupTexts& texts) { popups << texts; });
            terminal.window.openUserSetup(TUserSetup::AlarmPage, found);
            TUserSetup* setup = terminal.window.userSetupDialog();
            QVERIFY(setup && setup->isVisible());
            // The dialog opens with the found stock in the first alarm row.
            QCOMPARE(setup->alarms()[0].code, found);
            setup->setKind(AlarmAtOrAbove, true);
            setup->editPrice(true, limit);
            keepScreenshot(setup, "alarm-setup.png");
            setup->confirm();
            // The server logs the upload of the alarm first, then the alarm it pushes.
            QTRY_VERIFY_WITH_TIMEOUT(server->output().contains("ALARMS 1 1"), kTimeoutMs);
            QTRY_VERIFY2_WITH_TIMEOUT(server->output().contains("ALARM 1 "), "no alarm pushed", kTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(!popups.isEmpty(), kTimeoutMs);
            const PopupTexts texts = popups.first();
            keepScreenshot(terminal.window.findChild<TOKBottomDlgShowMsg*>(), "alarm-popup.png");
            QCOMPARE(texts.kind, PopupKind::Alarm);
            // The popup texts must name the stock's raw code.
            QVERIFY(texts.texts.join(QLatin1Char('|')).contains(QString::fromLatin1(stock->rawCodeBytes())));
        }

        // Both programs again: the server reads its file, the terminal gets
        // the block at login.
        auto server = startServer();
        QTRY_VERIFY_WITH_TIMEOUT(server->port() != 0, kTimeoutMs);
        AppConfig config = configFor(server->port());
        RecordingPrompter prompter;
        Terminal terminal(config, login(), prompter, opener_);
        // After the restart the login brings back the user block with the search slot and the
        // alarm, with its kind and a non-empty upper price.
        QTRY_COMPARE_WITH_TIMEOUT(terminal.session.userBlock().slots[0], QByteArray("(C0>d1)"), kTimeoutMs);
        QCOMPARE(terminal.session.userBlock().alarms[0].code, found);
        QVERIFY(!terminal.session.userBlock().alarms[0].upper.isEmpty());
        QCOMPARE(terminal.session.userBlock().alarms[0].kinds, AlarmAtOrAbove);
        terminal.window.openConditionSearch();
        QCOMPARE(terminal.window.conditionSearchDialog()->slotText(0), QByteArray("(C0>d1)"));
    }
};

QTEST_MAIN(ConditionsAlarmsEndToEndTest)
#include "conditions_alarms_test.moc"
