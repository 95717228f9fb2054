// The terminal opens a quote board of a watch list on the demo server, in
// both regions: it asks for the visible codes with its window's tag, the
// server answers with a snapshot and streams updates, and the board paints
// rows with prices (its log says how many).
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
    Terminal(QTemporaryDir& home, const QStringList& arguments)
    {
        process.setProcessEnvironment(terminalEnvironment(home));
        process.setProgram(QStringLiteral(QDX_TERMINAL_PATH));
        process.setArguments(arguments);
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

    // (rows painted, rows with prices) of the latest "rows painted" line.
    std::pair<int, int> painted() const
    {
        const QRegularExpression line(QStringLiteral("quote board 1: (\\d+) rows painted, (\\d+) with prices"));
        std::pair<int, int> last{0, 0};
        auto it = line.globalMatch(QString::fromUtf8(log));
        while (it.hasNext()) {
            const auto match = it.next();
            last = {match.captured(1).toInt(), match.captured(2).toInt()};
        }
        return last;
    }

    QProcess process;
    QByteArray log;
};

bool sawQuoteRequest(const ServerProcess& server)
{
    const QList<QByteArray> lines = server.lines();
    // Command 39 of the first window (tag 0) naming its visible codes.
    return std::any_of(lines.begin(), lines.end(),
                       [](const QByteArray& line) { return line.contains(" 39 0;") && line.count(';') >= 3; });
}

} // namespace

class QuoteBoardEndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paintsTheWatchListWithPricesFromTheServer_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("terminalRegion");
        QTest::addColumn<int>("rows");   // the first watch list's stocks
        QTest::newRow("china") << "china" << "CHINA" << 10;
        QTest::newRow("taiwan") << "taiwan" << "TAIWAN" << 9;
    }

    void paintsTheWatchListWithPricesFromTheServer()
    {
        QFETCH(QString, region);
        QFETCH(QString, terminalRegion);
        QFETCH(int, rows);
        // A trading morning with a brisk update stream.
        ServerProcess server({"--region", region, "--clock", "2026-03-18T10:00:00", "--quote-updates-per-second",
                              "500"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        QTemporaryDir home;
        writeTerminalProfile(home);
        {
            Terminal terminal(home, {QStringLiteral("IP:127.0.0.1:%1").arg(server.port()), terminalRegion,
                                     "--account", "demo", "--quote-board", "1"});
            QTRY_VERIFY_WITH_TIMEOUT(terminal.painted().second == rows, kTimeoutMs);
            QCOMPARE(terminal.painted().first, rows);
            QVERIFY(sawQuoteRequest(server));
            const QByteArray n = QByteArray::number(rows);
            QTRY_VERIFY_WITH_TIMEOUT(server.output().contains("tag=0 codes=" + n + " known=" + n), kTimeoutMs);
        }
    }
};

QTEST_GUILESS_MAIN(QuoteBoardEndToEndTest)
#include "quote_board_test.moc"
