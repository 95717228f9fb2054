// The terminal opens the flash chart of a code on the demo server: it asks
// for the latest transactions with its window's tag, paints those it
// received (its log says how many were drawn) and keeps painting as live
// transactions arrive; and it opens the stock message card of a code as its
// edition shows it (a web page in the futures-spot edition, else the card).
#include "demo_server_client.h"
#include "terminal_process.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx::e2e;


class FlashChartEndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensAFlashChartAndPaintsTheTransactionsTheServerSent()
    {
        // A trading afternoon, one simulated minute per real second, so live
        // transactions arrive while the chart is open.
        ServerProcess server({"--clock", "2026-03-18T14:00:00", "--clock-speed", "60"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        TerminalProcess terminal(server.port(), {"--flash-chart", "600000", "--quit-after", "12000"});
        const QString painted = QStringLiteral("flash chart 600000: (\\d+) transactions painted of (\\d+)");

        QTRY_VERIFY_WITH_TIMEOUT(!terminal.logged(painted).isEmpty(), kTimeoutMs);
        // The latest 500 of the day all fit the window at its first density.
        QVERIFY2(terminal.logged(painted).first() == 500, terminal.log.constData());
        const QList<QByteArray> requests = server.lines();
        QVERIFY(std::any_of(requests.begin(), requests.end(), [](const QByteArray& line) {
            return line.contains(" 41 ") && line.contains("1;1;600000;-1;500;");
        }));
        // Live minutes append transactions, which are painted too.
        QTRY_VERIFY_WITH_TIMEOUT(terminal.logged(painted).last() > 500, kTimeoutMs);
        QVERIFY(terminal.process.waitForFinished(30000));
    }

    void opensTheStockMessageCardAsThisEditionShowsIt()
    {
        ServerProcess server({"--clock", "2026-03-18T14:00:00"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        TerminalProcess terminal(server.port(), {"--stock-messages", "600000", "--quit-after", "8000"});
        const QString webPage = QStringLiteral("stock messages ([0-9a-f]+): shown as a web page");
        const QString painted = QStringLiteral("stock messages [0-9a-f]+: (\\d+) lines painted");
        QTRY_VERIFY_WITH_TIMEOUT(!terminal.logged(webPage).isEmpty() || !terminal.logged(painted).isEmpty(),
                                 kTimeoutMs);
        QVERIFY(terminal.process.waitForFinished(30000));
        server.drain();
        const QList<QByteArray> requests = server.lines();
        const bool asked = std::any_of(requests.begin(), requests.end(), [](const QByteArray& line) {
            return line.contains(" 37 ") && line.contains("600000");
        });
        if (!terminal.logged(webPage).isEmpty()) {
            // The futures-spot edition shows a web page: no card is asked for.
            QVERIFY(!asked);
        } else {
            // Other editions ask for the card and paint its fourteen
            // labelled lines at least (the risk comments wrap).
            QVERIFY(asked);
            QVERIFY2(terminal.logged(painted).last() >= 14, terminal.log.constData());
        }
    }
};

QTEST_GUILESS_MAIN(FlashChartEndToEndTest)
#include "flash_chart_test.moc"
