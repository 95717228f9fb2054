// The ranking and pick list windows through the main window: each menu item
// opens its own window and sends its request, a double click offers the
// row's stock to the quick watch-list dialog, newly arrived search results
// ask first, and the class ranking draws its bars and fills the workspace.
#include "core/link/request_builder.h"
#include "core/namelist/name_list_model.h"
#include "core/session/market_session.h"
#include "core/settings/c_register.h"
#include "gui/app/main_window.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "gui/lists/class_ranking_window.h"
#include "gui/lists/list_grid_view.h"
#include "gui/lists/list_windows.h"
#include "gui/lists/quick_watch_list_dialog.h"
#include "gui/lists/single_grid_list_window.h"
#include "gui/lists/two_grid_list_window.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/stock_name_list_panel.h"
#include "terminal_parts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;

namespace {

class NoUrlOpener : public UrlOpener {
public:
    bool open(const QString&) override { return false; }
};

// Three Taiwan stocks in industry class 1 of group 1, seven more in class 1
// without being listed, one in class 2.
const QByteArray kTable =
    "11,1,0,96,0,1,2,2330,TSMC.96,0,1,2,2317,HonHai.96,0,1,2,2454,MediaTek.96,0,1,2,1101,Cement."
    "96,0,1,2,1102,Asia.96,0,1,2,1103,Chia.96,0,1,2,1104,Universal.96,0,1,2,1108,Lucky."
    "96,0,1,2,1109,Hsin.96,0,1,2,1110,East.96,0,2,2,2881,Fubon";

} // namespace

class ListWindowsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    NoUrlOpener opener_;

    // Every list test uses the RB edition in traditional script for Taiwan, with its files under
    // the shared temporary directory. The offline flag is passed through so
    // searchResultsOfflineAskNothing can build a terminal that is offline.
    AppConfig makeConfig(bool offline = false)
    {
        AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Big5);
        config.region = Region::Taiwan;
        config.workDir = dir_.path();
        config.offline = offline;
        return config;
    }

    // Members are built in declaration order, so the prompter, opener and parts exist before the
    // window that takes references to them, and the window is destroyed first. The constructor
    // applies kTable, so every test starts with the same eleven-stock table already in the
    // session.
    struct Terminal {
        explicit Terminal(AppConfig& config)
            : parts(config), window(config, StartOptions{}, prompter, opener, parts.link, parts.session)
        {
            parts.session.applyReply(ReplyType::StockTableLong, kTable);
        }
        RecordingPrompter prompter;
        NoUrlOpener opener;
        TerminalParts parts;
        TFormMainAP window;
        ListWindows& lists() { return *window.listWindows(); }
    };

