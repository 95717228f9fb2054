// The trading page in a workspace window: day payloads through the window's
// router fill the grid, the method combo recalculates without asking the
// server and is remembered, and the decision-day list opens in its viewer.
#include "../core/performance_test_support.h"
#include "core/market/stock_kind.h"
#include "core/settings/app_settings.h"
#include "core/settings/c_register.h"
#include "core/text/text_mode.h"
#include "core/workspace/recording_request_sink.h"
#include "gui/lists/text_list_window.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/trading_performance_page.h"
#include "gui/workspace/trading_table_view.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;
using namespace qdx::day_test;
using qdx::performance_test::taiwanLoad;

namespace {

// The settings key every page here is built with. init() writes GainCalcMode under it, and
// AppSettings(kAppKey) reads the remembered method back from the same key.
const QString kAppKey = QStringLiteral("Software/QdxTest/Trading");

// A workspace window with the trading page on show for 2330.
struct Workspace {
    StockTable table;
    // This is the one instrument filled into the table and shown by the client. Its Big5 name is
    // what the title label shows, so the text mode set in initTestCase must already be in force.
    STOCK_NAME shown = stock("2330", "2330", kKindListed, 13, big5("台積電"));
    // sink is declared before client, so it is set first in the constructor's list and the same
    // pointer can be handed to client as a unique_ptr. It then stays usable for as long as client
    // holds it.
    RecordingRequestSink* sink;
    TFormClient client;
    TradingPerformancePage* page;

    // Showing the stock at the end of construction makes the single DayBars request that the first
    // test counts. The page is hosted before that, so it is on show when the request goes out.
    Workspace()
        : sink(new RecordingRequestSink), client(0, std::unique_ptr<RequestSink>(sink))
    {
        fillTable(table, {shown});
        page = new TradingPerformancePage(Region::Taiwan, &table, client.requests(), kAppKey);
        client.hostComponent(PageComponent::TradingPerformance, page, page);
        client.resize(900, 400);
        client.showStock(shown);
    }

    // Reads the display text through the grid's model, so the leading spaces of padded numbers are
    // part of each compared string.
    QString cell(int row, int column) const
    {
        QAbstractItemModel* model = page->grid().model();
        return model->data(model->index(row, column)).toString();
    }
};

} // namespace

class TradingPerformanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    // The Big5 mode has to be set before any Workspace builds its stock. The store file is moved
    // into the temporary directory so register writes stay inside it.
    void initTestCase()
    {
        setCurrentTextMode(TextMode::Big5);
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store.ini")));
    }

    // Runs before each test. It stores "9", outside the combo's six entries, so each first
    // Workspace starts on the default index 2.
    void init() { C_REGISTER::writeOneText(kAppKey, QStringLiteral("GainCalcMode"), QStringLiteral("9")); }

    void dayPayloadsThroughTheRouterFillTheGrid()
    {
        Workspace w;
        QCOMPARE(w.client.activePage(), FunctionPage::Trading);
        auto* tabs = w.client.findChild<QTabBar*>(QStringLiteral("PageControlFunc"));
        QVERIFY(tabs);
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        QVERIFY2(captions.contains(QStringLiteral("績效-F8")), qPrintable(captions.join(u' ')));
        // Only one request is made after construction: the day bars asked for when the stock was
        // shown.
        QCOMPARE(w.sink->requests().size(), 1);
        QCOMPARE(w.sink->requests().first().kind, PageRequestKind::DayBars);
        QCOMPARE(w.page->titleLabel().text(), QStringLiteral("市 2330 台積電"));

        // A day load routed under the DayChart tag fills seven rows, with row 0 as the total row.
        w.client.receiveData(WindowMessage::Data, int(RoutingTag::DayChart), taiwanLoad());
        QCOMPARE(w.page->grid().model()->rowCount(), 7);
        QCOMPARE(w.cell(1, 0), QStringLiteral("24/01/06"));
        QCOMPARE(w.cell(4, 3), QStringLiteral("  10"));
        QCOMPARE(w.cell(2, 1), QStringLiteral("  4394.0"));
        QCOMPARE(w.cell(0, 1), QStringLiteral("    4394"));
        QCOMPARE(w.cell(3, 9), QStringLiteral("  0.98"));

        // The energy list reaches the long/short column of its day.
        w.client.receiveData(WindowMessage::DataDayEnergy, 0, QByteArray("2330;0,0,0,0,1,0,0,0;1,1,1,1,0,0,2,0"));
        // The energy payload starts with the shown code 2330, so it is accepted and its values
        // land in column 9 of rows 5 and 6.
        QCOMPARE(w.cell(6, 9), QStringLiteral("  1.00"));
        QCOMPARE(w.cell(5, 9), QStringLiteral("  2.00"));
        // A load for another instrument changes nothing.
        QByteArray other = taiwanLoad();
        // Overwriting the first four bytes makes the load name 2317. While 2330 is shown it must
        // leave cell (0, 1) as it was.
        other.replace(0, 4, "2317");
        w.client.receiveData(WindowMessage::Data, int(RoutingTag::DayChart), other);
        QCOMPARE(w.cell(0, 1), QStringLiteral("    4394"));
    }

    void methodChangeRecalculatesWithoutARequestAndIsRemembered()
    {
        {
            // The inner scope destroys this Workspace, so the next one has to read the method from
            // the store rather than from a live combo.
            Workspace w;
            // A stored value outside 0..5 reads as the default, method 3.
            QCOMPARE(w.page->methodBox().currentIndex(), 2);
            QCOMPARE(w.page->methodBox().count(), 6);
            w.client.receiveData(WindowMessage::Data, int(RoutingTag::DayChart), taiwanLoad());
            // The rebuild count is taken after the load and the sink is then cleared. A change
            // that only recalculates keeps the count, and any request it made would show up in the
            // sink.
            const int rebuilds = w.page->table().rebuilds();
            w.sink->clear();
            w.page->methodBox().setCurrentIndex(0);
            // Switching to method index 0 changes cell (4, 3) from "  10" to "   7".
            QCOMPARE(w.cell(4, 3), QStringLiteral("   7"));
            QCOMPARE(w.page->table().rebuilds(), rebuilds);
            QVERIFY(w.sink->requests().isEmpty());
            QCOMPARE(AppSettings(kAppKey).gainCalcMode(), std::optional<int>(0));
        }
        Workspace again;
        // init runs only once per test function, so its "9" is not written again between the two
        // Workspaces and the stored 0 is read back.
        QCOMPARE(again.page->methodBox().currentIndex(), 0);
    }

    void rowsAreDrawnInTheirColours()
    {
        Workspace w;
        w.client.receiveData(WindowMessage::Data, int(RoutingTag::DayChart), taiwanLoad());
        // Clearing the selection keeps the highlight off the probed cells.
        w.page->grid().clearSelection();
        w.client.show();
        // The test waits for the window to be exposed so that the viewport grab holds painted
        // pixels.
        QVERIFY(QTest::qWaitForWindowExposed(&w.client));
        const QImage image = w.page->grid().viewport()->grab().toImage();
        // For the documentation: the whole window as the test drew it.
        const QString shots = qEnvironmentVariable("QDX_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            w.client.grab().save(shots + QStringLiteral("/trading-performance-offscreen.png"));

        TradingTableView& grid = w.page->grid();
        const auto probe = [&](int row, int column) {
            const QRect r = grid.visualRect(grid.model()->index(row, column));
            // Each probe reads one pixel inside the cell's top-right corner.
            return image.pixel(r.right() - 1, r.top() + 1);
        };
        QCOMPARE(probe(0, 3), qRgb(0x62, 0x62, 0x62));   // the total row
        QCOMPARE(probe(3, 3), qRgb(0, 0, 0));            // a day row
        // The buy mark of day 2 is drawn in red after the silver date; no
        // other day's date carries red.
        const auto reddish = [&](int row) {
            const QRect date = grid.visualRect(grid.model()->index(row, 0));
            for (int x = date.left(); x <= date.right(); ++x)
                for (int y = date.top(); y <= date.bottom(); ++y) {
                    const QRgb p = image.pixel(x, y);
                    // A pixel counts as red when its red channel is above 200 and its green and
                    // blue are both below 100.
                    if (qRed(p) > 200 && qGreen(p) < 100 && qBlue(p) < 100)
                        return true;
                }
            return false;
        };
        QVERIFY(reddish(4));
        QVERIFY(!reddish(3));
    }

    void decisionDayListOpensInTheViewer()
    {
        Workspace w;
        w.client.receiveData(WindowMessage::Data, int(RoutingTag::DayChart), taiwanLoad());
        // The button is found by its object name, and clicking it opens the decision-day viewer
        // checked below.
        QTest::mouseClick(w.page->findChild<QPushButton*>(QStringLiteral("DecisionDayList")), Qt::LeftButton);
        TextListWindow* list = w.page->decisionDayWindow();
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("決策日  績效表"));
        // The viewer lists the same seven rows as the grid.
        QCOMPARE(list->rowCount(), 7);
        // Day 4 sells against day 2's buy: 10.50 - 10.00 at the decision
        // price, 10.00 - 10.00 at the centre.
        QCOMPARE(list->cellText(4, 2).trimmed(), QStringLiteral("空"));
        QCOMPARE(list->cellText(4, 5).trimmed(), QStringLiteral("0.50"));
        QCOMPARE(list->cellText(4, 3).trimmed(), QStringLiteral("0.00"));
        QVERIFY(list->text().endsWith(u'\n'));
    }
};

QTEST_MAIN(TradingPerformanceTest)
#include "trading_performance_test.moc"
