// The terminal opens the tick chart of a code on the demo server: it asks for
// the ticks with its window's tag, paints the slots it received (its log
// says how many were drawn) and paints more as the simulated market trades
// and the server merges the newest slots.
#include "demo_server_client.h"
#include "terminal_profile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx::e2e;

namespace {

class Terminal {
public:
    Terminal(quint16 port, const QStringList& extra)
    {
        writeTerminalProfile(home);
        process.setProcessEnvironment(terminalEnvironment(home));
        process.setProgram(QStringLiteral(QDX_TERMINAL_PATH));
        process.setArguments(QStringList{QStringLiteral("IP:127.0.0.1:%1").arg(port), "--account", "demo"} + extra);
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { log += process.readAllStandardError(); });
        process.start();
    }
    ~Terminal()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(2000);
        }
    }

    // The slot counts of every "slots painted" line so far.
    QList<int> painted(const QString& code) const
    {
        QList<int> counts;
        const QRegularExpression line(QStringLiteral("tick chart %1: (\\d+) slots painted of (\\d+)").arg(code));
        auto it = line.globalMatch(QString::fromUtf8(log));
        while (it.hasNext())
            counts << it.next().captured(1).toInt();
        return counts;
    }

    QTemporaryDir home;
    QProcess process;
    QByteArray log;
};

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
        Terminal terminal(server.port(), {"--tick-chart", "600000", "--quit-after", "20000"});

        QTRY_VERIFY_WITH_TIMEOUT(!terminal.painted("600000").isEmpty(), kTimeoutMs);
        const int first = terminal.painted("600000").first();
        // 09:30 to 10:00 and the forming minute.
        QVERIFY2(first >= 30, terminal.log.constData());
        QTRY_VERIFY_WITH_TIMEOUT(terminal.painted("600000").last() >= first + 2, kTimeoutMs);
        const QList<QByteArray> lines = server.lines();
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [](const QByteArray& line) { return line.contains(" 38 ") && line.contains("600000"); }));
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [](const QByteArray& line) { return line.startsWith("TICKS "); }));
    }
};

QTEST_GUILESS_MAIN(TickChartEndToEndTest)
#include "tick_chart_test.moc"
