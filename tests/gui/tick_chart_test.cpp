// The tick chart painted offscreen: pixel probes of the base picture (the
// close line, the price line above and below it, the orange second line,
// the volume bars, a five-level row with its depth bar), a changed field lit
// by the chart view over the base, images of any size, and the page in a
// workspace window asking for ticks and painting the reply it is routed.
#include "../core/ticks_test_support.h"
#include "core/charts/tick_chart_model.h"
#include "core/workspace/recording_request_sink.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/chart_view.h"
#include "gui/charts/tick_chart_renderer.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/tick_chart_page.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;
using namespace qdx::tick_test;

namespace {

// Rises to 10.40 over the first 60 slots, falls to 9.60 over the next 60.
std::vector<TICK_SLOT> risingThenFalling()
{
    std::vector<TICK_SLOT> day;
    for (int k = 0; k < 120; ++k) {
        const double price = k < 60 ? 10.0 + 0.4 * k / 59 : 10.4 - 0.8 * (k - 59) / 60;
        day.push_back(tick(k, price, 100 + k, 10.0 + (k < 60 ? 0.1 : -0.1)));
    }
    return day;
}

QImage render(C_TICK_CHART& chart, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    chart.resize(size);
    TickChartRenderer renderer(chart);
    renderer.render(image);
    return image;
}

int countColour(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kOrange = qRgb(220, 120, 0);

} // namespace

class TickChartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { fillTickTable(table_); }

    void linesSitAboveAndBelowTheCloseLine()
    {
        ManualClock clock;
        C_TICK_CHART chart(false, Region::China, clock, tickChartMeasure());
        chart.resize({900, 600});
        chart.applyTicks(largeReply("0600000", 240, 120, risingThenFalling()), table_);
        const QImage image = render(chart, {900, 600});
        const TickChartLayout& l = chart.layout();
        const TickPriceScale& scale = chart.frame().scale;
        // The close: a red line three pixels thick.
        const int middle = l.plotLeft + l.plotWidth * 3 / 4;   // past the last slot: nothing else there
        for (int dy = -1; dy <= 1; ++dy)
            QCOMPARE(image.pixel(middle, scale.closeY + dy), kRed);
        // Slot 30 is above the close, slot 100 below: its white line runs
        // in the upper or the lower half of the pane.
        auto column = [&](int slot) {
            return QRect(tickSlotX(slot, l.plotLeft, l.plotWidth, 240), l.priceTop, 1, l.priceHeight);
        };
        const QRect above = column(30);
        const QRect below = column(100);
        QVERIFY(countColour(image, above.adjusted(0, 0, 0, -(l.priceTop + l.priceHeight - scale.closeY + 2)), kWhite) > 0);
        QCOMPARE(countColour(image, QRect(above.x(), scale.closeY + 2, 1, l.priceHeight), kWhite), 0);
        QVERIFY(countColour(image, QRect(below.x(), scale.closeY + 2, 1, l.priceTop + l.priceHeight - scale.closeY - 2), kWhite) > 0);
        // The second line is orange, the volume bars yellow and rise from
        // the pane bottom.
        QVERIFY(countColour(image, QRect(l.plotLeft, l.priceTop, l.plotWidth / 2, l.priceHeight), kOrange) > 50);
        const int bottom = l.volumeTop + l.volumeHeight - 1;
        QCOMPARE(image.pixel(column(119).x(), bottom), kYellow);
        QVERIFY(image.pixel(column(200).x(), bottom) != kYellow);   // no slot there
    }

