// Workspace windows: nothing before the instrument table, the lowest free tag,
// at most five, the remembered number reopened, on two screens a window that
// floats maximised on the second one, and a data message from the link
// reaching only the window and component the data router names.
#include "gui/app/main_window.h"
#include "terminal_parts.h"
#include "gui/app/message_popup.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "core/settings/c_register.h"
#include "core/link/data_link.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/workspace_page.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;

namespace {
class NullOpener : public UrlOpener {
public:
    bool open(const QString&) override { return true; }
};

// Workspace page that only records: each routed message and each current instrument is appended in
// arrival order, so a test can count and inspect what reached one component of one window.
class RecordingPage : public WorkspacePage {
public:
    void receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload) override
    {
        received.append({message, tag, payload});
    }
    void setCurrentStock(const STOCK_NAME& stock) override { stocks.append(stock); }

    // One receive call kept as it arrived; tag is nullopt when the router passes no tag, as it
    // does for profit figures below.
    struct Received {
        WindowMessage message;
        std::optional<RoutingTag> tag;
        QByteArray payload;
    };
    QList<Received> received;
    QList<STOCK_NAME> stocks;
};
} // namespace

class WorkspaceWindowsTest : public QObject {
    Q_OBJECT

private:
    // Shared by every test slot: it holds the work directory and each test's store file, and
    // QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir dir_;
    NullOpener opener_;
    RecordingPrompter prompter_;

    // Default configuration for the RBFuturesSpot variant in Gb text mode, with its work directory
    // moved into the temporary directory.
    AppConfig makeConfig()
    {
        AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RBFuturesSpot), TextMode::Gb);
        config.workDir = dir_.path();
        return config;
    }

    // Tags of all open workspace windows, sorted so comparisons do not depend on the order
    // workspaceWindows returns them in.
    static QList<int> tags(const TFormMainAP& window)
    {
        QList<int> result;
        for (TFormClient* client : window.workspaceWindows())
            result << client->tag();
        std::sort(result.begin(), result.end());
        return result;
    }

