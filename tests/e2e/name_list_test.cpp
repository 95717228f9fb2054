// A workspace window's stock name list on the demo server, in both regions:
// in list-quote mode it asks for its visible rows with binary request 2
// behind its window's tag, the server answers with per-row quotes, and the
// list paints its rows with prices (its log says how many).
#include "demo_server_client.h"
#include "terminal_process.h"

#include <QtTest>

using namespace qdx::e2e;

class NameListEndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paintsTheVisibleRowsWithPricesFromTheServer_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("terminalRegion");
        QTest::addColumn<int>("rows");   // the first watch list's stocks
        QTest::newRow("china") << "china" << "CHINA" << 10;
        QTest::newRow("taiwan") << "taiwan" << "TAIWAN" << 9;
    }

    void paintsTheVisibleRowsWithPricesFromTheServer()
    {
        QFETCH(QString, region);
        QFETCH(QString, terminalRegion);
        QFETCH(int, rows);
        ServerProcess server({"--region", region, "--clock", "2026-03-18T10:00:00"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        TerminalProcess terminal(server.port(), {terminalRegion, "--quote-board", "1"});
        const QString painted = QStringLiteral("name list 1: %1 rows painted, (\\d+) with prices").arg(rows);
        QTRY_VERIFY_WITH_TIMEOUT(terminal.logged(painted).contains(rows), kTimeoutMs);
        // Binary request 2 of window 0 naming every row of the list, all known.
        const QByteArray n = QByteArray::number(rows);
        QTRY_VERIFY_WITH_TIMEOUT(server.output().contains("tag=0 rows=" + n + " known=" + n), kTimeoutMs);
        const QList<QByteArray> lines = server.lines();
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [](const QByteArray& line) { return line.startsWith("REQB ") && line.contains(" 2 "); }));
    }
};

QTEST_GUILESS_MAIN(NameListEndToEndTest)
#include "name_list_test.moc"