    void fiveLevelRowsAndDepthBar()
    {
        ManualClock clock;
        C_TICK_CHART chart(false, Region::China, clock, tickChartMeasure());
        chart.resize({900, 600});
        chart.applyTicks(largeReply("0600000", 240, 120, risingThenFalling()), table_);
        const QImage image = render(chart, {900, 600});
        const TickPanel& panel = chart.panel();
        // The ask 5 row: its volume bar (yellow, five pixels thick) at the
        // start of the panel's right half.
        const TickPanelText* ask5 = nullptr;
        for (const TickPanelText& t : panel.texts)
            if (t.field == askVolumeField(5))
                ask5 = &t;
        QVERIFY(ask5);
        const int rightStart = panel.area.left() + panel.area.width() / 2 + 2;
        const int rowMiddle = ask5->at.y() + panel.rowHeight / 2;
        QCOMPARE(image.pixel(rightStart + 1, rowMiddle), kYellow);
        QCOMPARE(image.pixel(rightStart + 1, rowMiddle + 2), kYellow);
        // Depth bar: bids 1500 of 3250, red from the left, green after.
        const TickPanelBar& inside = panel.bars.front();
        QCOMPARE(image.pixel(inside.rect.left() + 1, inside.rect.center().y()), kRed);
        QCOMPARE(image.pixel(inside.rect.right() - 1, inside.rect.center().y()), qRgb(0, 128, 0));
    }

    void changedFieldsLightUpOverTheBase()
    {
        ManualClock clock;
        C_TICK_CHART chart(false, Region::China, clock, tickChartMeasure());
        TickChartRenderer renderer(chart);
        ChartView view(chart, renderer);
        view.resize(900, 600);
        view.setFont(chartFont(10));
        chart.applyTicks(largeReply("0600000", 240, 120, risingThenFalling()), table_);
        clock.advanceMs(1000);
        chart.periodicStep();
        const int renders = view.baseRenders();
        const QImage shot = view.grab().toImage();
        QCOMPARE(view.baseRenders(), renders + 1);
        const TickPanelText* last = nullptr;
        for (const TickPanelText& t : chart.panel().texts)
            if (t.field == kQuoteLast)
                last = &t;
        QVERIFY(last);
        // 95 levels brighter than the chart's background.
        QCOMPARE(shot.pixel(last->at), qRgb(20 + 95, 95, 20 + 95));
        // The fade moves without painting the base again.
        clock.advanceMs(60);
        QVERIFY(chart.periodicStep());
        const QImage next = view.grab().toImage();
        QCOMPARE(next.pixel(last->at), qRgb(20 + 90, 90, 20 + 90));
        QCOMPARE(view.baseRenders(), renders + 1);
    }

