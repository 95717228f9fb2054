// The minute profit study in a filled workspace window: reached with F8 from
// a minute page it offers that page's bar length, its button asks the server
// for the signal list, the list arrives in payloads through the window's
// router, and the grid, the result labels, the chart and the beep follow; the
// entry mode recomputes without a request, and a list for another length is
// ignored.
#include "../core/ticks_test_support.h"
#include "core/config/app_config.h"
#include "core/config/brand_variant.h"
#include "core/shell/recording_sound_sink.h"
#include "core/workspace/recording_request_sink.h"
#include "gui/app/workspace_contents.h"
#include "gui/charts/minute_profit_chart_renderer.h"
#include "gui/paint/bgr_qcolor.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/minute_profit_page.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;

namespace {

// 2026-12-07 09:05 and 10:30, local time read as UTC (a Monday).
constexpr int kOpenTime = 1796634300;
constexpr int kCloseTime = 1796639400;

QByteArray signalList(int period, int n, int k, const QByteArray& records)
{
    return "1;600000;" + QByteArray::number(period) + ';' + QByteArray::number(n) + ';' + QByteArray::number(k)
           + ';' + records;
}

// A long from a turning price of 100 to an exit price of 103, then the
// forecast bar.
const QByteArray kOpen = "t" + QByteArray::number(kOpenTime) + ",SB,O100.20,H101.00,L99.00,N100.50,T100.00,A0;";
const QByteArray kClose =
    "t" + QByteArray::number(kCloseTime) + ",SBRS,O103.00,H104.00,L102.00,N103.50,T0,A103.00;";
const QByteArray kForecast = "t-1,S,O103.50,H103.50,L103.50,N103.50,T0,A0;";

bool hasColour(const QImage& image, QColor colour, int bottom)
{
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class MinuteProfitPageTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    StockTable table_;
    RecordingRequestSink* sink_ = nullptr;
    RecordingSoundSink sound_;

    std::unique_ptr<TFormClient> makeWindow()
    {
        AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Gb);
        config.workDir = dir_.path();
        auto sink = std::make_unique<RecordingRequestSink>();
        sink_ = sink.get();
        auto window = std::make_unique<TFormClient>(0, std::move(sink));
        WorkspaceSetup setup{config, table_, SystemClock::instance()};
        setup.sound = &sound_;
        fillWorkspace(*window, setup);
        window->resize(1000, 700);
        window->show();
        sink_->clear();
        return window;
    }

    static void press(TFormClient& window, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }

    static QString cell(MinuteProfitPage& page, int row, ProfitColumn column)
    {
        auto* grid = page.findChild<QTableView*>(QStringLiteral("StringGridProfitMin"));
        return grid->model()->index(row, int(column)).data().toString();
    }

    static QString label(MinuteProfitPage& page, const char* name)
    {
        return page.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        tick_test::fillTickTable(table_);
        TFormClient::armFirstShowJump(false);
    }

    void studyFromAMinutePageShowsTheListItAskedFor()
    {
        auto window = makeWindow();
        window->showStockOnPage(*table_.FindStockByExactCode("0600000"), FunctionPage::FirstMinute);
        sink_->clear();
        press(*window, Qt::Key_F8);
        QCOMPARE(window->activePage(), FunctionPage::Trading);
        auto* page = qobject_cast<MinuteProfitPage*>(window->pageWidget(FunctionPage::Trading));
        QVERIFY(page && page->isVisible());
        // The trading performance hidden behind the study asks for nothing.
        QVERIFY(sink_->requests().isEmpty());
        // The first minute page shows 10-minute bars.
        QCOMPARE(page->selectedPeriod(), 10);
        QCOMPARE(label(*page, "LabelProfitMinTitle"), QStringLiteral("Goods Name"));

        sink_->clear();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ButtonProfitMin")), Qt::LeftButton);
        QCOMPARE(sink_->requests().size(), 1);
        QCOMPARE(sink_->requests().front(),
                 (RecordingRequestSink::Request{PageRequestKind::TradingPeriod, true, "600000", 10}));

        // The list in two payloads, through the window's router.
        window->receiveData(WindowMessage::Data, int(RoutingTag::MinuteProfit), signalList(10, 3, 0, kOpen));
        QCOMPARE(sound_.beeps, 0);
        window->receiveData(WindowMessage::Data, int(RoutingTag::MinuteProfit),
                            signalList(10, 3, 1, kClose + kForecast));
        QCOMPARE(sound_.beeps, 1);
        // Newest first: the forecast, the close, the open.
        QCOMPARE(cell(*page, 0, ProfitColumn::Time), QStringLiteral("--:--"));
        QCOMPARE(cell(*page, 1, ProfitColumn::Trade), QStringLiteral("  3.00"));
        QCOMPARE(cell(*page, 1, ProfitColumn::State), QStringLiteral("多平"));
        QCOMPARE(cell(*page, 1, ProfitColumn::Price), QStringLiteral("103.00"));
        QCOMPARE(cell(*page, 2, ProfitColumn::Date), QStringLiteral("26/12/07周1"));
        // The close's date repeats the open's: shown once, on the older row.
        QCOMPARE(cell(*page, 1, ProfitColumn::Date), QString());
        QCOMPARE(cell(*page, 0, ProfitColumn::Total), QStringLiteral("  3.00"));
        QCOMPARE(label(*page, "LabelProfitResultTitle"),
                 textFor("起始", "起始") + ":26/12/07周1  " + textFor("分決策", "分决策") + ":10");
        QCOMPARE(label(*page, "LabelProfitResult"),
                 textFor("績效", "绩效") + ":+3.00  " + textFor("交易次數", "交易次数") + ":1");
        QVERIFY(label(*page, "LabelProfitMinTitle").contains(QStringLiteral("600000")));

        // One trade up: the chart shows a bar in the positive colour.
        const QImage image = page->chartImage(QSize(400, 300));
        QVERIFY(hasColour(image, toQColor(kProfitBarPositive), 150));

        // The close-price mode pairs 100.50 with 103.50, without a request.
        sink_->clear();
        page->findChild<QRadioButton*>(QStringLiteral("RadioGroupProfitMinItem2"))->click();
        QCOMPARE(cell(*page, 1, ProfitColumn::Trade), QStringLiteral("  3.00"));
        page->findChild<QRadioButton*>(QStringLiteral("RadioGroupProfitMinItem1"))->click();
        QCOMPARE(cell(*page, 1, ProfitColumn::Trade), QStringLiteral("  3.00"));
        QVERIFY(sink_->requests().isEmpty());

        // A list for another bar length is not what was asked for.
        window->receiveData(WindowMessage::Data, int(RoutingTag::MinuteProfit),
                            signalList(5, 1, 0, kForecast));
        QCOMPARE(page->model().rowCount(), 3);
        QCOMPARE(sound_.beeps, 1);
    }

