// A workspace window filled with every component: the tabs of the pages it
// holds, requests only for the page on show (and the flash and small tick
// charts beside it), page keys, the back history on Esc, the picker keys, the
// flash panel under the chart pages only, and the first-show jump from the
// quote board to the day page.
#include "../core/ticks_test_support.h"
#include "core/config/app_config.h"
#include "core/config/brand_variant.h"
#include "core/workspace/recording_request_sink.h"
#include "gui/app/workspace_contents.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/day_chart_page.h"
#include "gui/workspace/flash_chart_page.h"
#include "gui/workspace/quote_board_page.h"
#include "gui/workspace/tick_chart_page.h"

#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;
using Kind = PageRequestKind;

class ClientWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    StockTable table_;
    RecordingRequestSink* sink_ = nullptr;

    std::unique_ptr<TFormClient> makeWindow(Region region = Region::China)
    {
        AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Gb);
        config.workDir = dir_.path();
        config.region = region;
        auto sink = std::make_unique<RecordingRequestSink>();
        sink_ = sink.get();
        auto window = std::make_unique<TFormClient>(0, std::move(sink));
        fillWorkspace(*window, WorkspaceSetup{config, table_, SystemClock::instance()});
        window->resize(1000, 700);
        window->show();
        sink_->clear();
        return window;
    }

    const STOCK_NAME& stock(const char* code) { return *table_.FindStockByExactCode(code); }

    QList<Kind> kinds() const
    {
        QList<Kind> out;
        for (const auto& request : sink_->requests())
            out << request.kind;
        return out;
    }

    static void press(TFormClient& window, int key, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &event);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        tick_test::fillTickTable(table_);
        TFormClient::armFirstShowJump(false);
    }

    void showsATabForEveryPageItHoldsAndStartsOnTheQuoteBoard()
    {
        auto window = makeWindow();
        auto* tabs = window->findChild<QTabBar*>(QStringLiteral("PageControlFunc"));
        QVERIFY(tabs && tabs->isVisible());
        QStringList shown;
        for (int i = 0; i < tabs->count(); ++i)
            shown << tabs->tabText(i);
        QCOMPARE(shown, (QStringList{"报价-F2", "决策10分-F3", "决策20分-F4", "决策日-F5", "信息-F6", "走势-F7", "绩效-F8"}));
        QCOMPARE(window->activePage(), FunctionPage::Quote);
        // The side column holds the small tick chart.
        QVERIFY(window->smallTickChart() && window->smallTickChart()->isVisible());
        QTRY_VERIFY(tabs->height() > 10 && window->smallTickChart()->width() > 100);
        QVERIFY(!window->flashPanelShown());
    }

    void asksOnlyForThePageOnShowAndItsNeighbours()
    {
        auto window = makeWindow();
        window->showStockOnPage(stock("0600000"), FunctionPage::Day);
        // Day bars, the flash chart's transactions and the small tick chart;
        // no minute bars, ticks or messages for pages not on show.
        QCOMPARE(kinds(), (QList<Kind>{Kind::DayBars, Kind::Transactions, Kind::SmallTicks}));
        QVERIFY(window->flashPanelShown());
        // The chart keeps the larger share of the page, the flash panel 30 %.
        QTRY_VERIFY(window->dayChart()->height() > 2 * window->flashChart()->height());
        QVERIFY(window->flashChart()->height() > 100);

        sink_->clear();
        press(*window, Qt::Key_F7);
        QCOMPARE(window->activePage(), FunctionPage::Tick);
        // The flash and small tick charts already follow this instrument.
        QCOMPARE(kinds(), (QList<Kind>{Kind::Ticks}));

        sink_->clear();
        press(*window, Qt::Key_F3);
        QCOMPARE(kinds(), (QList<Kind>{Kind::FirstMinuteBars}));

        // A new instrument on the minute page: its bars, its transactions,
        // its small ticks.
        sink_->clear();
        window->showStock(stock("2330"));
        QCOMPARE(kinds(), (QList<Kind>{Kind::FirstMinuteBars, Kind::Transactions, Kind::SmallTicks}));

        // The quote board: no flash panel, and F2 there does nothing.
        press(*window, Qt::Key_F2);
        QCOMPARE(window->activePage(), FunctionPage::Quote);
        QVERIFY(!window->flashPanelShown());
        // The performance page asks for the day bars of its own series.
        sink_->clear();
        press(*window, Qt::Key_F8);
        QCOMPARE(window->activePage(), FunctionPage::Trading);
        QCOMPARE(kinds(), (QList<Kind>{Kind::DayBars}));
        QVERIFY(!window->flashPanelShown());
        press(*window, Qt::Key_F2);
        // A page the window does not hold: its key changes nothing.
        press(*window, Qt::Key_F9);
        QCOMPARE(window->activePage(), FunctionPage::Quote);
        window->setPageHidden(FunctionPage::Tick, true);
        press(*window, Qt::Key_F7);
        QCOMPARE(window->activePage(), FunctionPage::Quote);
    }

    // An instrument the table does not know: nothing is asked for, the page
    // keeps what it shows, and the window says so once.
    void anInstrumentTheTableLacksIsNeverAskedFor()
    {
        auto window = makeWindow();
        window->showStockOnPage(stock("0600000"), FunctionPage::Day);
        QSignalSpy notices(window.get(), &TFormClient::notice);
        sink_->clear();
        STOCK_NAME stranger = stock("0600000");
        stranger.setCode("0999999");
        stranger.setRawCode("999999");
        window->showStock(stranger);
        window->showStockOnPage(stranger, FunctionPage::Tick);
        QVERIFY(sink_->requests().empty());
        QCOMPARE(window->currentStock()->codeBytes(), QByteArrayView("0600000"));
        QCOMPARE(window->activePage(), FunctionPage::Day);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0][0].toString(), QStringLiteral("查无此商品代号: 999999"));
    }

    void escWalksBackThroughInstrumentsAndPages()
    {
        auto window = makeWindow();
        window->showStockOnPage(stock("0600000"), FunctionPage::Day);
        window->showStock(stock("2330"));
        press(*window, Qt::Key_F7);
        QCOMPARE(window->activePage(), FunctionPage::Tick);

        press(*window, Qt::Key_Escape);
        QCOMPARE(window->activePage(), FunctionPage::Day);
        QCOMPARE(window->currentStock()->codeBytes(), QByteArrayView("2330"));
        sink_->clear();
        press(*window, Qt::Key_Escape);
        QCOMPARE(window->currentStock()->codeBytes(), QByteArrayView("0600000"));
        QCOMPARE(window->activePage(), FunctionPage::Day);
        QVERIFY(kinds().contains(Kind::DayBars));
        QVERIFY(window->windowTitle().contains(QStringLiteral("600000")));
    }

    void typedCharactersOpenThePicker()
    {
        auto window = makeWindow();
        QSignalSpy picker(window.get(), &TFormClient::pickerRequested);
        press(*window, Qt::Key_6, QStringLiteral("6"));
        press(*window, Qt::Key_P, QStringLiteral("p"));
        QCOMPARE(picker.count(), 2);
        QCOMPARE(picker.at(0).at(0).toString(), QStringLiteral("6"));
        QCOMPARE(picker.at(1).at(0).toString(), QStringLiteral("P"));
        QSignalSpy list(window.get(), &TFormClient::listStepRequested);
        window->showStockOnPage(stock("0600000"), FunctionPage::Day);
        press(*window, Qt::Key_PageDown);
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.at(0).at(0).toInt(), 1);
    }

    void firstQuoteUpdateJumpsOnceToTheDayPageOfTheSelectedRow()
    {
        auto first = makeWindow();
        RecordingRequestSink* firstSink = sink_;
        auto second = makeWindow();
        const std::vector<STOCK_NAME> rows{stock("0600000"), stock("0000001")};
        first->quoteBoard()->setRows(rows);
        second->quoteBoard()->setRows(rows);
        TFormClient::armFirstShowJump(true);

        // A positional snapshot does not jump; the first tagged update does,
        // in the first window that applies one, and only there.
        first->receiveData(WindowMessage::Data, int(RoutingTag::QuoteUpdates), QByteArray("\x01", 1));
        QCOMPARE(first->activePage(), FunctionPage::Day);
        QCOMPARE(first->currentStock()->codeBytes(), QByteArrayView("0600000"));
        QVERIFY(std::any_of(firstSink->requests().begin(), firstSink->requests().end(),
                            [](const auto& r) { return r.kind == Kind::DayBars; }));
        second->receiveData(WindowMessage::Data, int(RoutingTag::QuoteUpdates), QByteArray("\x01", 1));
        QCOMPARE(second->activePage(), FunctionPage::Quote);
        QVERIFY(!TFormClient::firstShowJumpArmed());
    }
};

QTEST_MAIN(ClientWindowTest)
#include "client_window_test.moc"