    void anyImageSizeDraws()
    {
        ManualClock clock;
        for (const bool small : {false, true}) {
            C_TICK_CHART chart(small, Region::Taiwan, clock, tickChartMeasure());
            if (small)
                chart.applySmallTicks(smallReply(1, 0, "2330", 270, 3, {tick(0, 500), tick(1, 501), tick(2, 499)}), table_);
            else
                chart.applyTicks(largeReply("2330", 270, 3, {tick(0, 500), tick(1, 501), tick(2, 499)}), table_);
            for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(40, 30), QSize(1600, 4), QSize(3, 1200)}) {
                const QImage image = render(chart, size);
                QCOMPARE(image.size(), size);
                QCOMPARE(image.pixel(0, 0), qRgb(20, 0, 20));
            }
        }
    }

    void smallChartShowsBothHalves()
    {
        ManualClock clock;
        C_TICK_CHART chart(true, Region::China, clock, tickChartMeasure());
        chart.applySmallTicks(smallReply(1, 0, "0000001", 240, 120, risingThenFalling()), table_);
        chart.applySmallTicks(smallReply(1, 1, "0600000", 240, 120, risingThenFalling()), table_);
        const QImage image = render(chart, {400, 300});
        const TickChartLayout& l = chart.layout();
        // Two white separator lines in the middle, a red close line in each half.
        QCOMPARE(image.pixel(200, l.halves[0].height - 1), kWhite);
        QCOMPARE(image.pixel(200, l.halves[0].height), kWhite);
        for (int half = 0; half < 2; ++half)
            QCOMPARE(image.pixel(l.plotLeft + l.plotWidth - 5, chart.frame(half).scale.closeY), kRed);
        QVERIFY(chart.frame(1).title.contains(QStringLiteral("10.20(+0.20)")));
    }

    void pageInAWindowAsksForTicksAndPaintsTheReply()
    {
        auto sink = std::make_unique<RecordingRequestSink>();
        RecordingRequestSink* requests = sink.get();
        TFormClient window(2, std::move(sink));
        ManualClock clock;
        auto* page = new TickChartPage(false, Region::China, &table_, window.requests(), 2, clock);
        window.showTickChart(page);
        QCOMPARE(window.page(PageComponent::LargeTickChart), static_cast<WorkspacePage*>(page));
        QCOMPARE(window.activePage(), FunctionPage::Tick);
        window.resize(900, 600);
        window.show();
        window.showStock(*table_.FindStockByExactCode("0600000"));
        QCOMPARE(requests->requests().last().kind, PageRequestKind::Ticks);
        QSignalSpy painted(page, &TickChartPage::painted);
        window.receiveData(WindowMessage::Data, int(RoutingTag::TickChart),
                           largeReply("0600000", 240, 120, risingThenFalling()));
        QTRY_VERIFY(!painted.isEmpty() && painted.last().first().toInt() == 120);
        QCOMPARE(page->slotsPainted(), 120);
        // A late reply for another instrument is not shown.
        window.receiveData(WindowMessage::Data, int(RoutingTag::TickChart),
                           largeReply("0000001", 240, 3, {tick(0, 1), tick(1, 1), tick(2, 1)}));
        QCOMPARE(page->chart().series().stock().codeBytes(), QByteArrayView("0600000"));
        QVERIFY(page->stepTimer().isActive());
    }

    void savedDayComesBackOffline()
    {
        QTemporaryDir work;
        RecordingRequestSink requests;
        ManualClock clock;
        const STOCK_NAME& stock = *table_.FindStockByExactCode("0600000");
        {
            TickChartPage online(false, Region::China, &table_, requests, 0, clock);
            online.setCacheMode(work.path(), true, false);
            online.setCurrentStock(stock);
            online.receive(WindowMessage::Data, RoutingTag::TickChart,
                           largeReply("0600000", 240, 120, risingThenFalling()));
            QCOMPARE(online.cacheWrites(), 1);
        }
        requests.clear();
        TickChartPage offline(false, Region::China, &table_, requests, 0, clock);
        offline.setCacheMode(work.path(), false, true);
        offline.resize(900, 600);
        offline.show();
        QSignalSpy painted(&offline, &TickChartPage::painted);
        offline.setCurrentStock(stock);
        QVERIFY(requests.requests().isEmpty());   // nothing asked of a server
        QTRY_VERIFY(!painted.isEmpty() && painted.last().first().toInt() == 120);

        // The small chart: the lower file names the upper half's instrument.
        {
            TickChartPage small(true, Region::China, &table_, requests, 3, clock);
            small.setCacheMode(work.path(), true, false);
            small.setCurrentStock(stock);
            QCOMPARE(requests.requests().last().kind, PageRequestKind::SmallTicks);
            small.receive(WindowMessage::Data, RoutingTag::SmallTickChart,
                          smallReply(3, 0, "0000001", 240, 120, risingThenFalling()));
            small.receive(WindowMessage::Data, RoutingTag::SmallTickChart,
                          smallReply(4, 1, "0000001", 240, 5, risingThenFalling()));   // another window's
            small.receive(WindowMessage::Data, RoutingTag::SmallTickChart,
                          smallReply(3, 1, "0600000", 240, 60, risingThenFalling()));
            QCOMPARE(small.chart().series(1).lastPricedSlot(), 59);
        }
        TickChartPage smallOffline(true, Region::China, &table_, requests, 3, clock);
        smallOffline.setCacheMode(work.path(), false, true);
        smallOffline.setCurrentStock(stock);
        QCOMPARE(smallOffline.chart().series(1).stock().codeBytes(), QByteArrayView("0600000"));
        QCOMPARE(smallOffline.chart().series(0).stock().codeBytes(), QByteArrayView("0000001"));
        QCOMPARE(smallOffline.chart().series(0).lastPricedSlot(), 119);
    }

private:
    StockTable table_;
};

QTEST_MAIN(TickChartTest)
#include "tick_chart_test.moc"
