// The stock name list in a workspace window: the rows a list source gives,
// the per-row quotes asked for the visible rows and drawn from the reply as
// it comes through the window's router, row commands and Page Up / Page
// Down, the program-wide switches taken at the pulse, and the left or right
// side.
#include "../core/ticks_test_support.h"
#include "core/config/app_config.h"
#include "core/config/brand_variant.h"
#include "core/workspace/recording_request_sink.h"
#include "gui/app/workspace_contents.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/quote_board_page.h"
#include "gui/workspace/stock_name_grid.h"
#include "gui/workspace/stock_name_list_panel.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;
using Kind = PageRequestKind;

class StockNameListTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    StockTable table_;
    AppConfig config_ = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Gb);
    RecordingRequestSink* sink_ = nullptr;

    std::unique_ptr<TFormClient> makeWindow()
    {
        auto sink = std::make_unique<RecordingRequestSink>();
        sink_ = sink.get();
        auto window = std::make_unique<TFormClient>(2, std::move(sink));
        fillWorkspace(*window, WorkspaceSetup{config_, table_, SystemClock::instance()});
        window->resize(1000, 700);
        window->show();
        QTest::qWaitForWindowExposed(window.get());
        return window;
    }

    static StockNameListPanel* panelOf(TFormClient& window)
    {
        return window.findChild<StockNameListPanel*>(QStringLiteral("StockNameListPanel"));
    }

    QList<QByteArray> rowRequests() const
    {
        QList<QByteArray> out;
        for (const auto& request : sink_->requests())
            if (request.kind == Kind::VisibleRows)
                out << request.code;
        return out;
    }

    // The first pixel of a colour in a rectangle of the grid's image.
    static bool hasColour(const QImage& image, const QRect& area, QColor colour)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        config_.workDir = dir_.path();
        tick_test::fillTickTable(table_);
        TFormClient::armFirstShowJump(false);
    }

    void init()
    {
        config_.stockListShowQuote = true;
        config_.singleClick = false;
        config_.stockNameRight = false;
    }

    void aChosenListFillsTheListAndTheQuoteBoardAndAsksForItsVisibleRows()
    {
        auto window = makeWindow();
        StockNameListPanel* panel = panelOf(*window);
        QVERIFY(panel);
        sink_->clear();
        QVERIFY(panel->chooseList(allStocks(table_), QStringLiteral("ALL")));
        QCOMPARE(panel->model().count(), table_.count());
        QCOMPARE(window->quoteBoard()->board().rowCount(), table_.count());
        // One request for every visible row with a kind and a raw code of
        // more than two characters ("AG" has two).
        QCOMPARE(rowRequests(), (QList<QByteArray>{"1,600000;1,000001;96,2330;160,TWII;96,0050;"}));
    }

    void perRowQuotesAreDrawnAsPriceAndCandle()
    {
        auto window = makeWindow();
        StockNameListPanel* panel = panelOf(*window);
        panel->chooseList(allStocks(table_));
        // Through the window's router, as the link hands it on: reply 110,
        // sub-kind 2, for whatever page is active.
        window->showPage(FunctionPage::Day);
        window->receiveData(WindowMessage::Data, int(RoutingTag::QuoteUpdates),
                            QByteArray("\x02" "E1,A600000,B2,N1234,O4,H0,L10,R34;E1,A999999,B2,N1"));
        QCOMPARE(panel->model().quote(0).latest, 12.34);
        QCOMPARE(panel->model().quote(0).open, 12.30);

        StockNameGrid& grid = panel->grid();
        const QImage image = grid.viewport()->grab().toImage();
        const QRect row = grid.rowRect(0);
        const int eight = grid.fontMetrics().horizontalAdvance(QLatin1Char('8'));
        // Latest above open: the candle in the up colour left of the text,
        // and the price text (above its reference) red too.
        QVERIFY(hasColour(image, QRect(0, row.top(), eight + 2, row.height()), QColor(255, 0, 0)));
        const int nameEnd = eight + 2 + grid.fontMetrics().horizontalAdvance(
                                            panel->model().stock(0).displayName(Region::China).trimmed());
        QVERIFY(hasColour(image, QRect(nameEnd, row.top(), row.width() - nameEnd, row.height()), QColor(255, 0, 0)));
        // The second row has no quote: no candle there.
        const QRect second = grid.rowRect(1);
        QVERIFY(!hasColour(image, QRect(0, second.top(), eight + 2, second.height()), QColor(255, 0, 0)));
    }

    void scrollingAsksOnceAndSwitchingTheModeOffStopsTheQuotes()
    {
        std::vector<STOCK_NAME> many;
        for (int i = 0; i < 60; ++i)
            many.push_back(table_.at(i % 2));
        for (int i = 0; i < 60; ++i)
            many[std::size_t(i)].setRawCode(QByteArray::number(600100 + i));
        auto window = makeWindow();
        StockNameListPanel* panel = panelOf(*window);
        panel->chooseList(NameListChoice{many, {}});
        sink_->clear();
        panel->grid().verticalScrollBar()->setValue(1);
        QCOMPARE(rowRequests().size(), 1);
        QVERIFY(rowRequests().first().startsWith("1,600101;"));
        panel->grid().viewport()->update();
        QCoreApplication::processEvents();
        QCOMPARE(rowRequests().size(), 1);   // a redraw asks nothing

        config_.stockListShowQuote = false;
        panel->pulse();
        QCOMPARE(rowRequests(), (QList<QByteArray>{rowRequests().first(), QByteArray()}));
        panel->grid().verticalScrollBar()->setValue(3);
        QCOMPARE(rowRequests().size(), 2);
    }

    void rowCommandsShowTheStockInTheWindow()
    {
        auto window = makeWindow();
        StockNameListPanel* panel = panelOf(*window);
        panel->chooseList(allStocks(table_));
        StockNameGrid& grid = panel->grid();
        const QPoint second = grid.rowRect(1).center();

        // Double-click mode: a click only selects and explains.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second);
        QVERIFY(!window->currentStock());
        QCOMPARE(panel->model().selected(), 1);
        QVERIFY(grid.toolTip().contains(QStringLiteral("000001")));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, second);
        QVERIFY(window->currentStock());
        QCOMPARE(window->currentStock()->codeBytes(), table_.at(1).codeBytes());
        // Chosen from the quote page, it opens on the tick page.
        QCOMPARE(window->activePage(), FunctionPage::Tick);

        // Single-click mode: the click shows it.
        config_.singleClick = true;
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.rowRect(3).center());
        QCOMPARE(window->currentStock()->codeBytes(), table_.at(3).codeBytes());

        // Page Down on a chart page walks the list.
        QSignalSpy chosen(panel, &StockNameListPanel::stockChosen);
        window->showPage(FunctionPage::Day);
        QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &pageDown);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(window->currentStock()->codeBytes(), table_.at(4).codeBytes());
        QCOMPARE(window->activePage(), FunctionPage::Day);
    }

    void anEmptySourceKeepsTheListAndSaysSo()
    {
        auto window = makeWindow();
        StockNameListPanel* panel = panelOf(*window);
        panel->chooseList(allStocks(table_));
        QSignalSpy notices(window.get(), &TFormClient::notice);
        QVERIFY(!panel->chooseList(stocksOfKindClass(table_, 128, 3, Region::Taiwan)));
        QCOMPARE(panel->model().count(), table_.count());
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), QStringLiteral(" \r\n*** 無此類股可供查詢 ***\r\n "));
    }

    void aBuyStateRowDrawsAYellowBandOutsideQuoteMode()
    {
        config_.stockListShowQuote = false;
        auto window = makeWindow();
        StockNameListPanel* panel = panelOf(*window);
        STOCK_NAME buy = table_.at(3);
        buy.signalState = 7;
        panel->chooseList(NameListChoice{{table_.at(0), buy}, {}});
        QCOMPARE(panel->model().letter(1), 'B');
        StockNameGrid& grid = panel->grid();
        const QImage image = grid.viewport()->grab().toImage();
        // The band grows leftwards from the cell's right edge in the state
        // colour, lightening as it goes; the row without a state has none.
        const QRect row = grid.rowRect(1);
        const QColor nearEdge = image.pixelColor(row.right() - 2, row.center().y());
        QCOMPARE(nearEdge.red(), 255);
        QCOMPARE(nearEdge.green(), 255);
        QVERIFY(nearEdge.blue() < 40);
        const QColor farther = image.pixelColor(row.right() - 40, row.center().y());
        QVERIFY(farther.blue() > nearEdge.blue());
        const QColor plain = image.pixelColor(row.right() - 2, grid.rowRect(2).center().y());
        QVERIFY(plain.blue() > 200);
    }

    void theListMovesToTheRightWhenTheSwitchSaysSo()
    {
        auto window = makeWindow();
        StockNameListPanel* panel = panelOf(*window);
        QVERIFY(panel->mapTo(window.get(), QPoint(0, 0)).x() < window->width() / 2);
        config_.stockNameRight = true;
        panel->pulse();
        QTRY_VERIFY(panel->mapTo(window.get(), QPoint(0, 0)).x() > window->width() / 2);
    }
};

QTEST_MAIN(StockNameListTest)
#include "stock_name_list_test.moc"
