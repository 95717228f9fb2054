// The flash chart and the stock message card painted offscreen: pixel
// probes of the price line against the reference, the volume bars and the
// position markers; the page asking for transactions and older pages; the
// card's bands and its text on a page wider than 199 columns.
#include "core/flash/flash_chart_model.h"
#include "core/market/stock_table.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"
#include "core/workspace/recording_request_sink.h"
#include "gui/charts/chart_view.h"
#include "gui/charts/flash_chart_renderer.h"
#include "gui/workspace/flash_chart_page.h"
#include "gui/workspace/stock_message_card.h"

#include <QImage>
#include <QtTest>

using namespace qdx;

namespace {

ChartTextMetrics pinnedMetrics(int)
{
    return {6, 12, 48};
}

STOCK_NAME stock()
{
    STOCK_NAME s;
    s.setCode("600000");
    s.setRawCode("600000");
    s.kind = 3;
    s.decimals = 2;
    s.priceScale = 100;
    return s;
}

// Ten transactions 0.01 apart up from the reference 10.00, then ten down
// below it, each with volume 5 (the fifth 50).
QByteArray upThenDown()
{
    QByteArray records;
    for (int i = 0; i < 10; ++i)
        records += "T1,P1,B-1,A1,V" + QByteArray(i == 4 ? "50" : "5") + ";";
    for (int i = 0; i < 10; ++i)
        records += "T1,P-2,B-1,A1,V5;";
    return QByteArray(1, '\x01') + "3,600000,2,1000,0,20,1704186000,0,0;" + records;
}

bool columnHas(const QImage& image, int x, const QRect& band, const QColor& colour)
{
    for (int y = band.top(); y <= band.bottom(); ++y)
        if (image.pixelColor(x, y) == colour)
            return true;
    return false;
}

} // namespace

class FlashChartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setCurrentTextMode(TextMode::Big5); }

    void paintsPriceVolumeAndMarkers()
    {
        C_TRANSACTION_LIST chart(pinnedMetrics);
        chart.resize(QSize(800, 400));
        chart.setMode(3);
        chart.reset(stock(), QString());
        chart.setDensity(500);   // 5 pixels per transaction
        DECITION_SETUP setup;
        setup.strategyNo = 3;
        chart.setStrategy(setup);
        chart.apply(upThenDown());
        FlashChartRenderer renderer(chart);
        QImage image(800, 400, QImage::Format_RGB32);
        renderer.render(image);
        QCOMPARE(renderer.transactionsPainted(), 20);

        const FlashChartLayout& l = chart.layout();
        const QRect price = l.pricePane;
        // Above the reference red, below it lime, each at its own column.
        QVERIFY(columnHas(image, *chart.xOf(5), price, QColor(255, 0, 0)));
        QVERIFY(columnHas(image, *chart.xOf(18), price, QColor(0, 255, 0)));
        QVERIFY(!columnHas(image, *chart.xOf(5), price, QColor(0, 255, 0)));
        // The largest volume fills the volume pane; the others a tenth of it.
        QCOMPARE(image.pixelColor(*chart.xOf(4), l.volumePane.bottom()), QColor(128, 128, 0));
        QCOMPARE(image.pixelColor(*chart.xOf(4), l.volumePane.top() + 2), QColor(128, 128, 0));
        QVERIFY(image.pixelColor(*chart.xOf(3), l.volumePane.top() + 2) != QColor(128, 128, 0));
        // The long opened at the third scored rise has a fuchsia marker
        // below its price; the short of the falls an aqua one above.
        QVERIFY(chart.simulator().messages().size() >= 2);
        QCOMPARE(chart.simulator().messages().first().text, QStringLiteral("多開10.04"));
        QVERIFY(columnHas(image, *chart.xOf(3), l.inner, QColor(255, 0, 255)));
        const int shortAt = chart.simulator().messages().last().transaction;
        QVERIFY(columnHas(image, *chart.xOf(shortAt), l.inner, QColor(0, 255, 255)));
        QVERIFY(renderer.markersPainted() >= 2);
        // Nothing drawn far right of the last transaction: the inner background.
        QCOMPARE(image.pixelColor(l.inner.right() - 2, price.top() + 3), QColor(20, 20, 20));
    }

    void modesSplitTheWidth()
    {
        const struct {
            int mode, chart, messages, transactions;
        } cases[] = {{0, 400, 200, 400}, {1, 700, 300, 0}, {2, 600, 0, 400}, {3, 1000, 0, 0}, {5, 700, 300, 0}};
        for (const auto& c : cases) {
            C_TRANSACTION_LIST chart(pinnedMetrics);
            chart.resize(QSize(1000, 500));
            chart.setMode(c.mode);
            QCOMPARE(chart.layout().chart.width(), c.chart);
            QCOMPARE(chart.layout().messageList.width(), c.messages);
            QCOMPARE(chart.layout().transactionList.width(), c.transactions);
        }
    }

    void pageAsksForTransactionsAndOlderPages()
    {
        RecordingRequestSink requests;
        FlashChartPage page(Region::China, requests);
        page.resize(800, 400);
        page.setCurrentStock(stock());
        QCOMPARE(requests.requests().size(), 1);
        QCOMPARE(requests.requests()[0].kind, PageRequestKind::Transactions);
        QCOMPARE(requests.requests()[0].code, QByteArray("1;3;600000;-1;500;"));
        page.receive(WindowMessage::Data, RoutingTag::FlashChart,
                     QByteArray(1, '\x01') + "3,600000,2,1000,120,2,1704186000,0,0;T1,P1,V1;T1,P1,V1;");
        page.chart().key(ChartKey::Left);
        page.chart().key(ChartKey::Left);
        QCOMPARE(requests.requests().size(), 3);
        QCOMPARE(requests.requests()[1].code, QByteArray("1;3;600000;119;100;"));
        QCOMPARE(requests.requests()[2].code, QByteArray("1;3;600000;19;100;"));
        page.show();
        QTRY_VERIFY(page.transactionsPainted() == 2);
    }

    void aLoadOfTheLatestTransactionsIsSimulatedAndLiveStepsCarryOn()
    {
        // A busy day's latest page starts after its first transaction
        // (L = 250): its signals show at once, and a live append continues
        // the same run.
        RecordingRequestSink requests;
        FlashChartPage page(Region::China, requests);
        page.resize(800, 400);
        page.setCurrentStock(stock());
        DECITION_SETUP setup;
        setup.strategyNo = 2;
        page.chart().setStrategy(setup);
        page.receive(WindowMessage::Data, RoutingTag::FlashChart,
                     QByteArray(1, '\x01') + "3,600000,2,1000,250,4,1704186000,0,0;T1,P1;T1,P1;T1,P1;T1,P-3;");
        const C_TRANSACTION_LIST& chart = page.chart();
        QCOMPARE(chart.simulator().messages().size(), 1);
        QCOMPARE(chart.simulator().messages().first().transaction, 252);
        QCOMPARE(chart.store().rows()[252].position, FlashPosition::Long);
        page.receive(WindowMessage::Data, RoutingTag::FlashChart,
                     QByteArray(1, '\x02') + "3,600000,2,1000,254,2,1704186005,0,0;T1,P-1;T1,P-1;");
        QCOMPARE(chart.simulator().messages().size(), 3);   // the long closed and a short opened
        QCOMPARE(chart.store().rows()[255].position, FlashPosition::Short);
        page.show();
        QTRY_VERIFY(page.transactionsPainted() == 6);
    }

    void aFirstLoadFillsTheChartUntilTheUserZooms()
    {
        RecordingRequestSink requests;
        FlashChartPage page(Region::China, requests);
        page.resize(1000, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.chart().setMode(3);
        page.setCurrentStock(stock());
        const auto load = [&](int count) {
            QByteArray records;
            for (int i = 0; i < count; ++i)
                records += i % 3 == 0 ? "T1,P1,V1;" : "T1,P-1,V1;";
            page.receive(WindowMessage::Data, RoutingTag::FlashChart,
                         QByteArray(1, '\x01') + "3,600000,2,1000,0," + QByteArray::number(count)
                             + ",1704186000,0,0;" + records);
        };
        load(2000);
        const C_TRANSACTION_LIST& chart = page.chart();
        const QRect inner = chart.layout().inner;
        // Every transaction is on show and the last lies in the chart's right
        // part: no sliver at the left edge.
        QCOMPARE(chart.viewport().start(), 0);
        QCOMPARE(chart.viewport().end(), 1999);
        QVERIFY(chart.xOf(1999).has_value());
        QVERIFY(*chart.xOf(1999) > inner.left() + inner.width() * 8 / 10);
        QVERIFY(*chart.xOf(1999) <= inner.right());
        // Few transactions: the densest step.
        load(20);
        QCOMPARE(chart.viewport().density(), FlashViewport::kMaxDensity);
        // Once the user zoomed, a new load keeps the density chosen.
        page.chart().key(ChartKey::Down);
        const int chosen = chart.viewport().density();
        load(2000);
        QCOMPARE(chart.viewport().density(), chosen);
    }

    void messageCardShowsItsTextOnAWidePage()
    {
        StockTable table;
        table.startTable(1);
        STOCK_NAME record = stock();
        record.setName(encodeCodePage(QStringLiteral("浦发银行"), CodePage::Gb2312));
        table.append(record);
        table.sortRunsByCode();
        table.markLoaded();
        RecordingRequestSink requests;
        StockMessageCardPage page(Region::China, &table, requests);
        page.setCurrentStock(record);
        QCOMPARE(requests.requests().size(), 1);
        QCOMPARE(requests.requests()[0].kind, PageRequestKind::StockMessages);
        QByteArray payload = "600000;" + encodeCodePage(QStringLiteral("浦发银行"), CodePage::Gb2312) + ";";
        payload += encodeCodePage(QString(300, QChar(u'涨')), CodePage::Gb2312).left(198) + ";;";
        page.receive(WindowMessage::Data, RoutingTag::StockMessages, payload);
        QCOMPARE(page.card().text(0).size(), 99);

        // About 228 columns: capped at 199, so the labels and texts show.
        const QImage wide = page.renderCard(QSize(1600, 700));
        QVERIFY(page.linesPainted() >= 14);
        // The first band is red across the whole width.
        bool band = false;
        for (int y = 0; y < 100 && !band; ++y)
            band = wide.pixelColor(5, y) == QColor(255, 0, 0) && wide.pixelColor(1590, y) == QColor(255, 0, 0);
        QVERIFY(band);
        int inked = 0;
        for (int y = 0; y < wide.height(); ++y)
            for (int x = 0; x < 200; ++x)
                if (wide.pixelColor(x, y) == QColor(0, 0, 0))
                    ++inked;
        QVERIFY2(inked > 200, "labels drawn in black at the left");
        // A page narrower than three columns writes nothing but the bands.
        page.renderCard(QSize(12, 700));
        QCOMPARE(page.linesPainted(), 0);
    }

    void messageCardIsNeitherAskedForNorFedInTheFuturesSpotEdition()
    {
        StockTable table;
        table.startTable(1);
        table.append(stock());
        table.markLoaded();
        RecordingRequestSink requests;
        StockMessageCardPage page(Region::China, &table, requests);
        page.setFuturesSpot(true);
        page.setCurrentStock(stock());
        QVERIFY(requests.requests().isEmpty());
        page.receive(WindowMessage::Data, RoutingTag::StockMessages, "600000;x;a;");
        QVERIFY(!page.card().hasCode());
    }
};

QTEST_MAIN(FlashChartTest)
#include "flash_chart_test.moc"