private Q_SLOTS:
    // Runs before each test function. It points the settings store at a new file named by the
    // current millisecond, so values one test writes are not read by the next. It also resets the
    // text mode to Big5, which the expected captions and messages in these tests are written in.
    void init()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini").arg(QDateTime::currentMSecsSinceEpoch())));
        setCurrentTextMode(TextMode::Big5);
    }

    void everyListMenuOpensItsOwnWindowAndSendsItsRequest()
    {
        AppConfig config = makeConfig();
        Terminal t(config);
        // Collects every requestReady emission, so each case can count the requests its menu item
        // sent and read the bytes of the first one.
        QSignalSpy requests(&t.lists(), &ListWindows::requestReady);
        struct Case {
            MenuAction action;
            QWidget* window;
            QByteArray request;
        };
        // An empty request means the item must only show its window and send nothing. BuyList and
        // SellList both expect the same buySellListRequest.
        const QList<Case> cases = {
            {MenuAction::DayEnergy, t.lists().twoGrid(TwoGridList::EnergyDay), {}},
            {MenuAction::RealEnergy, t.lists().twoGrid(TwoGridList::EnergyReal), realtimeEnergyRequest()},
            {MenuAction::EndPickStock, t.lists().twoGrid(TwoGridList::SelectEnd),
             selectStockRequest(SelectStockKind::AfterHours, Region::Taiwan)},
            {MenuAction::RealPickStock, t.lists().twoGrid(TwoGridList::SelectReal),
             selectStockRequest(SelectStockKind::Realtime, Region::Taiwan)},
            {MenuAction::BsPickStock, t.lists().twoGrid(TwoGridList::PickDecision), {}},
            {MenuAction::HeadFundusList, t.lists().twoGrid(TwoGridList::PickTopBottom), {}},
            {MenuAction::OverUpDownList, t.lists().twoGrid(TwoGridList::PickOverBoughtSold), {}},
            {MenuAction::EnergyRatio3Days, t.lists().twoGrid(TwoGridList::PickEnergy3Days), {}},
            {MenuAction::EnergyRatio6Days, t.lists().twoGrid(TwoGridList::PickEnergy6Days), {}},
            {MenuAction::LastedBuySellList, t.lists().twoGrid(TwoGridList::PickContinued), {}},
            {MenuAction::MainEnergySort, t.lists().twoGrid(TwoGridList::UserPick), {}},
            {MenuAction::BuyList, t.lists().singleGrid(SingleGridList::BuyList), buySellListRequest()},
            {MenuAction::SellList, t.lists().singleGrid(SingleGridList::SellList), buySellListRequest()},
            {MenuAction::GainMoney, t.lists().singleGrid(SingleGridList::GainMoney), gainMoneyListRequest()},
            {MenuAction::GainPercent, t.lists().singleGrid(SingleGridList::GainPercent), gainPercentListRequest()},
            {MenuAction::UserDefinePick, t.lists().singleGrid(SingleGridList::ConditionSearch), {}},
        };
        // The spy is cleared at the start of each case, so the count reflects only this trigger.
        // Each window is hidden again before the next action is tried.
        for (const Case& c : cases) {
            requests.clear();
            // The object name of the window is printed on failure, since the menu action alone
            // would not say which case broke.
            QVERIFY2(t.window.action(c.action)->isEnabled(), qPrintable(c.window->objectName()));
            t.window.action(c.action)->trigger();
            QVERIFY2(c.window->isVisible(), qPrintable(c.window->objectName()));
            QCOMPARE(requests.size(), c.request.isEmpty() ? 0 : 1);
            if (!c.request.isEmpty())
                QCOMPARE(requests.first().first().toByteArray(), c.request);
            c.window->hide();
        }
        // Sixteen distinct windows.
        QSet<QWidget*> windows;
        for (const Case& c : cases)
            windows.insert(c.window);
        // Sixteen cases and sixteen distinct pointers show that no two menu items share a window
        // object.
        QCOMPARE(windows.size(), 16);
    }

    void doubleClickPlacesTheStockInAWatchListGroup()
    {
        AppConfig config = makeConfig();
        Terminal t(config);
        // This opens exactly one workspace window, as the next line checks. Its data message
        // counter then shows later whether the watch-list change reached it.
        t.window.setStockTableLoaded(true, 11);
        QCOMPARE(t.window.workspaceWindows().size(), 1);
        TFormClient* client = t.window.workspaceWindows().first();
        // Row 0 of the lower grid is expected to carry 2317, the second record of this reply, as
        // the slot check below shows.
        t.parts.session.applyReply(ReplyType::EnergyReal, "2330,N,1,5.5,1,2,3,4;2317,M,2,-1.5,1,2,3,4;");
        t.window.action(MenuAction::RealEnergy)->trigger();
        TOKBottomDlgEnergy* energy = t.lists().twoGrid(TwoGridList::EnergyReal);
        // Choose group 4 (index 3) and its fifth slot; the group is empty.
        t.prompter.dialogHandlers << [](QDialog& dialog) {
            auto* groups = dialog.findChild<QComboBox*>("ComboBoxItemName");
            groups->setCurrentIndex(3);
            Q_EMIT groups->activated(3);
            dialog.findChild<QAbstractButton*>("SlotButton5")->setChecked(true);
            dialog.accept();
            return dialog.result();
        };
        // Taken before the double click, so the later comparison counts only messages caused by
        // placing the stock.
        const int before = client->dataMessagesReceived();
        energy->lowerGrid()->activateRow(0);
        QCOMPARE(t.prompter.modalDialogs, QStringList{"TOKBottomDlgChoiceStock"});
        // Packed into the first slot, and the workspace windows are told.
        QCOMPARE(t.parts.session.watchLists().group(3).slots[0].codeBytes().toByteArray(), QByteArray("2317"));
        QVERIFY(client->dataMessagesReceived() > before);
        // After a stock is placed, the list window is expected to close.
        QVERIFY(!energy->isVisible());

        // The same stock again: the question names the group; No keeps the
        // list window open and shows no dialog.
        energy->show();
        // The queued No answers the duplicate question. The dialog count staying at one below
        // shows that No stops before the slot dialog.
        t.prompter.answers << Answer::No;
        energy->lowerGrid()->activateRow(0);
        QCOMPARE(t.prompter.questions.size(), 1);
        QVERIFY(t.prompter.questions.first().text.contains(QString::fromUtf8("項目內")));
        QCOMPARE(t.prompter.questions.first().defaultAnswer, Answer::No);
        QCOMPARE(t.prompter.modalDialogs.size(), 1);
        QVERIFY(energy->isVisible());

        // A row past the kept stocks offers nothing.
        energy->lowerGrid()->activateRow(5);
        // Row 5 lies past the two rows this reply gave, so no dialog is added.
        QCOMPARE(t.prompter.modalDialogs.size(), 1);
    }

    void okWithoutASlotTellsTheUserAndPlacesNothing()
    {
        AppConfig config = makeConfig();
        Terminal t(config);
        // A single buy record makes row 0 of the buy list hold 2330.
        t.parts.session.applyReply(ReplyType::BuySellStates, "1,2330,N,1,2,3,4;");
        t.window.action(MenuAction::BuyList)->trigger();
        t.prompter.dialogHandlers << [](QDialog& dialog) {
            // OK is clicked while no slot button is checked, which is the case that must produce
            // the message below.
            dialog.findChild<QPushButton*>("OKBtn")->click();
            return dialog.result();
        };
        t.lists().singleGrid(SingleGridList::BuyList)->grid()->activateRow(0);
        QCOMPARE(t.prompter.messages.size(), 1);
        QVERIFY(t.prompter.messages.first().text.contains(QString::fromUtf8("您未選擇取代位置")));
        // Nothing was written to the first group's first slot, and the buy list stays open for
        // another try.
        QVERIFY(t.parts.session.watchLists().group(0).slots[0].isEmptySlot());
        QVERIFY(t.lists().singleGrid(SingleGridList::BuyList)->isVisible());
    }

    void countedListsHideAnEmptyGrid()
    {
        AppConfig config = makeConfig();
        Terminal t(config);
        // The resize gives the window a known height for the half-height check at the end.
        t.window.resize(900, 700);
        t.parts.session.applyReply(ReplyType::PickListsFromBs, ":2330,1,1;:;:2454;");
        t.window.action(MenuAction::HeadFundusList)->trigger();
        TOKBottomDlgEnergy* window = t.lists().twoGrid(TwoGridList::PickTopBottom);
        QVERIFY(window->upperGrid()->isVisible());
        QVERIFY(!window->lowerGrid()->isVisible());
        // The title counts the rows of the upper and lower grids. With zero rows, the lower grid
        // is hidden.
        QVERIFY(window->windowTitle().endsWith(" ( 1 , 0 )"));
        QCOMPARE(window->upperGrid()->item(0, 2)->text(), QString::fromUtf8("關注底部"));
        // The upper grid takes the whole height above the button.
        QTRY_VERIFY(window->upperGrid()->height() > window->height() / 2);
    }

    void buySellRefillKeepsTheSelectedRow()
    {
        AppConfig config = makeConfig();
        Terminal t(config);
        // Eight sign-1 records produce eight rows. Row 6 is the seventh code, 1104.
        QByteArray payload;
        for (const char* code : {"2330", "2317", "2454", "1101", "1102", "1103", "1104", "1108"})
            payload += QByteArray("1,") + code + ",N,1,2,3,4;";
        t.parts.session.applyReply(ReplyType::BuySellStates, payload);
        t.window.action(MenuAction::BuyList)->trigger();
        ListGridView* grid = t.lists().singleGrid(SingleGridList::BuyList)->grid();
        grid->selectRow(6);
        // The refill adds 1109 as a ninth row, and the selected data row is expected to stay at 6.
        t.parts.session.applyReply(ReplyType::BuySellStates, payload + "1,1109,N,1,2,3,4;");
        QCOMPARE(grid->rowCount(), 9);
        QCOMPARE(grid->currentDataRow(), 6);
        // With one record left, row 6 no longer exists, so currentDataRow reports -1.
        t.parts.session.applyReply(ReplyType::BuySellStates, "1,2330,N,1,2,3,4;");
        QCOMPARE(grid->currentDataRow(), -1);
    }

    void searchResultsAskAfterTheReplyAndFillTheWorkspaces()
    {
        AppConfig config = makeConfig();
        Terminal t(config);
        t.window.setStockTableLoaded(true, 11);
        // The list windows are reached before the reply arrives.
        t.lists();
        // The queued Yes answers the question that arrives after the reply.
        t.prompter.answers << Answer::Yes;
        // Three codes are sent. 9999 is not in kTable, so only two are expected in the name list
        // and the window title.
        t.parts.session.applyReply(ReplyType::ConditionSearchResults, "2330;2317;9999;");
        // Never inside the reply's handling.
        QCOMPARE(t.prompter.questions.size(), 0);
        // QTRY waits for the event loop to run the deferred question.
        QTRY_COMPARE(t.prompter.questions.size(), 1);
        QCOMPARE(t.prompter.questions.first().text, QString::fromUtf8("已接收到智能選股，是否要立即查看？"));
        auto* names = t.window.workspaceWindows().first()->findChild<StockNameListPanel*>();
        QCOMPARE(names->model().count(), 2);
        QCOMPARE(t.lists().singleGrid(SingleGridList::ConditionSearch)->windowTitle(),
                 QString::fromUtf8("智能選股 [共有 2 ]"));

        // A reply holding only the unknown code gives no stocks, so the user gets the apology
        // message instead of a question.
        t.parts.session.applyReply(ReplyType::ConditionSearchResults, "9999;");
        QTRY_COMPARE(t.prompter.messages.size(), 1);
        QCOMPARE(t.prompter.messages.first().text, QString::fromUtf8("抱歉，沒有任何股符合您設定的智能選股。"));
    }

    void searchResultsOfflineAskNothing()
    {
        // Built offline. The empty reply below must then produce neither a message nor a question.
        AppConfig config = makeConfig(true);
        Terminal t(config);
        t.window.listWindows();
        t.parts.session.applyReply(ReplyType::ConditionSearchResults, "");
        // The short wait lets any deferred prompt run before the counts are checked.
        QTest::qWait(20);
        QCOMPARE(t.prompter.messages.size(), 0);
        QCOMPARE(t.prompter.questions.size(), 0);
    }

    void classRankingDrawsBarsAndShowsTheClass()
    {
        AppConfig config = makeConfig();
        Terminal t(config);
        t.window.resize(1000, 700);
        t.window.show();
        // The server config reply carries the class names. The table is then applied again, and
        // the workspace is opened.
        t.parts.session.applyReply(ReplyType::ServerConfig, "4;1 General;:;11 Cement;12 Food;");
        t.parts.session.applyReply(ReplyType::StockTableLong, kTable);
        t.window.setStockTableLoaded(true, 11);
        // Three records with sign 1 and one with sign -1 (1101). They become the 3/10 and 1/10
        // figures after the source buttons are pressed.
        t.parts.session.applyReply(ReplyType::BuySellStates,
                                   "1,2330,N,1,2,3,4;1,2317,M,1,2,3,4;1,2454,K,1,2,3,4;-1,1101,S,1,2,3,4;");
        t.window.showRankingLists();
        TDlgListStock* ranking = t.window.rankingListsWindow();
        QVERIFY(ranking && ranking->isVisible());
        ranking->resize(900, 600);
        QTableWidget* detailed = ranking->detailedGrid();
        // Before a source is chosen there are two class rows, column 6 shows the class's 10
        // stocks, and the bar text is empty.
        QCOMPARE(detailed->rowCount(), 2);
        QCOMPARE(detailed->item(0, 6)->text(), QString("10"));
        QCOMPARE(detailed->item(0, 2)->text(), QString());

        ranking->findChild<QPushButton*>("SourceButton1")->click();
        QCOMPARE(detailed->item(0, 1)->text(), QString("Cement"));
        QCOMPARE(detailed->item(0, 2)->text(), QString("3/10"));
        // Column 4 holds the percentage: 3 listed out of 10 stocks gives 30.
        QCOMPARE(detailed->item(0, 4)->text(), QString("30"));
        // A red band over 30 % of the bar cell.
        const QRect cell = detailed->visualItemRect(detailed->item(0, 2));
        const QImage image = detailed->viewport()->grab().toImage();
        const int y = cell.center().y();
        // pixelColor outside the image returns an invalid colour, which is never red. Checking
        // that the 60% point lies inside the grab keeps the not-red check meaningful.
        QVERIFY(image.rect().contains(cell.left() + cell.width() * 60 / 100, y));
        // At 15% of the width, the point falls inside the 30% red band. At 60%, it falls past it.
        QCOMPARE(image.pixelColor(cell.left() + cell.width() * 15 / 100, y), QColor(Qt::red));
        QVERIFY(image.pixelColor(cell.left() + cell.width() * 60 / 100, y) != QColor(Qt::red));

        // Both lists: two half-height bands, the sell one blue.
        ranking->findChild<QPushButton*>("SourceButton2")->click();
        QCOMPARE(detailed->item(0, 2)->text(), QString("3/10 1/10"));
        const QImage both = detailed->viewport()->grab().toImage();
        // Sampling two pixels in from the left edge stays inside even the 10% band. The upper
        // quarter is sampled for the buy colour and the lower quarter for the sell colour.
        QCOMPARE(both.pixelColor(cell.left() + 2, cell.top() + cell.height() / 4), QColor(Qt::red));
        QCOMPARE(both.pixelColor(cell.left() + 2, cell.bottom() - cell.height() / 4), QColor(Qt::blue));

        // A double click shows the class in the workspace's name list.
        Q_EMIT detailed->cellDoubleClicked(0, 1);
        auto* names = t.window.workspaceWindows().first()->findChild<StockNameListPanel*>();
        // The workspace name list takes all 10 stocks of the class, not only the three that are
        // listed, and is titled with the class name.
        QCOMPARE(names->model().count(), 10);
        QCOMPARE(names->title(), QString("Cement"));
    }
};

QTEST_MAIN(ListWindowsTest)
#include "list_windows_test.moc"
