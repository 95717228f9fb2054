// The terminal in one process against the demo server: the common stock
// lists and the futures and spot menu fill a workspace window's list (China),
// and the futures synthesis windows show the server's tables and raise the
// alert when a contract's history gets a new position (Taiwan).
#include "demo_server_client.h"
#include "in_process_terminal.h"
#include "terminal_profile.h"
#include "gui/app/common_futures_windows.h"
#include "gui/app/message_popup.h"
#include "gui/app/recording_prompter.h"
#include "gui/lists/common_stock_list_window.h"
#include "gui/lists/futures_synthesis_window.h"
#include "gui/lists/futures_synthesis_windows.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/stock_name_list_panel.h"
#include "core/config/command_line.h"
#include "core/config/work_directory.h"
#include "core/settings/c_register.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace qdx;
using namespace qdx::e2e;

namespace {

// Emits aboutToShow on the matching submenu before returning it, so a submenu that fills itself on
// show has its entries when the caller reads them. It returns nullptr when no action with a menu
// carries that text, and every caller checks the result with QVERIFY.
QMenu* submenu(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->menu() && action->text() == text) {
            Q_EMIT action->menu()->aboutToShow();
            return action->menu();
        }
    }
    return nullptr;
}

} // namespace

// Each test slot starts its own demo server and in-process Terminal. dir_ holds the settings store
// and the work directories that both slots use, and it lives for the whole test case.
class FuturesAndCommonListsEndToEndTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Handed to every Terminal, so any address the terminal opens goes nowhere.
    NullOpener opener_;

    // Builds the same configuration as demoChinaConfig, but for either region. The work directory
    // comes from chooseWorkDir under dir_'s data/qdx, and the directory is created before the
    // terminal starts.
    AppConfig makeConfig(Region region, quint16 port)
    {
        AppConfig config = defaultAppConfig(brandVariantFor(builtVariantRow()), TextMode::Gb);
        config.region = region;
        config.workDir = chooseWorkDir(std::nullopt, config.variant, config.region,
                                       dir_.filePath(QStringLiteral("data/qdx")));
        QDir().mkpath(config.workDir);
        // Points the terminal at the demo server on the loopback address with the port that server
        // reported.
        config.fixedServer = parseFixedServer(QStringLiteral("127.0.0.1:%1").arg(port));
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

    // Returns null until a workspace window exists, or while its StockNameList page is not a
    // StockNameListPanel. That lets QTRY_VERIFY on it wait for the list to be built.
    static StockNameListPanel* names(TFormMainAP& window)
    {
        const QList<TFormClient*> windows = window.workspaceWindows();
        return windows.isEmpty() ? nullptr
                                 : dynamic_cast<StockNameListPanel*>(windows.front()->page(PageComponent::StockNameList));
    }

private Q_SLOTS:
    // The store file is redirected into the temporary directory before any C_REGISTER write in
    // makeConfig, so the Contract flag lands there. Gb text mode matches the China strings
    // compared below.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store.ini")));
        setCurrentTextMode(TextMode::Gb);
    }

    void commonListsAndTheFuturesMenuFillTheWorkspaceList()
    {
        ServerProcess server({"--clock", "2026-03-18T10:00:00"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        AppConfig config = makeConfig(Region::China, server.port());
        RecordingPrompter prompter;
        Terminal terminal(config, login(), prompter, opener_);
        TFormMainAP& window = terminal.window;
        QTRY_VERIFY_WITH_TIMEOUT(names(window), kTimeoutMs);

        // Four lists, one sent twice: three keys, two titles under S01.
        window.showCommonStockLists();
        // Three top-level items are expected: the four lists come under three keys because one
        // list was sent twice.
        QTreeWidget* tree = window.commonFuturesWindows()->commonStockLists()->treeView();
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 3, kTimeoutMs);
        QTreeWidgetItem* shared = tree->findItems(QStringLiteral("S01"), Qt::MatchExactly).value(0);
        QVERIFY(shared);
        QCOMPARE(shared->childCount(), 2);
        // Selecting the second title under S01 loads that list into the workspace name list, whose
        // title and count are then checked.
        shared->child(1)->setSelected(true);
        StockNameListPanel* list = names(window);
        QCOMPARE(list->title(), QStringLiteral("半导体概念股"));
        QVERIFY(list->model().count() > 0);

        // The futures menu names the server's exchanges; a product lists its contracts.
        auto* menu = list->findChild<QMenu*>(QStringLiteral("PopupMenuAllFutures"));
        QVERIFY(menu);
        // Emitting aboutToShow fills the popup from the server's exchanges before submenu() looks
        // for the futures entry.
        Q_EMIT menu->aboutToShow();
        QMenu* futures = submenu(menu, QStringLiteral("期 货"));
        QVERIFY(futures);
        QMenu* shanghai = submenu(futures, QStringLiteral("上海期货交易所"));
        QVERIFY(shanghai && !shanghai->actions().isEmpty());
        // Triggering the first product replaces the name list with its contracts. Each contract
        // code starts with "01", and there is more than one contract.
        shanghai->actions().front()->trigger();
        QVERIFY(list->model().count() > 1);
        for (int i = 0; i < list->model().count(); ++i)
            QVERIFY(list->model().stock(i).rawCodeBytes().startsWith("01"));
    }

    void futuresSynthesisShowsTheTablesAndAlertsOnANewPosition()
    {
        // The Taiwan demo server serves the futures synthesis tables that the terminal asks for at
        // login.
        ServerProcess server({"--region", "taiwan", "--clock", "2026-03-18T10:00:00"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        AppConfig config = makeConfig(Region::Taiwan, server.port());
        RecordingPrompter prompter;
        Terminal terminal(config, login(), prompter, opener_);
        TFormMainAP& window = terminal.window;
        QTRY_VERIFY_WITH_TIMEOUT(!window.workspaceWindows().isEmpty(), kTimeoutMs);

        // The login asks for the tables once: no new position yet.
        QTRY_VERIFY_WITH_TIMEOUT(window.commonFuturesWindows(), kTimeoutMs);
        FuturesSynthesisWindows* windows = window.commonFuturesWindows()->futuresSynthesis();
        QTRY_COMPARE_WITH_TIMEOUT(windows->window(0)->rows().size(), 10, kTimeoutMs);
        QCOMPARE(windows->window(0)->rows().back().time, -1);
        // historyLoads counts the history loads of window 1: one after login, two after the menu
        // action, three after the name-list menu.
        QTRY_COMPARE_WITH_TIMEOUT(windows->window(1)->historyLoads(), 1, kTimeoutMs);
        QVERIFY(!windows->window(1)->displayName().isEmpty());
        QVERIFY(!window.messagePopup()->alarmRaised());

        // Asked again from the menu, the first contract has opened a position.
        window.action(MenuAction::FuturesSynthesis)->trigger();
        QVERIFY(windows->window(0)->isVisible());
        // The menu's second request finds the new position, which raises the popup's alarm and
        // sets window 1's alert text.
        QTRY_COMPARE_WITH_TIMEOUT(windows->window(1)->historyLoads(), 2, kTimeoutMs);
        QVERIFY(window.messagePopup()->alarmRaised());
        QCOMPARE(windows->window(1)->alertMessage(), QStringLiteral("＊＊＊　注意，期指短線有新訊息　＊＊＊"));
        // The name list's menu shows a contract's window.
        TFormClient* client = window.workspaceWindows().first();
        auto* names = dynamic_cast<StockNameListPanel*>(client->page(PageComponent::StockNameList));
        auto* synthesis = names->findChild<QMenu*>(QStringLiteral("MenuFuturesSynthesis"));
        QVERIFY(synthesis);
        // The name list's menu has five actions. The action at index 1 shows window 1 and makes it
        // load its history again.
        QCOMPARE(synthesis->actions().size(), 5);
        synthesis->actions().at(1)->trigger();
        QVERIFY(windows->window(1)->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(windows->window(1)->historyLoads(), 3, kTimeoutMs);
    }
};

// QTEST_MAIN builds a full QApplication because the terminal's widgets live in this process,
// unlike the GUI-less mains of the tests that drive separate processes.
QTEST_MAIN(FuturesAndCommonListsEndToEndTest)
#include "futures_and_common_lists_test.moc"
