// The minute profit study's list over the wire: a terminal-shaped client asks
// the demo server for the signal list of 10-minute bars (command 42), hands
// every list reply through the terminal's own sub-type parser to the study,
// and finds the list complete, split into several payloads, and made of the
// signal bars of the minute series the minute chart gets for that length.
#include "demo_server_session.h"

#include "core/bars/minute_forms.h"
#include "core/market/sub_typed_list.h"
#include "core/studies/minute_profit_model.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

#include <set>

using namespace qdx;
using namespace qdx::e2e;

class MinuteProfitEndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void signalListMatchesTheMinuteChartsBars()
    {
        // A Friday afternoon with the market standing still.
        ServerProcess server({"--clock", "2026-03-20T14:00:00", "--clock-speed", "0"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        Client client(server.port());
        QVERIFY(client.connected());
        StockTable table;
        logInAndLoadTable(client, table);
        QVERIFY(table.isLoaded());
        const STOCK_NAME* stock = table.FindStockByKindCode(1, "600000");
        QVERIFY(stock);

        size_t mark = client.replies().size();
        client.send(30, stock->codeBytes().toByteArray() + ";0;10;");
        QTRY_VERIFY_WITH_TIMEOUT(!payloadsOf(client, 16, mark).empty(), kTimeoutMs);
        SeriesContext context;
        context.region = Region::China;
        context.shown = stock;
        context.table = &table;
        MinuteSeries minute(10);
        QCOMPARE(applyMinuteForm(MinuteForm::Full, minute, payloadsOf(client, 16, mark).front(), context).status,
                 BarFormStatus::Applied);

        // The study asks as the terminal does: "kind,rawCode,tag,minutes,".
        MinuteProfitModel model;
        model.setInstrument(*stock);
        model.setRequestedPeriod(10);
        mark = client.replies().size();
        client.send(42, "1,600000,0,10,");
        int payloads = 0;
        const auto listArrived = [&] {
            for (const QByteArray& payload : payloadsOf(client, 200, mark)) {
                const auto list = parseSubTypedList(payload);
                if (list && std::holds_alternative<MinuteProfitData>(*list)) {
                    model.apply(std::get<MinuteProfitData>(*list).payload);
                    ++payloads;
                }
            }
            mark = client.replies().size();
            return model.complete();
        };
        QTRY_VERIFY_WITH_TIMEOUT(listArrived(), kTimeoutMs);
        QVERIFY(model.trades() > 0);
        QVERIFY2(payloads > 1, "the list came in several payloads");

        // Every signal row is a signal bar of the chart's series, at its time.
        std::set<QString> signalTimes;
        for (int i = 0; i < minute.count(); ++i)
            if (minute[i].state[0] != 0 && minute[i].time != kForecastTime)
                signalTimes.insert(QDateTime::fromSecsSinceEpoch(minute[i].time, QTimeZone::utc())
                                       .toString(QStringLiteral("H:mm")));
        QCOMPARE(model.cell(0, ProfitColumn::Time), QStringLiteral("--:--"));
        for (int row = 1; row < model.rowCount(); ++row)
            QVERIFY2(signalTimes.count(model.cell(row, ProfitColumn::Time).trimmed()),
                     qPrintable(model.cell(row, ProfitColumn::Time)));
    }
};

QTEST_GUILESS_MAIN(MinuteProfitEndToEndTest)
#include "minute_profit_test.moc"
