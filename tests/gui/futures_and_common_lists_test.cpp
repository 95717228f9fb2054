// The futures and spot menu and the common stock list window, through the
// main window, the session and a workspace window's name list.
#include "gui/app/main_window.h"
#include "terminal_parts.h"
#include "gui/app/common_futures_windows.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "gui/lists/common_stock_list_window.h"
#include "gui/lists/text_list_window.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/stock_name_list_panel.h"
#include "core/session/market_session.h"
#include "core/settings/c_register.h"
#include "core/text/code_page.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace qdx;

namespace {

// Opens nothing and reports every address as opened, so no URL the main window passes on leaves
// the process.
class NoUrls : public UrlOpener {
public:
    bool open(const QString&) override { return true; }
};

// Encodes UTF-8 text as GB2312 bytes, the form in which the session replies below carry stock and
// list names.
QByteArray gb(const char* utf8) { return encodeCodePage(QString::fromUtf8(utf8), CodePage::Gb2312); }

// A China table: two stocks, two index products, futures of two exchanges
// (one product split by another) and spot contracts of two markets.
QByteArray chinaTable()
{
    // The futures codes start with the exchange number that the later exchange list names ("01",
    // "02"). The 02 product sits between the two 01 copper contracts, which is why copper falls
    // into two runs before that list arrives. The spot records differ in their second field, which
    // is the market number that the spot list names.
    const QList<QByteArray> records{
        "1,1,0,2,600000," + gb("浦发银行"),     "2,1,0,2,000001," + gb("平安银行"),
        "3,1,0,1,IF2406," + gb("沪深300指2406"), "3,1,0,1,IF2407," + gb("沪深300指2407"),
        "4,1,0,0,01cu2407," + gb("沪铜2407"),    "4,1,0,0,02m02407," + gb("豆粕2407"),
        "4,1,0,0,01cu2408," + gb("沪铜2408"),    "5,1,0,2,NF001," + gb("大米"),
        "5,2,0,2,NF002," + gb("钢材"),
    };
    // The record count leads the reply, followed by ",1,0," and the records joined by '.'. Nine
    // records give "9,1,0,1,1,0,2,600000,...".
    return QByteArray::number(records.size()) + ",1,0," + records.join('.');
}

// Returns the first action whose text matches exactly, or nullptr. A name holding '&' must be
// given in its escaped form "&&", because that is how the action text stores it.
QAction* findAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Emits aboutToShow by hand so a submenu that fills itself on show builds its items without being
// popped up. Returns nullptr when the item is missing or has no submenu.
QMenu* openSubmenu(QMenu* menu, const QString& text)
{
    QAction* action = findAction(menu, text);
    if (!action || !action->menu())
        return nullptr;
    Q_EMIT action->menu()->aboutToShow();
    return action->menu();
}

// Collects the raw codes in model order, so comparing against a vector checks both which stocks
// are listed and their order.
std::vector<QByteArray> listedCodes(const StockNameListPanel& panel)
{
    std::vector<QByteArray> codes;
    for (int i = 0; i < panel.model().count(); ++i)
        codes.push_back(panel.model().stock(i).rawCodeBytes().toByteArray());
    return codes;
}

} // namespace

class FuturesAndCommonListsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    NoUrls opener_;

    // The RB variant in GB text mode, moved to the China region, with its work directory in the
    // temporary directory so any files it writes stay there.
    AppConfig chinaConfig()
    {
        AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Gb);
        config.region = Region::China;
        config.workDir = dir_.path();
        return config;
    }

    // Members are built in declaration order. The prompter, the opener and parts must come before
    // window, because window's constructor takes references to all of them.
    struct Terminal {
        explicit Terminal(AppConfig& config)
            : parts(config), window(config, StartOptions{}, prompter, opener, parts.link, parts.session)
        {
            // Clears any maximised or minimised state, so the 1000x700 resize below takes effect.
            window.setWindowState(Qt::WindowNoState);
            window.resize(1000, 700);
            window.show();
        }
        RecordingPrompter prompter;
        NoUrls opener;
        TerminalParts parts;
        TFormMainAP window;

        // Returns nullptr until a workspace window exists, and also when the first window's page
        // is not a StockNameListPanel. The tests poll it with QTRY_VERIFY until the stock table
        // reply has produced the window.
        StockNameListPanel* names()
        {
            const QList<TFormClient*> windows = window.workspaceWindows();
            return windows.isEmpty() ? nullptr
                                     : dynamic_cast<StockNameListPanel*>(
                                           windows.front()->page(PageComponent::StockNameList));
        }
    };

