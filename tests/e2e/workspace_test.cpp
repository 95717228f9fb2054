// The terminal in one process against the demo server, driven the way a
// trader drives it: log in, the workspace window opens on the quote board of
// the first watch list and jumps to the day page at the first quote update;
// a code typed on a page opens the picker and its choice fills the pages; the function
// keys switch through every page, each asking for its data and painting it,
// with live updates arriving; five windows show five instruments and closing
// them tells the server to stop sending for their tags; an offline start
// shows what was seen.
#include "demo_server_client.h"
#include "in_process_terminal.h"
#include "terminal_profile.h"
#include "gui/app/main_window.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "gui/dialogs/stock_picker_dialog.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/day_chart_page.h"
#include "gui/workspace/flash_chart_page.h"
#include "gui/workspace/minute_chart_page.h"
#include "gui/workspace/quote_board_page.h"
#include "gui/workspace/stock_name_list_panel.h"
#include "gui/workspace/tick_chart_page.h"
#include "core/settings/scramble_settings.h"
#include "core/config/command_line.h"
#include "core/config/work_directory.h"
#include "core/link/data_link.h"
#include "core/session/market_session.h"
#include "core/settings/c_register.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace qdx;
using namespace qdx::e2e;

namespace {

void pressKey(QWidget* window, Qt::Key key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &press);
}

int requestsWith(const ServerProcess& server, const QByteArray& command, const QByteArray& field)
{
    const QList<QByteArray> lines = server.lines();
    return int(std::count_if(lines.begin(), lines.end(), [&](const QByteArray& line) {
        return line.contains(" " + command + " ") && line.contains(field);
    }));
}

} // namespace

class WorkspaceEndToEndTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    NullOpener opener_;

    AppConfig makeConfig()
    {
        AppConfig config = defaultAppConfig(brandVariantFor(builtVariantRow()), TextMode::Gb);
        config.region = Region::China;
        // Where a terminal started on the same profile keeps its data.
        config.workDir = chooseWorkDir(std::nullopt, config.variant, config.region,
                                       dir_.filePath(QStringLiteral("data/qdx")));
        QDir().mkpath(config.workDir);
        config.saveForOffline = true;
        return config;
    }

    static StartOptions onlineOptions()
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
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store.ini")));
        setCurrentTextMode(TextMode::Gb);
    }

    void fromLoginThroughEveryPageToFiveWindowsAndBackOffline()
    {
        // A trading morning, one simulated minute per real second: live
        // updates arrive while the pages are open.
        ServerProcess server({"--clock", "2026-03-18T10:00:00", "--clock-speed", "60"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);

        AppConfig config = makeConfig();
        config.fixedServer = parseFixedServer(QStringLiteral("127.0.0.1:%1").arg(server.port()));
        C_REGISTER::writeOneText(config.appKey(), "Contract", "1");
        RecordingPrompter prompter;
        QByteArray seenCode;
        {
            Terminal terminal(config, onlineOptions(), prompter, opener_);
            TFormMainAP& window = terminal.window;

            // The window opens on the quote board and jumps once to the day
            // page on the board's selected instrument.
            QTRY_VERIFY_WITH_TIMEOUT(!window.workspaceWindows().isEmpty(), kTimeoutMs);
            TFormClient* client = window.workspaceWindows().first();
            QSignalSpy dayPainted(client->dayChart(), &DayChartPage::painted);
            QTRY_COMPARE_WITH_TIMEOUT(client->activePage(), FunctionPage::Day, kTimeoutMs);
            QVERIFY(client->currentStock());
            QTRY_VERIFY_WITH_TIMEOUT(!dayPainted.isEmpty() && dayPainted.last().first().toInt() > 0, kTimeoutMs);

            // A digit typed on a page opens the picker with it; its answer
            // becomes the window's instrument.
            pressKey(client, Qt::Key_6, QStringLiteral("6"));
            auto* picker = window.findChild<TDlgUserSelectStock*>();
            QVERIFY(picker && picker->isVisible());
            auto* edit = picker->findChild<QLineEdit*>();
            QCOMPARE(edit->text(), QStringLiteral("6"));
            QTest::keyClicks(edit, QStringLiteral("00000"));
            QTRY_VERIFY(!picker->results().empty());
            QCOMPARE(picker->results().front().rawCodeBytes(), QByteArrayView("600000"));
            QTest::keyClick(edit, Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(client->currentStock()->rawCodeBytes(), QByteArrayView("600000"), kTimeoutMs);
            seenCode = client->currentStock()->rawCodeBytes().toByteArray();

            // Every page the window holds: its key shows it and what it
            // shows asks for the instrument and paints what came back.
            struct PageCase {
                Qt::Key key;
                FunctionPage page;
                std::function<QObject*()> painter;
                const char* signal;
            };
            const QList<PageCase> pages{
                {Qt::Key_F3, FunctionPage::FirstMinute,
                 [client] { return client->minuteChart(FunctionPage::FirstMinute); }, SIGNAL(painted(int))},
                {Qt::Key_F4, FunctionPage::SecondMinute,
                 [client] { return client->minuteChart(FunctionPage::SecondMinute); }, SIGNAL(painted(int))},
                {Qt::Key_F5, FunctionPage::Day, [client] { return client->dayChart(); }, SIGNAL(painted(int))},
                {Qt::Key_F7, FunctionPage::Tick, [client] { return client->tickChart(); }, SIGNAL(painted(int))},
            };
            for (const PageCase& c : pages) {
                QSignalSpy painted(c.painter(), c.signal);
                const int before = client->dataMessagesDelivered();
                pressKey(client, c.key);
                QCOMPARE(client->activePage(), c.page);
                QTRY_VERIFY2_WITH_TIMEOUT(!painted.isEmpty() && painted.last().first().toInt() > 0,
                                          qPrintable(QStringLiteral("page %1").arg(int(c.page))), kTimeoutMs);
                QVERIFY(client->dataMessagesDelivered() > before);
            }
            // The name list's class menu holds the server's industry groups
            // per board; a group's item fills the list with its shares.
            auto* names = client->findChild<StockNameListPanel*>();
            QVERIFY(names);
            auto* groups = names->findChild<QMenu*>(QStringLiteral("MenuClassGroup"));
            QVERIFY(groups);
            Q_EMIT groups->aboutToShow();
            QMenu* shanghaiA = groups->actions().value(0) ? groups->actions().value(0)->menu() : nullptr;
            QVERIFY(shanghaiA && !shanghaiA->actions().isEmpty());
            QMenu* firstGroup = shanghaiA->actions().first()->menu();
            QVERIFY(firstGroup && firstGroup->actions().size() > 1);
            QAction* wholeGroup = firstGroup->actions().first();
            wholeGroup->trigger();
            QCOMPARE(names->title(), wholeGroup->text());
            QVERIFY(names->model().count() > 0);
            for (const STOCK_NAME& stock : names->model().stocks()) {
                QCOMPARE(int(stock.kind), 1);
                QCOMPARE(int(stock.market), 1);
                QCOMPARE(int(stock.classGroupNo), 1);
            }

            // Back on the quote board: it asks for its visible rows again and
            // applies the answer.
            const int quoteRequests = requestsWith(server, "39", "0;");
            const int beforeQuote = client->dataMessagesDelivered();
            pressKey(client, Qt::Key_F2);
            QCOMPARE(client->activePage(), FunctionPage::Quote);
            QTRY_VERIFY_WITH_TIMEOUT(requestsWith(server, "39", "0;") > quoteRequests, kTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(client->dataMessagesDelivered() > beforeQuote, kTimeoutMs);

            // On the tick page the flash chart below it paints the live
            // transactions too, and updates keep arriving.
            pressKey(client, Qt::Key_F7);
            QVERIFY(client->flashPanelShown());
            // A window without a kept flash share opens the panel folded to
            // its title strip; the half-page button opens it.
            QSignalSpy flashPainted(client->flashChart(), &FlashChartPage::painted);
            auto* half = client->findChild<QToolButton*>(QStringLiteral("SpeedButtonTransactionWinCenter"));
            QVERIFY(half);
            QTest::mouseClick(half, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!flashPainted.isEmpty(), kTimeoutMs);
            const int live = client->dataMessagesDelivered();
            QTRY_VERIFY_WITH_TIMEOUT(client->dataMessagesDelivered() > live + 2, kTimeoutMs);

            // Esc goes back to the last different (instrument, page) pair.
            const QByteArray shownCode = client->currentStock()->rawCodeBytes().toByteArray();
            const FunctionPage shownPage = client->activePage();
            pressKey(client, Qt::Key_Escape);
            QVERIFY(client->activePage() != shownPage ||
                    client->currentStock()->rawCodeBytes() != QByteArrayView(shownCode));

            // Five windows, five instruments, each day page holding the
            // server's bars; a sixth window is refused.
            const QList<QByteArray> codes{"1600000", "1600036", "1600519", "1601318", "Q000002"};
            for (int i = 0; i < codes.size(); ++i) {
                TFormClient* shown = i == 0 ? client : window.openWorkspaceWindow();
                QVERIFY(shown);
                const STOCK_NAME* stock = terminal.session.stockTable().FindStockByExactCode(codes[i]);
                QVERIFY2(stock, codes[i].constData());
                shown->showStockOnPage(*stock, FunctionPage::Day);
            }
            QCOMPARE(window.workspaceWindows().size(), 5);
            QVERIFY(!window.openWorkspaceWindow());
            // Windows overlap, so not every one is drawn: what counts is that
            // each holds its own instrument's bars.
            for (TFormClient* each : window.workspaceWindows()) {
                QCOMPARE(each->activePage(), FunctionPage::Day);
                QTRY_VERIFY_WITH_TIMEOUT(each->dayChart()->chart().series().count() > 1, kTimeoutMs);
                QCOMPARE(each->dayChart()->chart().series().header.stock.codeBytes(),
                         each->currentStock()->codeBytes());
            }
            for (TFormClient* each : window.workspaceWindows())
                (each->isWindow() ? each : each->parentWidget())->close();
            QTRY_VERIFY_WITH_TIMEOUT(window.workspaceWindows().isEmpty(), kTimeoutMs);
            for (int tag = 0; tag < 5; ++tag)
                QTRY_COMPARE_WITH_TIMEOUT(requestsWith(server, "255", "ClearContent;" + QByteArray::number(tag) + ";"),
                                          1, kTimeoutMs);
            window.close();
        }

        // Offline, without a server, the terminal started afresh on the
        // same profile opens the instrument's day chart from its cache.
        writeTerminalProfile(dir_);
        QProcess offline;
        QProcessEnvironment env = terminalEnvironment(dir_);
        env.remove(QStringLiteral("QDX_PASSWORD"));
        offline.setProcessEnvironment(env);
        offline.setProcessChannelMode(QProcess::MergedChannels);
        offline.start(QStringLiteral(QDX_TERMINAL_PATH),
                      {"--offline", "--day-chart", QString::fromLatin1(seenCode), "--quit-after", "60000"});
        QVERIFY(offline.waitForStarted());
        const QRegularExpression painted(QStringLiteral("day chart %1: (\\d+) bars read from the cache").arg(QString::fromLatin1(seenCode)));
        QByteArray log;
        QRegularExpressionMatch match;
        QTest::qWaitFor([&] {
            log += offline.readAll();
            match = painted.match(QString::fromUtf8(log));
            return match.hasMatch() || offline.state() == QProcess::NotRunning;
        }, 2 * kTimeoutMs);
        offline.terminate();
        offline.waitForFinished(10000);
        QVERIFY2(match.hasMatch() && match.captured(1).toInt() > 0, log.constData());
    }

    // A display board (QD=1): the window stays on its quote board with the
    // Shanghai indices, pages by itself and moves on to the next market.
    void displayBoardGoesThroughTheMarkets()
    {
        ServerProcess server({"--clock", "2026-03-18T10:00:00", "--clock-speed", "60"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        AppConfig config = makeConfig();
        config.fixedServer = parseFixedServer(QStringLiteral("127.0.0.1:%1").arg(server.port()));
        config.displayBoard = true;
        config.pageRotationSeconds = 1;
        C_REGISTER::writeOneText(config.appKey(), "Contract", "1");
        RecordingPrompter prompter;
        Terminal terminal(config, onlineOptions(), prompter, opener_);
        QTRY_VERIFY_WITH_TIMEOUT(!terminal.window.workspaceWindows().isEmpty(), kTimeoutMs);
        TFormClient* client = terminal.window.workspaceWindows().first();
        auto* names = client->findChild<StockNameListPanel*>();
        QVERIFY(names);
        QTRY_COMPARE_WITH_TIMEOUT(names->title(), QStringLiteral("上证 － 指数类"), kTimeoutMs);
        QVERIFY(client->quoteBoard()->board().displayBoard());
        QVERIFY(client->quoteBoard()->board().rowCount() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(names->title(), QStringLiteral("上证 － A 股类"), kTimeoutMs);
        QCOMPARE(client->activePage(), FunctionPage::Quote);
        QVERIFY(client->quoteBoard()->board().rowCount() > 0);
        terminal.window.close();
    }
};

QTEST_MAIN(WorkspaceEndToEndTest)
#include "workspace_test.moc"
