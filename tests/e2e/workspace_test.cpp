// The terminal in one process against the demo server, driven the way a
// trader drives it: log in, the workspace window opens on the quote board of
// the first watch list and jumps to the day page at the first quote update;
// a typed code opens the picker and its answer fills the pages; the function
// keys switch through every page, each asking for its data and painting it,
// with live updates arriving; five windows show five instruments and closing
// them tells the server to stop sending for their tags; an offline start
// shows what was seen.
#include "demo_server_client.h"
#include "gui/app/main_window.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/day_chart_page.h"
#include "gui/workspace/flash_chart_page.h"
#include "gui/workspace/minute_chart_page.h"
#include "gui/workspace/quote_board_page.h"
#include "gui/workspace/tick_chart_page.h"
#include "core/settings/scramble_settings.h"
#include "core/config/command_line.h"
#include "core/link/data_link.h"
#include "core/session/market_session.h"
#include "core/settings/c_register.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;
using namespace qdx::e2e;

namespace {

class NullOpener : public UrlOpener {
public:
    bool open(const QString&) override { return true; }
};

// The link, the session and the main window as the terminal builds them.
struct Terminal {
    Terminal(AppConfig& config, const StartOptions& options, Prompter& prompter, UrlOpener& opener)
        : link(config, loadScrambleKeys(config.appKey())),
          session(config, loadScrambleKeys(config.appKey())),
          window((session.listenTo(link), config), options, prompter, opener, link, session)
    {
        window.show();
        window.startDeferredChain();
    }
    DataLink link;
    MarketSession session;
    TFormMainAP window;
};

// Answers the picker with a code typed after the first key.
std::function<int(QDialog&)> typeCode(const QString& code)
{
    return [code](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>();
        if (!edit)
            return int(QDialog::Rejected);
        edit->setText(code);
        return int(QDialog::Accepted);
    };
}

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

    AppConfig makeConfig(bool offline)
    {
        AppConfig config = defaultAppConfig(brandVariantFor(builtVariantRow()), TextMode::Gb);
        config.region = Region::China;
        config.workDir = dir_.filePath(QStringLiteral("work"));
        QDir().mkpath(config.workDir);
        config.saveForOffline = true;
        config.offline = offline;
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

        AppConfig config = makeConfig(false);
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
            prompter.dialogHandlers << typeCode(QStringLiteral("600000"));
            pressKey(client, Qt::Key_6, QStringLiteral("6"));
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
                {Qt::Key_F2, FunctionPage::Quote, [client] { return client->quoteBoard(); }, SIGNAL(painted(int))},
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
            // On the tick page the flash chart below it paints the live
            // transactions too, and updates keep arriving.
            pressKey(client, Qt::Key_F7);
            QVERIFY(client->flashPanelShown());
            QSignalSpy flashPainted(client->flashChart(), &FlashChartPage::painted);
            QTRY_VERIFY_WITH_TIMEOUT(!flashPainted.isEmpty(), kTimeoutMs);
            const int live = client->dataMessagesDelivered();
            QTRY_VERIFY_WITH_TIMEOUT(client->dataMessagesDelivered() > live + 2, kTimeoutMs);

            // Esc goes back to the last different page.
            pressKey(client, Qt::Key_Escape);
            QCOMPARE(client->activePage(), FunctionPage::Quote);

            // Five windows, five instruments; a sixth is refused.
            const QList<QByteArray> codes{"600000", "000001", "600036", "601398", "000002"};
            client->showStockOnPage(*terminal.session.stockTable().FindStockByKindCode(1, codes[0]),
                                    FunctionPage::Day);
            for (int i = 1; i < codes.size(); ++i) {
                TFormClient* opened = window.openWorkspaceWindow();
                QVERIFY(opened);
                const STOCK_NAME* stock = terminal.session.stockTable().FindStockByExactCode(codes[i]);
                if (!stock)
                    stock = terminal.session.stockTable().FindStockByKindCode(2, codes[i]);
                QVERIFY2(stock, codes[i].constData());
                opened->showStockOnPage(*stock, FunctionPage::Day);
            }
            QCOMPARE(window.workspaceWindows().size(), 5);
            QVERIFY(!window.openWorkspaceWindow());
            for (TFormClient* each : window.workspaceWindows()) {
                QSignalSpy painted(each->dayChart(), &DayChartPage::painted);
                if (painted.isEmpty())
                    QTRY_VERIFY_WITH_TIMEOUT(each->dataMessagesDelivered() > 0, kTimeoutMs);
                QCOMPARE(each->activePage(), FunctionPage::Day);
            }
            for (TFormClient* each : window.workspaceWindows())
                (each->isWindow() ? each : each->parentWidget())->close();
            QTRY_VERIFY_WITH_TIMEOUT(window.workspaceWindows().isEmpty(), kTimeoutMs);
            for (int tag = 0; tag < 5; ++tag)
                QTRY_COMPARE_WITH_TIMEOUT(requestsWith(server, "255", "ClearContent;" + QByteArray::number(tag) + ";"),
                                          1, kTimeoutMs);
            window.close();
        }

        // Offline, without a server: the window comes back with what was
        // seen, the instrument's day chart drawn from its cache.
        AppConfig offlineConfig = makeConfig(true);
        StartOptions offline;
        offline.offline = true;
        RecordingPrompter offlinePrompter;
        Terminal terminal(offlineConfig, offline, offlinePrompter, opener_);
        QTRY_VERIFY_WITH_TIMEOUT(!terminal.window.workspaceWindows().isEmpty(), kTimeoutMs);
        TFormClient* client = terminal.window.workspaceWindows().first();
        QSignalSpy painted(client->dayChart(), &DayChartPage::painted);
        QVERIFY(terminal.window.openDayChart(seenCode));
        QTRY_VERIFY_WITH_TIMEOUT(!painted.isEmpty() && painted.last().first().toInt() > 0, kTimeoutMs);
    }
};

QTEST_MAIN(WorkspaceEndToEndTest)
#include "workspace_test.moc"