private Q_SLOTS:
    // Runs before each test slot: points the register at a new store file named after the current
    // time in milliseconds and selects Gb text mode, the mode the limit message below is compared
    // in.
    void init()
    {
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini")
                                                   .arg(QDateTime::currentMSecsSinceEpoch())));
        setCurrentTextMode(TextMode::Gb);
    }

    // Opening is refused until the instrument table is loaded, loading opens tag 0, four more fill
    // tags 0 to 4, a sixth is refused, and a freed tag in the middle is reused before any higher
    // one.
    void fiveWindowsAtMostWithTheLowestFreeTag()
    {
        AppConfig config = makeConfig();
        TerminalParts windowParts(config);
        TFormMainAP window(config, StartOptions{}, prompter_, opener_, windowParts.link, windowParts.session);
        QVERIFY(window.openWorkspaceWindow() == nullptr);   // no instrument table yet
        window.setStockTableLoaded(true, 42);
        QCOMPARE(tags(window), QList<int>{0});              // the remembered one
        // Four more opens after the remembered window reach the limit of five.
        for (int i = 0; i < 4; ++i)
            QVERIFY(window.openWorkspaceWindow());
        QCOMPARE(tags(window), (QList<int>{0, 1, 2, 3, 4}));
        // A sixth open returns null and the refusal is also reported as the popup's last line.
        QVERIFY(window.openWorkspaceWindow() == nullptr);
        QCOMPARE(window.messagePopup()->lines().last(), QString("抱歉您最多只能开启 5 个功能视窗."));

        // Closes the parent widget of the tag-2 window rather than the client itself.
        for (TFormClient* client : window.workspaceWindows())
            if (client->tag() == 2)
                client->parentWidget()->close();
        // QTRY_COMPARE processes events until the list matches or the timeout passes, so a removal
        // that happens after close returns is still seen.
        QTRY_COMPARE(tags(window), (QList<int>{0, 1, 3, 4}));
        // The lowest free tag is 2, so the new window takes it rather than 5.
        QCOMPARE(window.openWorkspaceWindow()->tag(), 2);
    }

    void rememberedNumberIsReopened()
    {
        AppConfig config = makeConfig();
        // Written before the window is built; loading the table then opens three windows, tagged
        // 0, 1 and 2.
        C_REGISTER::writeOneText(config.appKey(), "ActiveWindows", "3");
        TerminalParts windowParts(config);
        TFormMainAP window(config, StartOptions{}, prompter_, opener_, windowParts.link, windowParts.session);
        window.setStockTableLoaded(true, 1);
        QCOMPARE(tags(window), (QList<int>{0, 1, 2}));
    }

    void dataReachesOnlyTheWindowAndComponentTheRouterNames()
    {
        AppConfig config = makeConfig();
        TerminalParts windowParts(config);
        TFormMainAP window(config, StartOptions{}, prompter_, opener_, windowParts.link, windowParts.session);
        window.setStockTableLoaded(true, 10);
        // One window beyond the remembered one gives exactly tags 0 and 1.
        window.openWorkspaceWindow();
        QCOMPARE(tags(window), (QList<int>{0, 1}));
        TFormClient* first = nullptr;
        TFormClient* second = nullptr;
        // With two windows the tag-0 client goes to first and the other one to second.
        for (TFormClient* client : window.workspaceWindows())
            (client->tag() == 0 ? first : second) = client;

        // Each window's requests carry its own tag.
        for (TFormClient* client : {first, second}) {
            // dynamic_cast yields null when requests() is not a TaggedRequestSink, which fails the
            // QVERIFY before tag() is read.
            auto* sink = dynamic_cast<TaggedRequestSink*>(&client->requests());
            QVERIFY(sink);
            QCOMPARE(sink->tag(), client->tag());
        }

        // First registers day, small tick and flash pages, second day, small tick and quote pages;
        // first is on its day page and second on its quote page, so a message for the day chart
        // reaches firstDay only although secondDay is registered too.
        RecordingPage firstDay, firstSmallTicks, firstFlash, secondDay, secondSmallTicks, secondQuotes;
        first->setPage(PageComponent::DayChart, &firstDay);
        first->setPage(PageComponent::SmallTickChart, &firstSmallTicks);
        first->setPage(PageComponent::FlashChart, &firstFlash);
        second->setPage(PageComponent::DayChart, &secondDay);
        second->setPage(PageComponent::SmallTickChart, &secondSmallTicks);
        second->setPage(PageComponent::QuoteBoard, &secondQuotes);
        first->setActivePage(FunctionPage::Day);
        second->setActivePage(FunctionPage::Quote);

        DataLink* link = &windowParts.link;
        // Day bars: only the window on its day page.
        Q_EMIT link->workspaceData(WindowMessage::Data, int(RoutingTag::DayChart), "day bars");
        QCOMPARE(firstDay.received.size(), 1);
        QCOMPARE(firstDay.received[0].payload, QByteArray("day bars"));
        QCOMPARE(firstDay.received[0].tag, RoutingTag::DayChart);
        QVERIFY(secondDay.received.isEmpty());
        // Small tick chart data: only the window whose tag leads the payload.
        Q_EMIT link->workspaceData(WindowMessage::Data, int(RoutingTag::SmallTickChart), "1;0;600000;");
        QVERIFY(firstSmallTicks.received.isEmpty());
        QCOMPARE(secondSmallTicks.received.size(), 1);
        // Quotes: only the window on its quote page.
        Q_EMIT link->workspaceData(WindowMessage::Data, int(RoutingTag::QuoteBoard), "quotes");
        QCOMPARE(secondQuotes.received.size(), 1);
        // Profit figures carry no tag and go where the day bars went.
        Q_EMIT link->workspaceData(WindowMessage::DataProfit, -1, "profit");
        QCOMPARE(firstDay.received.size(), 2);
        QCOMPARE(firstDay.received[1].message, WindowMessage::DataProfit);
        QCOMPARE(firstDay.received[1].tag, std::nullopt);
        QVERIFY(secondDay.received.isEmpty());
        // Transactions on any page: each window's flash chart takes them.
        Q_EMIT link->workspaceData(WindowMessage::Data, int(RoutingTag::FlashChart), "\x01x");
        QCOMPARE(firstFlash.received.size(), 1);
        // Five Data-type emissions reached first; its three deliveries are the day bars, the
        // profit figures and the flash data.
        QCOMPARE(first->dataMessagesReceived(), 5);
        QCOMPARE(first->dataMessagesDelivered(), 3);
        QCOMPARE(second->dataMessagesDelivered(), 3);

        // The current instrument reaches every registered component.
        STOCK_NAME stock;
        stock.setCode("SH600000");
        // showStock hands the stock to each page registered on first through setCurrentStock and
        // records it as the current stock; pages of second get nothing.
        first->showStock(stock);
        QCOMPARE(firstDay.stocks.size(), 1);
        QCOMPARE(*first->currentStock(), stock);
        QCOMPARE(firstFlash.stocks.last(), stock);
        QVERIFY(secondDay.stocks.isEmpty());
        // The window is declared before the pages, so the pages are destroyed first; unregistering
        // them here leaves the windows holding no pointers to destroyed pages.
        for (TFormClient* client : {first, second})
            for (int c = 0; c < kPageComponentCount; ++c)
                client->setPage(PageComponent(c), nullptr);
    }

    void thirdWindowFloatsOnTheSecondScreen()
    {
        // main asks the offscreen platform for two screens; the test skips when fewer are present.
        if (QGuiApplication::screens().size() < 2)
            QSKIP("the offscreen platform was not given two screens");
        AppConfig config = makeConfig();
        // With multiMonitor set, the third window opens as a top-level window instead of inside
        // the MDI area.
        config.multiMonitor = true;
        TerminalParts windowParts(config);
        TFormMainAP window(config, StartOptions{}, prompter_, opener_, windowParts.link, windowParts.session);
        window.show();
        window.setStockTableLoaded(true, 1);
        window.openWorkspaceWindow();
        // Tags 0 and 1 are already open, so this is the third window and gets tag 2.
        TFormClient* third = window.openWorkspaceWindow();
        QVERIFY(third);
        QVERIFY(third->isWindow());
        QCOMPARE(third->screen(), QGuiApplication::screens().at(1));
        // Maximising is checked with QTRY because it may only take effect once events are
        // processed.
        QTRY_VERIFY(third->isMaximized());
        // The MDI area still holds only the first two windows.
        QCOMPARE(window.workspaceArea()->subWindowList().size(), 2);
        third->close();
        QTRY_COMPARE(window.workspaceWindows().size(), 2);
        // Closing the floating window frees tag 2 just as closing a sub-window does.
        QCOMPARE(window.openWorkspaceWindow()->tag(), 2);
    }
};

// Writes a screen layout file and selects the offscreen platform with it before QApplication is
// constructed, since the platform is chosen at construction.
int main(int argc, char** argv)
{
    // Two virtual screens side by side for the multi-monitor case.
    QTemporaryDir configDir;
    const QString configPath = configDir.filePath("screens.json");
    QFile file(configPath);
    if (file.open(QIODevice::WriteOnly)) {
        // Two 1280 by 800 screens at 96 dpi, the second starting at x 1280, directly to the right
        // of the first.
        file.write(R"({"screens": [
            {"name": "one", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96},
            {"name": "two", "x": 1280, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96}]})");
        file.close();
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(configPath));
    QApplication app(argc, argv);
    WorkspaceWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "workspace_windows_test.moc"
