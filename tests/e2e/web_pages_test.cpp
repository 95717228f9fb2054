// The server pages against the demo server: after a login the workspace
// window shows the pages the key table names, each key loads its page with
// the account and instrument in the address, and the demo server's page
// reads them back (and checks the basic-data signature). With
// --no-web-pages the tabs are hidden and there is no chat window.
#include "demo_server_client.h"
#include "in_process_terminal.h"
#include "gui/app/recording_prompter.h"
#include "gui/web/common_browser.h"
#include "gui/app/common_browsers.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/workspace_web_page.h"
#include "core/config/command_line.h"
#include "core/config/work_directory.h"
#include "core/settings/c_register.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;
using namespace qdx::e2e;

namespace {

// Sends only a key press, synchronously through sendEvent, so the window has handled the key
// before the call returns and the active page can be checked at once.
void pressKey(QWidget* window, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
}

// The body of a GET of url's path and query from the demo server.
QByteArray fetch(const QUrl& url)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(url.port()));
    if (!socket.waitForConnected(kTimeoutMs))
        return {};
    // The request line carries only the path and the query, since scheme and authority are
    // removed; the port comes from the page's own address, so the request goes to whichever port
    // the terminal put in it.
    socket.write("GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\n\r\n");
    QByteArray raw;
    // Reads until the server closes the connection or no data arrives for kTimeoutMs; the readAll
    // after the loop picks up bytes that came in together with the close.
    while (socket.state() != QAbstractSocket::UnconnectedState && socket.waitForReadyRead(kTimeoutMs))
        raw += socket.readAll();
    raw += socket.readAll();
    // Returns what follows the first blank line, the end of the headers; a failed connection
    // returns empty above, and an empty reply stays empty here because mid past the end yields
    // nothing.
    return raw.mid(raw.indexOf("\r\n\r\n") + 4);
}

// Finds the page by its tab sheet's object name and returns the address its pane holds; with no
// such page the empty QUrl makes the path and query comparisons that follow fail instead of
// crashing.
QUrl pageUrl(TFormClient& client, const char* sheet)
{
    auto* page = client.findChild<WorkspaceWebPage*>(QLatin1String(sheet));
    return page ? page->pane()->url() : QUrl();
}

} // namespace

class WebPagesEndToEndTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    NullOpener opener_;

    // Each call builds an edition of the given row in the China region, with its work directory
    // inside the temporary folder and its server fixed to the demo server's port.
    AppConfig makeConfig(VariantRow row, quint16 port)
    {
        AppConfig config = defaultAppConfig(brandVariantFor(row), TextMode::Gb);
        config.region = Region::China;
        config.workDir = chooseWorkDir(std::nullopt, config.variant, config.region,
                                       dir_.filePath(QStringLiteral("data/qdx")));
        QDir().mkpath(config.workDir);
        config.fixedServer = parseFixedServer(QStringLiteral("127.0.0.1:%1").arg(port));
        // The user agreement was accepted before.
        C_REGISTER::writeOneText(config.appKey(), "Contract", "1");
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
    // The settings store is pointed into the temporary folder before any test writes to it, so the
    // agreement flag and anything the terminals save stay in this throwaway folder.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store.ini")));
        setCurrentTextMode(TextMode::Gb);
    }

    // The edition is the one this build makes, so the futures-spot checks below take whichever
    // branch applies; the HTTP port is awaited because the pages are fetched over HTTP.
    void announcementVirtualMarketAndChatOfTheBuiltEdition()
    {
        ServerProcess server({});
        QTRY_VERIFY_WITH_TIMEOUT(server.httpPort() != 0, kTimeoutMs);
        AppConfig config = makeConfig(builtVariantRow(), server.port());
        RecordingPrompter prompter;
        Terminal terminal(config, login(), prompter, opener_);
        QTRY_VERIFY_WITH_TIMEOUT(!terminal.window.workspaceWindows().isEmpty(), kTimeoutMs);
        TFormClient* client = terminal.window.workspaceWindows().first();
        // Polled, because the workspace window exists before the announcement tab is shown.
        QTRY_VERIFY_WITH_TIMEOUT(!client->pageHidden(FunctionPage::Announcement), kTimeoutMs);
        QVERIFY(!client->pageHidden(FunctionPage::Virtual));
        // The futures-spot edition has no basic-data page.
        QCOMPARE(client->pageHidden(FunctionPage::Basic), config.futuresSpot());

        pressKey(client, Qt::Key_F9);
        QCOMPARE(client->activePage(), FunctionPage::Announcement);
        const QUrl announcement = pageUrl(*client, "TabSheetAnnouncement");
        QCOMPARE(announcement.path(), QStringLiteral("/announcement"));
        // The account is the only query item: ID=demo and nothing else.
        QCOMPARE(announcement.query(), QStringLiteral("ID=demo"));
        QVERIFY(fetch(announcement).contains("demo"));

        pressKey(client, Qt::Key_F11);
        QCOMPARE(client->activePage(), FunctionPage::Virtual);
        const QUrl virtualMarket = pageUrl(*client, "TabSheetVirtual");
        QCOMPARE(virtualMarket.path(), QStringLiteral("/virtual"));
        const QByteArray page = fetch(virtualMarket);
        // The virtual market page echoes the account and its status NORMAL as table cells.
        QVERIFY2(page.contains("<td>demo</td>") && page.contains("<td>NORMAL</td>"), page);

        // In the futures-spot edition F6 shows the operator's message page
        // instead of the stock message card.
        QCOMPARE(client->pageHidden(FunctionPage::Messages), false);
        if (config.futuresSpot()) {
            pressKey(client, Qt::Key_F6);
            QCOMPARE(client->activePage(), FunctionPage::Messages);
            const QUrl messages = pageUrl(*client, "TabSheetMsg");
            QCOMPARE(messages.path(), QStringLiteral("/member"));
            QVERIFY(fetch(messages).contains("<h1>"));
        }

        // The chat window has the account in its address.
        QVERIFY(terminal.window.hasChatBrowser());
        terminal.window.showChatBrowser();
        TCommonBrowser* chat = terminal.window.commonBrowsers()->chat();
        QTRY_VERIFY(chat->isVisible());
        QCOMPARE(chat->pane()->url().query(), QStringLiteral("Name=demo"));
        QVERIFY(fetch(chat->pane()->url()).contains("demo"));

        // The server's log names the pages, never the account in a query.
        QTRY_VERIFY_WITH_TIMEOUT(server.hasLine("HTTP /virtual 200"), kTimeoutMs);
        // The whole server output is searched, so no logged line may carry the account as a query.
        QVERIFY(!server.output().contains("ID=demo"));
        chat->close();
    }

    void basicDataPageCarriesASignatureTheServerAccepts()
    {
        ServerProcess server({});
        QTRY_VERIFY_WITH_TIMEOUT(server.httpPort() != 0, kTimeoutMs);
        // An edition with the basic-data page.
        AppConfig config = makeConfig(VariantRow::RB, server.port());
        RecordingPrompter prompter;
        Terminal terminal(config, login(), prompter, opener_);
        QTRY_VERIFY_WITH_TIMEOUT(!terminal.window.workspaceWindows().isEmpty(), kTimeoutMs);
        TFormClient* client = terminal.window.workspaceWindows().first();
        // The basic-data address carries the current instrument, so the test waits until one is
        // chosen.
        QTRY_VERIFY_WITH_TIMEOUT(client->currentStock(), kTimeoutMs);
        QVERIFY(!client->pageHidden(FunctionPage::Basic));
        pressKey(client, Qt::Key_F10);
        QCOMPARE(client->activePage(), FunctionPage::Basic);
        const QUrl basic = pageUrl(*client, "TabSheetBasic");
        QCOMPARE(basic.path(), QStringLiteral("/basic"));
        const QByteArray raw = client->currentStock()->rawCodeBytes().toByteArray();
        // The fully encoded query is checked, so the code is compared exactly as it is sent.
        QVERIFY2(basic.query(QUrl::FullyEncoded).startsWith("CODE="), basic.toEncoded());
        const QByteArray page = fetch(basic);
        QVERIFY2(page.contains(raw), page);
        // The cell ok is the server's answer after checking the signature the page address
        // carries.
        QVERIFY2(page.contains("<td>ok</td>"), page);
    }

    void withoutWebPagesTheTabsAndTheChatAreGone()
    {
        ServerProcess server({"--no-web-pages"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        // Both kinds of edition: the futures-spot one also loses its F6 page.
        for (VariantRow row : {VariantRow::RB, VariantRow::RBFuturesSpot}) {
            AppConfig config = makeConfig(row, server.port());
            RecordingPrompter prompter;
            Terminal terminal(config, login(), prompter, opener_);
            QTRY_VERIFY_WITH_TIMEOUT(!terminal.window.workspaceWindows().isEmpty(), kTimeoutMs);
            // Waits for the key table, so the tabs are checked only after the pages it names have
            // been decided.
            QTRY_VERIFY_WITH_TIMEOUT(terminal.session.serverConfig().hasKeyTable(), kTimeoutMs);
            TFormClient* client = terminal.window.workspaceWindows().first();
            for (FunctionPage page : {FunctionPage::Announcement, FunctionPage::Basic, FunctionPage::Virtual})
                QVERIFY(client->pageHidden(page));
            QCOMPARE(client->pageHidden(FunctionPage::Messages), config.futuresSpot());
            // The keys of the hidden pages must leave the page shown before unchanged.
            const FunctionPage before = client->activePage();
            for (Qt::Key key : {Qt::Key_F9, Qt::Key_F10, Qt::Key_F11}) {
                pressKey(client, key);
                QCOMPARE(client->activePage(), before);
            }
            if (config.futuresSpot()) {
                pressKey(client, Qt::Key_F6);
                QCOMPARE(client->activePage(), before);
            }
            QVERIFY(!terminal.window.hasChatBrowser());
        }
    }
};

// The full GUI main is used because the terminal's windows are created in this process.
QTEST_MAIN(WebPagesEndToEndTest)
#include "web_pages_test.moc"
