// The terminal opens the tick chart of a code on the demo server: it asks for
// the ticks with its window's tag, paints the slots it received (its log
// says how many were drawn) and paints more as the simulated market trades
// and the server merges the newest slots.
#include "demo_server_client.h"
#include "terminal_process.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx::e2e;

namespace {

// The counts of every "painted" line of the chart so far.
QList<int> painted(const TerminalProcess& terminal, const QString& code)
{
    return terminal.logged(QStringLiteral("tick chart %1: (\\d+) slots painted of (\\d+)").arg(code));
}

} // namespace

class TickChartEndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensAChartAndPaintsTheTicksAsTheMarketTrades()
    {
        // Half an hour into a trading morning, one simulated minute per real
        // second: a new slot is merged about every second.
        ServerProcess server({"--clock", "2026-03-18T10:00:00", "--clock-speed", "60"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        TerminalProcess terminal(server.port(), {"--tick-chart", "600000", "--quit-after", "20000"});

        QTRY_VERIFY_WITH_TIMEOUT(!painted(terminal, "600000").isEmpty(), kTimeoutMs);
        const int first = painted(terminal, "600000").first();
        // 09:30 to 10:00 and the forming minute.
        QVERIFY2(first >= 30, terminal.log.constData());
        QTRY_VERIFY_WITH_TIMEOUT(painted(terminal, "600000").last() >= first + 2, kTimeoutMs);
        const QList<QByteArray> lines = server.lines();
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [](const QByteArray& line) { return line.contains(" 38 ") && line.contains("600000"); }));
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [](const QByteArray& line) { return line.startsWith("TICKS "); }));
    }
};

QTEST_GUILESS_MAIN(TickChartEndToEndTest)
#include "tick_chart_test.moc"