private Q_SLOTS:
    // Runs before each test. The store file is named by the current milliseconds, so settings
    // written by one test do not reach the next.
    void init()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini").arg(QDateTime::currentMSecsSinceEpoch())));
        setCurrentTextMode(TextMode::Gb);
    }

    void futuresMenuLeafFillsTheWorkspaceList()
    {
        AppConfig config = chinaConfig();
        Terminal t(config);
        t.parts.session.applyReply(ReplyType::StockTableLong, chinaTable());
        QTRY_VERIFY(t.names());
        StockNameListPanel* names = t.names();
        auto* menu = names->findChild<QMenu*>(QStringLiteral("PopupMenuAllFutures"));
        QVERIFY(menu);

        // Without the server's exchange list the built-in exchanges split
        // copper in two runs.
        Q_EMIT menu->aboutToShow();
        QMenu* futures = openSubmenu(menu, QStringLiteral("期 货"));
        QVERIFY(futures);
        QMenu* shanghai = openSubmenu(futures, QStringLiteral("上海"));
        QVERIFY(shanghai);
        // The items are 上海, 大连, 上海, because the built-in exchange grouping follows table order and
        // the 02 product breaks the copper run.
        QCOMPARE(futures->actions().size(), 3);   // 上海, 大连, 上海

        // With it (an '&' in a name shows as itself) copper shares one item.
        t.parts.session.applyReply(ReplyType::SubTypedList,
                                   "6;" + gb("01,上海期货&交易所;02,大连商品交易所"));
        // Names spot markets 1 and 2, which the spot submenu below offers as items.
        t.parts.session.applyReply(ReplyType::SubTypedList, "3;" + gb("1,华东农产品;2,华北大宗"));
        // Rebuilds the menu so it picks up both lists that just arrived.
        Q_EMIT menu->aboutToShow();
        futures = openSubmenu(menu, QStringLiteral("期 货"));
        QVERIFY(futures);
        // With the server's two exchanges, both copper contracts gather under one Shanghai item.
        QCOMPARE(futures->actions().size(), 2);
        // A literal '&' must reach the menu doubled, so it is shown and not taken as a mnemonic.
        shanghai = openSubmenu(futures, QStringLiteral("上海期货&&交易所"));
        QVERIFY(shanghai);
        QCOMPARE(shanghai->menuAction()->data().toInt(), 10200);
        QAction* copper = findAction(shanghai, QStringLiteral("沪铜"));
        QVERIFY(copper);
        // Fills the name list with both copper contracts in table order and titles it with the
        // product name.
        copper->trigger();
        QCOMPARE(listedCodes(*names), (std::vector<QByteArray>{"01cu2407", "01cu2408"}));
        QCOMPARE(names->title(), QStringLiteral("沪铜"));

        QMenu* spot = openSubmenu(menu, QStringLiteral("现 货"));
        QVERIFY(spot && findAction(spot, QStringLiteral("华北大宗")));
        // Only NF002 belongs to spot market 2, so it is the only code listed.
        findAction(spot, QStringLiteral("华北大宗"))->trigger();
        QCOMPARE(listedCodes(*names), (std::vector<QByteArray>{"NF002"}));

        // Rebuilding leaves no menu of an earlier build behind.
        const auto menusNow = menu->findChildren<QMenu*>().size();
        // Each show rebuilds the menu. The child menu count staying the same means no rebuild
        // leaves submenus from earlier builds as children.
        for (int i = 0; i < 3; ++i)
            Q_EMIT menu->aboutToShow();
        QCOMPARE(menu->findChildren<QMenu*>().size(), menusNow);
    }

    void commonListTitleFillsTheWorkspaceList()
    {
        AppConfig config = chinaConfig();
        Terminal t(config);
        t.parts.session.applyReply(ReplyType::StockTableLong, chinaTable());
        QTRY_VERIFY(t.names());
        t.window.showCommonStockLists();
        TFormCommonStockList* window = t.window.commonFuturesWindows()->commonStockLists();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("定制型股票池"));

        // Two titles under one key, then one of them again.
        t.parts.session.applyReply(ReplyType::SubTypedList, "2;2,S01," + gb("新能源") + ";1,600000;2,000001;");
        t.parts.session.applyReply(ReplyType::SubTypedList, "2;1,S01," + gb("银行<b>股</b>") + ";2,000001;");
        // 新能源 is sent again under S01. It adds no third child but replaces that list's members, so
        // choosing it later lists only 000001.
        t.parts.session.applyReply(ReplyType::SubTypedList, "2;1,S01," + gb("新能源") + ";2,000001;");
        QTreeWidget* tree = window->treeView();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* key = tree->topLevelItem(0);
        QCOMPARE(key->text(0), QStringLiteral("S01"));
        QCOMPARE(key->childCount(), 2);
        // Tags in a list title are shown as literal text, not rendered as rich text.
        QCOMPARE(key->child(1)->text(0), QStringLiteral("银行<b>股</b>"));   // shown as it is

        QSignalSpy chosen(window, &TFormCommonStockList::listChosen);
        // Selecting the key item itself emits nothing; only a list title under a key counts as a
        // choice.
        key->setSelected(true);
        QCOMPARE(chosen.size(), 0);
        tree->clearSelection();
        key->child(0)->setSelected(true);
        QCOMPARE(chosen.size(), 1);
        // The refill replaced the list's members.
        QCOMPARE(listedCodes(*t.names()), (std::vector<QByteArray>{"000001"}));
        // The workspace list takes the chosen title as its own.
        QCOMPARE(t.names()->title(), QStringLiteral("新能源"));
    }

    // Expanding one key collapses every other, so at most one key is open at a time.
    void openingAKeyClosesTheOthers()
    {
        TFormCommonStockList window;
        window.addList("A", "a1", 0);
        window.addList("B", "b1", 1);
        QTreeWidget* tree = window.treeView();
        tree->topLevelItem(0)->setExpanded(true);
        tree->topLevelItem(1)->setExpanded(true);
        QVERIFY(!tree->topLevelItem(0)->isExpanded());
        QVERIFY(tree->topLevelItem(1)->isExpanded());
    }

    void tableViewerCapsColumnsReversesAndClosesWhenEmpty()
    {
        TextListWindow viewer;
        QStringList wide;
        for (int i = 0; i < 120; ++i)
            wide << QString::number(i);
        viewer.show();
        viewer.showLines(QStringLiteral("t"), {wide.join(','), wide.join(',')});
        // Each line has 120 comma-separated fields, but the table keeps only 100 columns.
        QCOMPARE(viewer.columnCount(), 100);
        // The first line is the header, so four lines give three rows. The true flag reverses
        // them, putting C first and A last.
        viewer.showLines(QStringLiteral("t"), {"H,x", "A,1", "B,2", "C,3"}, true);
        QCOMPARE(viewer.rowCount(), 3);
        QCOMPARE(viewer.cellText(0, 0), QStringLiteral("C"));
        QCOMPARE(viewer.cellText(2, 0), QStringLiteral("A"));
        QVERIFY(viewer.isVisible());
        // An empty list closes the window instead of showing an empty table.
        viewer.showLines(QStringLiteral("t"), {});
        QVERIFY(!viewer.isVisible());
    }
};

QTEST_MAIN(FuturesAndCommonListsTest)
#include "futures_and_common_lists_test.moc"
