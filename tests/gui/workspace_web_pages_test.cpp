// The server pages of a workspace window (F9 announcement, F10 basic data,
// F11 virtual market) through the real path: a key table reply applied by the
// session, the window the main window opens, the function keys. Pages load
// once per address, hide without one, never open other schemes, and empty
// themselves when the window closes.
#include "gui/app/main_window.h"
#include "terminal_parts.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "gui/web/lazy_web_pane.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/workspace_web_page.h"
#include "core/market/stock_kind.h"
#include "core/settings/c_register.h"

#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;

namespace {

class NullOpener : public UrlOpener {
public:
    bool open(const QString&) override { return true; }
};

// A pane that records every address it is asked to load.
class RecordingWebPane : public WebPane {
public:
    explicit RecordingWebPane(QWidget* parent) : widget_(new QWidget(parent)) {}
    QWidget* widget() override { return widget_; }
    bool navigate(const QUrl& url) override
    {
        if (!isLoadableWebUrl(url))
            return false;
        loaded.append(url);
        url_ = url;
        return true;
    }
    void stop() override {}
    void clear() override
    {
        ++cleared;
        url_.clear();
    }
    QUrl url() const override { return url_; }

    QList<QUrl> loaded;
    int cleared = 0;

private:
    QWidget* widget_;
    QUrl url_;
};

struct RecordedPanes {
    QList<RecordingWebPane*> panes;
    WebPaneFactory factory()
    {
        return [this](QWidget* parent) {
            auto pane = std::make_unique<RecordingWebPane>(parent);
            panes.append(pane.get());
            return pane;
        };
    }
};

void pressKey(QWidget* window, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
}

// The recording pane behind a workspace page, once the page was shown.
RecordingWebPane* recorded(TFormClient& client, const char* sheet)
{
    auto* page = client.findChild<WorkspaceWebPage*>(QLatin1String(sheet));
    if (!page)
        return nullptr;
    auto* lazy = dynamic_cast<LazyWebPane*>(page->pane());
    return lazy ? dynamic_cast<RecordingWebPane*>(lazy->realPane()) : nullptr;
}

STOCK_NAME stock(QByteArrayView code, QByteArrayView rawCode)
{
    STOCK_NAME s;
    s.kind = kKindShanghai;
    s.setCode(code);
    s.setRawCode(rawCode);
    s.setName("TEST");
    return s;
}

// A main window on recording panes, with a key table applied and the first
// workspace window open.
struct Terminal {
    Terminal(AppConfig& config, Prompter& prompter, UrlOpener& opener, const QByteArray& keyTable)
        : parts(config),
          window(config, StartOptions{}, prompter, opener, parts.link, parts.session, panes.factory())
    {
        window.show();
        applied = parts.session.serverConfig().apply(keyTable).has_value();
        window.setStockTableLoaded(true, 10);
        client = window.workspaceWindows().value(0);
    }
    TerminalParts parts;
    RecordedPanes panes;
    TFormMainAP window;
    bool applied = false;
    TFormClient* client = nullptr;
};

} // namespace

class WorkspaceWebPagesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    NullOpener opener_;
    RecordingPrompter prompter_;

    AppConfig makeConfig()
    {
        AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Gb);
        config.region = Region::China;
        config.workDir = dir_.path();
        return config;
    }

    static QByteArray keyTable(const AppConfig& config, const QByteArray& announcement, const QByteArray& basic,
                               const QByteArray& virtualTrade)
    {
        const QByteArray brand = config.brandCode().toLatin1();
        QByteArray payload = "3;";
        if (!announcement.isEmpty())
            payload += brand + "_ANNOUNCEMENT " + announcement + ';';
        if (!basic.isEmpty())
            payload += "NEWPROBASIC " + basic + ';';
        if (!virtualTrade.isEmpty())
            payload += "VIRTUALTRADE " + virtualTrade + ';';
        return payload;
    }

    static QStringList tabTexts(TFormClient& client)
    {
        QStringList texts;
        auto* tabs = client.findChild<QTabBar*>();
        for (int i = 0; tabs && i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini")
                                                   .arg(QDateTime::currentMSecsSinceEpoch())));
        setCurrentTextMode(TextMode::Gb);
    }

    void functionKeysLoadEachPageOncePerAddress()
    {
        AppConfig config = makeConfig();
        Terminal terminal(config, prompter_, opener_,
                          keyTable(config, "http://h/ann?ID=", "http://h/f10?CODE=", "http://h/vt"));
        QVERIFY(terminal.applied);
        TFormClient* client = terminal.client;
        QVERIFY(client);
        TerminalParts& parts = terminal.parts;
        const QStringList tabs = tabTexts(*client);
        for (const char* caption : {"说明-F9", "基本面-F10", "虚拟股城-F11"})
            QVERIFY2(tabs.contains(QString::fromUtf8(caption)), caption);

        // F9: the announcement, once however often the page is entered.
        pressKey(client, Qt::Key_F9);
        QCOMPARE(client->activePage(), FunctionPage::Announcement);
        RecordingWebPane* announcement = recorded(*client, "TabSheetAnnouncement");
        QVERIFY(announcement);
        pressKey(client, Qt::Key_F5);
        pressKey(client, Qt::Key_F9);
        QCOMPARE(announcement->loaded.size(), 1);
        QCOMPARE(announcement->loaded[0].toEncoded(), QByteArray("http://h/ann?ID="));

        // F10 needs an instrument; it loads that instrument's page, again
        // only when the instrument changes.
        pressKey(client, Qt::Key_F10);
        QCOMPARE(client->activePage(), FunctionPage::Basic);
        client->showStock(stock("0600000", "600000"));
        RecordingWebPane* basic = recorded(*client, "TabSheetBasic");
        QVERIFY(basic);
        QCOMPARE(basic->loaded.size(), 1);
        const QByteArray first = basic->loaded[0].toEncoded();
        QVERIFY2(first.startsWith("http://h/f10?CODE=S600000&NA=TEST&ID=&T="), first);
        QVERIFY2(first.contains("&M="), first);
        pressKey(client, Qt::Key_F5);
        pressKey(client, Qt::Key_F10);
        client->showStock(stock("0600000", "600000"));
        QCOMPARE(basic->loaded.size(), 1);
        client->showStock(stock("0600004", "600004"));
        QCOMPARE(basic->loaded.size(), 2);
        QVERIFY(basic->loaded[1].toEncoded().startsWith("http://h/f10?CODE=S600004&"));

        // F11: a fresh random key each time would change the address; the
        // page still loads once.
        pressKey(client, Qt::Key_F11);
        RecordingWebPane* virtualPane = recorded(*client, "TabSheetVirtual");
        QVERIFY(virtualPane);
        pressKey(client, Qt::Key_F2);
        pressKey(client, Qt::Key_F11);
        QCOMPARE(virtualPane->loaded.size(), 1);
        QVERIFY(virtualPane->loaded[0].toEncoded().startsWith("http://h/vt?SID="));

        // A new address in the key table is loaded at the next entry.
        QVERIFY(parts.session.serverConfig().apply(
            keyTable(config, "http://h/ann2", "http://h/f10?CODE=", "http://h/vt")));
        pressKey(client, Qt::Key_F9);
        QCOMPARE(announcement->loaded.size(), 2);
        QCOMPARE(announcement->loaded[1].toEncoded(), QByteArray("http://h/ann2"));

        // Closing the window empties every page.
        client->close();
        for (RecordingWebPane* pane : {announcement, basic, virtualPane})
            QCOMPARE(pane->cleared, 1);
    }

    void pagesWithoutAnAddressOrWithAnotherSchemeAreHidden()
    {
        AppConfig config = makeConfig();
        // The announcement names another scheme, the virtual market a file;
        // the basic-data page has no address at all.
        Terminal terminal(config, prompter_, opener_, keyTable(config, "javascript:alert(1)//x", "", "file:///etc/passwd"));
        QVERIFY(terminal.applied);
        TFormClient* client = terminal.client;
        QVERIFY(client);
        TerminalParts& parts = terminal.parts;
        client->showStock(stock("0600000", "600000"));
        for (FunctionPage page : {FunctionPage::Announcement, FunctionPage::Basic, FunctionPage::Virtual})
            QVERIFY(client->pageHidden(page));
        QVERIFY(!tabTexts(*client).join(' ').contains(QStringLiteral("F9")));
        const FunctionPage before = client->activePage();
        for (Qt::Key key : {Qt::Key_F9, Qt::Key_F10, Qt::Key_F11}) {
            pressKey(client, key);
            QCOMPARE(client->activePage(), before);
        }
        for (RecordingWebPane* pane : terminal.panes.panes)
            QVERIFY(pane->loaded.isEmpty());

        // Once the key table names a page its tab shows; when it stops, the
        // page is left for the quote page.
        QVERIFY(parts.session.serverConfig().apply(keyTable(config, "", "", "http://h/vt")));
        QVERIFY(!client->pageHidden(FunctionPage::Virtual));
        pressKey(client, Qt::Key_F11);
        QCOMPARE(client->activePage(), FunctionPage::Virtual);
        QVERIFY(parts.session.serverConfig().apply(keyTable(config, "", "", "")));
        QVERIFY(client->pageHidden(FunctionPage::Virtual));
        QCOMPARE(client->activePage(), FunctionPage::Quote);
    }
};

QTEST_MAIN(WorkspaceWebPagesTest)
#include "workspace_web_pages_test.moc"
