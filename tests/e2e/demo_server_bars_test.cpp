// Chart data over the wire: a terminal-shaped client asks the demo server
// for day and minute bars and older history, parses every reply with the
// terminal's own bar forms, and applies the live tails the simulated market
// pushes while it trades.
#include "demo_server_session.h"

#include "core/bars/day_payload.h"
#include "core/bars/minute_forms.h"
#include "core/link/reply_route.h"

#include <QtTest>

using namespace qdx;
using namespace qdx::e2e;

namespace {

BarFormResult applyDayReply(DaySeries& series, uint8_t type, const QByteArray& payload,
                            const SeriesContext& context)
{
    const ReplyRoute route = routeForReply(type);
    return applyDayPayload(series, route.message, route.tag ? int(*route.tag) : 0, payload, context);
}

} // namespace

class DemoServerBarsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dayAndMinuteBarsParseAndFollowTheMarket()
    {
        // A Wednesday morning, one simulated minute per real second.
        ServerProcess server({"--clock", "2026-03-18T10:00:00", "--clock-speed", "60"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        Client client(server.port());
        QVERIFY(client.connected());
        // The long-form stock table names the instruments the charts show.
        StockTable table;
        logInAndLoadTable(client, table);
        QVERIFY(table.isLoaded());
        const STOCK_NAME* stock = table.FindStockByKindCode(1, "600000");
        QVERIFY(stock);
        SeriesContext context;
        context.region = Region::China;
        context.shown = stock;
        context.table = &table;

        // Day page: binary load, energy list and profit figures.
        size_t mark = client.replies().size();
        client.send(26, "1,600000;0;");
        QTRY_VERIFY_WITH_TIMEOUT(!payloadsOf(client, 9, mark).empty(), kTimeoutMs);
        DaySeries day;
        QCOMPARE(applyDayReply(day, 2, payloadsOf(client, 2, mark).front(), context).status,
                 BarFormStatus::Applied);
        QCOMPARE(applyDayReply(day, 14, payloadsOf(client, 14, mark).front(), context).status,
                 BarFormStatus::Applied);
        applyDayReply(day, 9, payloadsOf(client, 9, mark).front(), context);
        const int loaded = day.count();
        QVERIFY(loaded > 100);
        QVERIFY(day[loaded - 1].isPlaceholder());
        QVERIFY(day[loaded - 2].close > 0);
        QVERIFY(day[loaded - 2].mainRatio != 0 || day[loaded - 2].mainForce == 0);

        // Scrolled past the oldest bar: an older page is prepended once.
        mark = client.replies().size();
        client.send(129, "1;0;");
        QTRY_VERIFY_WITH_TIMEOUT(!payloadsOf(client, 109, mark).empty(), kTimeoutMs);
        const QByteArray older = payloadsOf(client, 109, mark).front();
        QCOMPARE(applyDayReply(day, 109, older, context).status, BarFormStatus::Applied);
        QVERIFY(day.count() > loaded);
        QVERIFY(day[0].time < day[day.count() - loaded].time);
        const int withHistory = day.count();
        applyDayReply(day, 109, older, context);
        QCOMPARE(day.count(), withHistory);

        // First minute page, 5-minute bars, and its signal list.
        mark = client.replies().size();
        client.send(30, stock->codeBytes().toByteArray() + ";0;5;");
        QTRY_VERIFY_WITH_TIMEOUT(!payloadsOf(client, 18, mark).empty(), kTimeoutMs);
        MinuteSeries minute(5);
        QCOMPARE(applyMinuteForm(MinuteForm::Full, minute, payloadsOf(client, 16, mark).front(), context).status,
                 BarFormStatus::Applied);
        QCOMPARE(applyMinuteForm(MinuteForm::SignalList, minute, payloadsOf(client, 18, mark).front(), context)
                     .status,
                 BarFormStatus::Applied);
        const int minuteCount = minute.count();
        QVERIFY(minuteCount > 50);
        QCOMPARE(minute[minuteCount - 1].time, kForecastTime);

        // The market trades on: live tails keep both series' lengths.
        mark = client.replies().size();
        QTRY_VERIFY_WITH_TIMEOUT(payloadsOf(client, 105, mark).size() >= 2
                                     && payloadsOf(client, 106, mark).size() >= 2,
                                 kTimeoutMs);
        for (const QByteArray& tail : payloadsOf(client, 105, mark))
            QCOMPARE(applyDayReply(day, 105, tail, context).status, BarFormStatus::Applied);
        for (const QByteArray& tail : payloadsOf(client, 106, mark))
            QCOMPARE(applyMinuteForm(MinuteForm::LiveTail, minute, tail, context).status,
                     BarFormStatus::Applied);
        QCOMPARE(day.count(), withHistory);
        QCOMPARE(minute.count(), minuteCount);

        // Closing the window stops the pushes for its tag.
        client.send(255, "ClearContent;0;");
        QTest::qWait(1500);
        mark = client.replies().size();
        QTest::qWait(2500);
        QCOMPARE(int(payloadsOf(client, 105, mark).size() + payloadsOf(client, 106, mark).size()), 0);
    }
};

QTEST_GUILESS_MAIN(DemoServerBarsTest)
#include "demo_server_bars_test.moc"
