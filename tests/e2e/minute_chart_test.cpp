// The terminal opens the minute charts of a code on the demo server: the
// first minute page asks for bars of the period given on the command line
// with its window's tag, paints the bars it received (its log says how many
// were drawn), takes the live tails while the simulated market trades, and
// writes its screenshot with the chart in it.
#include "demo_server_client.h"
#include "terminal_profile.h"

#include <QDir>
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

    // The bar counts of every "bars painted" line of a chart so far.
    QList<int> painted(const QString& code, int period) const
    {
        QList<int> counts;
        const QRegularExpression line(
            QStringLiteral("minute chart %1 %2m: (\\d+) bars painted of (\\d+)").arg(code).arg(period));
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
        Terminal terminal(server.port(), {"--minute-chart", "600000", "--minute-period", "1", "--screenshot", shot,
                                          "--quit-after", "9000"});

        QTRY_VERIFY_WITH_TIMEOUT(!terminal.painted("600000", 1).isEmpty(), kTimeoutMs);
        // The morning's minutes so far, the last 61 of them in view.
        QVERIFY2(terminal.painted("600000", 1).last() > 30, terminal.log.constData());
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
