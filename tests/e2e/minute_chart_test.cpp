// The terminal opens the minute charts of a code on the demo server: the
// first minute page asks for bars of the period given on the command line
// with its window's tag, paints the bars it received (its log says how many
// were drawn), takes the live tails while the simulated market trades, and
// writes its screenshot with the chart in it.
#include "demo_server_client.h"
#include "terminal_process.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx::e2e;

namespace {

// The counts of every "painted" line of the chart so far.
QList<int> painted(const TerminalProcess& terminal, const QString& code, int period)
{
    return terminal.logged(QStringLiteral("minute chart %1 %2m: (\\d+) bars painted of (\\d+)").arg(code).arg(period));
}

} // namespace

class MinuteChartEndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensAChartAndPaintsTheBarsTheServerSent()
    {
        // A trading morning, one simulated minute per real second, so live
        // tails arrive while the chart is open.
        ServerProcess server({"--clock", "2026-03-18T10:30:00", "--clock-speed", "60"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        QTemporaryDir shots;
        const QString shot = shots.filePath("minute-chart.png");
        TerminalProcess terminal(server.port(), {"--minute-chart", "600000", "--minute-period", "1", "--screenshot", shot,
                                          "--quit-after", "9000"});

        QTRY_VERIFY_WITH_TIMEOUT(!painted(terminal, "600000", 1).isEmpty(), kTimeoutMs);
        // The morning's minutes so far, the last 61 of them in view.
        QVERIFY2(painted(terminal, "600000", 1).last() > 30, terminal.log.constData());
        // The request named the period and carried the window's tag (0, the
        // first window).
        const QList<QByteArray> requests = server.lines();
        QVERIFY2(std::any_of(requests.begin(), requests.end(),
                             [](const QByteArray& line) {
                                 return line.contains(" 30 ") && line.contains("600000;0;1;");
                             }),
                 server.output().constData());

        // The simulated market trades on: its live tails reach the chart.
        QTRY_VERIFY_WITH_TIMEOUT(terminal.log.contains("minute chart 600000 1m: live tails arriving"), kTimeoutMs);

        QVERIFY(terminal.process.waitForFinished(30000));
        QVERIFY2(QFileInfo(shot).size() > 10'000, terminal.log.constData());
    }
};

QTEST_GUILESS_MAIN(MinuteChartEndToEndTest)
#include "minute_chart_test.moc"