    void chartModesShowTheirSlots()
    {
        auto window = makeWindow();
        window->showStockOnPage(*table_.FindStockByExactCode("0600000"), FunctionPage::SecondMinute);
        press(*window, Qt::Key_F8);
        auto* page = qobject_cast<MinuteProfitPage*>(window->pageWidget(FunctionPage::Trading));
        QVERIFY(page);
        QCOMPARE(page->selectedPeriod(), 20);
        QVERIFY(page->requestList());
        // A short that lost: the bar is in the negative colour.
        const QByteArray shortOpen =
            "t" + QByteArray::number(kOpenTime) + ",SS,O10,H10,L10,N10,T10.00,A0;";
        const QByteArray shortStop = "t" + QByteArray::number(kCloseTime) + ",SSL,O11,H11,L11,N11.00,T0,A0;";
        window->receiveData(WindowMessage::Data, int(RoutingTag::MinuteProfit),
                            signalList(20, 2, 0, shortOpen + shortStop));
        QCOMPARE(cell(*page, 0, ProfitColumn::Trade), QStringLiteral(" -1.00"));
        const QColor negative = toQColor(kProfitBarNegative);
        const QSize size(400, 300);
        // "全": four slots in the upper half; "日": two, each twice as high.
        const QImage all = page->chartImage(size);
        page->findChild<QRadioButton*>(QStringLiteral("RadioGroupGrahicModeItem2"))->click();
        const QImage two = page->chartImage(size);
        const int slotsBottom = size.height() / 2 - 12;
        QVERIFY(hasColour(all, negative, slotsBottom));
        QVERIFY(hasColour(two, negative, slotsBottom));
        // One bar per slot: count the runs of bar colour down the middle.
        const auto bars = [&](const QImage& image) {
            int runs = 0;
            bool inside = false;
            for (int y = 0; y < slotsBottom; ++y) {
                const bool bar = image.pixelColor(size.width() / 2, y) == negative;
                runs += bar && !inside;
                inside = bar;
            }
            return runs;
        };
        QCOMPARE(bars(all), 4);
        QCOMPARE(bars(two), 2);
    }

    void anotherInstrumentEmptiesTheStudy()
    {
        auto window = makeWindow();
        window->showStockOnPage(*table_.FindStockByExactCode("0600000"), FunctionPage::FirstMinute);
        press(*window, Qt::Key_F8);
        auto* page = qobject_cast<MinuteProfitPage*>(window->pageWidget(FunctionPage::Trading));
        QVERIFY(page->requestList());
        window->receiveData(WindowMessage::Data, int(RoutingTag::MinuteProfit),
                            signalList(10, 3, 0, kOpen + kClose + kForecast));
        QCOMPARE(page->model().rowCount(), 3);
        window->showStock(*table_.FindStockByExactCode("0000001"));
        QCOMPARE(page->model().rowCount(), 0);
        QCOMPARE(label(*page, "LabelProfitMinTitle"), QStringLiteral("Goods Name"));
        // The old instrument's list no longer applies, even when asked for again.
        QVERIFY(page->requestList());
        window->receiveData(WindowMessage::Data, int(RoutingTag::MinuteProfit),
                            signalList(10, 3, 0, kOpen + kClose + kForecast));
        QCOMPARE(page->model().rowCount(), 0);
    }
};

QTEST_MAIN(MinuteProfitPageTest)
#include "minute_profit_page_test.moc"
