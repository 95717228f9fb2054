// The terminal opens the day chart of a code on the demo server: it asks for
// the day bars with its window's tag, paints the bars it received (its log
// says how many were drawn) and keeps painting as the simulated market's live
// tails arrive, and writes its screenshot with the chart in it.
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
QList<int> painted(const TerminalProcess& terminal, const QString& code)
{
    return terminal.logged(QStringLiteral("day chart %1: (\\d+) bars painted of (\\d+)").arg(code));
}

} // namespace

class DayChartEndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensAChartAndPaintsTheBarsTheServerSent()
    {
        // A trading morning, one simulated minute per real second, so live
        // tails arrive while the chart is open.
        ServerProcess server({"--clock", "2026-03-18T10:00:00", "--clock-speed", "60"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        QTemporaryDir shots;
        const QString shot = shots.filePath("day-chart.png");
        TerminalProcess terminal(server.port(), {"--day-chart", "600000", "--screenshot", shot, "--quit-after", "9000"});

        QTRY_VERIFY_WITH_TIMEOUT(!painted(terminal, "600000").isEmpty(), kTimeoutMs);
        // A full load of more than a hundred days, one bar per pixel column
        // at most: many bars reach the picture, not only the link.
        QVERIFY2(painted(terminal, "600000").last() > 50, terminal.log.constData());
        // The request carried the window's tag (0, the first window).
        const QList<QByteArray> requests = server.lines();
        QVERIFY(std::any_of(requests.begin(), requests.end(),
                            [](const QByteArray& line) { return line.contains(" 26 ") && line.contains("600000"); }));

        QVERIFY(terminal.process.waitForFinished(30000));
        QVERIFY2(QFileInfo(shot).size() > 10'000, terminal.log.constData());
    }
};

QTEST_GUILESS_MAIN(DayChartEndToEndTest)
#include "day_chart_test.moc"
