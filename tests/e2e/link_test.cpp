// The real terminal against the real demo server, checked from the server's
// request log and the terminal's connection log: login form, keep-alive
// cadence, list requests in order, reconnection after a restart, no
// reconnection after a refusal, redirect. Every server picks its own port and
// reports it; the waits are on what the logs say.
#include "terminal_profile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A demo server process whose stdout request log is collected line by line,
// each line with the time it arrived.
class ServerProcess {
public:
    explicit ServerProcess(QStringList args)
    {
        args << QStringLiteral("--port") << QStringLiteral("0");
        process.setProgram(QStringLiteral(QDX_SERVER_PATH));
        process.setArguments(args);
        clock.start();
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            buffer += process.readAllStandardOutput();
            qsizetype end;
            while ((end = buffer.indexOf('\n')) >= 0) {
                lines << QString::fromUtf8(buffer.left(end));
                arrivedMs << clock.elapsed();
                buffer.remove(0, end + 1);
            }
        });
        process.start();
    }
    ~ServerProcess() { stop(); }

    bool waitForPort()
    {
        static const QRegularExpression listening(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)"));
        return QTest::qWaitFor([this] {
            for (const QString& line : std::as_const(lines)) {
                const auto match = listening.match(line);
                if (match.hasMatch()) {
                    port = match.captured(1).toUShort();
                    return true;
                }
            }
            return false;
        }, 10000);
    }

    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(2000);
        }
    }

    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& line : lines)
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }

    // Arrival times of the lines that start with prefix.
    QList<qint64> timesOf(const QString& prefix) const
    {
        QList<qint64> times;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(prefix))
                times << arrivedMs[i];
        }
        return times;
    }

    // Commands of the REQ lines after the login line, keep-alives left out.
    QList<int> commandsAfterLogin() const
    {
        QList<int> commands;
        bool after = false;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("LOGIN ")))
                after = true;
            else if (after && line.startsWith(QLatin1String("REQ ")) && line.section(' ', 2, 2) != "29")
                commands << line.section(' ', 2, 2).toInt();
        }
        return commands;
    }

    QProcess process;
    QElapsedTimer clock;
    QByteArray buffer;
    QStringList lines;
    QList<qint64> arrivedMs;
    quint16 port = 0;
};

// Stands between the terminal and the demo server, so the server can be
// replaced by one on another port while the terminal keeps its address: the
// relay holds its own port for the whole test. A connection to a server that
// is gone is closed at once.
class Relay {
public:
    Relay()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* client = server.nextPendingConnection()) {
                auto* upstream = new QTcpSocket(client);
                QObject::connect(client, &QTcpSocket::readyRead, upstream,
                                 [client, upstream] { upstream->write(client->readAll()); });
                QObject::connect(upstream, &QTcpSocket::readyRead, client,
                                 [client, upstream] { client->write(upstream->readAll()); });
                QObject::connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
                QObject::connect(upstream, &QTcpSocket::errorOccurred, client, &QTcpSocket::disconnectFromHost);
                QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
                upstream->connectToHost(QHostAddress::LocalHost, upstreamPort);
            }
        });
    }

    quint16 port() const { return server.serverPort(); }

    QTcpServer server;
    quint16 upstreamPort = 0;
};

class TerminalProcess {
public:
    TerminalProcess(quint16 port, const QString& account = QStringLiteral("demo"))
    {
        qdx::e2e::writeTerminalProfile(home);
        QProcessEnvironment env = qdx::e2e::terminalEnvironment(home);
        // The connection's status changes go to the log for the tests.
        env.insert("QT_LOGGING_RULES", "qdx.link.info=true");
        process.setProcessEnvironment(env);
        process.setProgram(QStringLiteral(QDX_TERMINAL_PATH));
        process.setArguments({QStringLiteral("IP:127.0.0.1:%1").arg(port), "--account", account});
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { log += process.readAllStandardError(); });
        process.start();
    }

    // The connection status the terminal logged last.
    QByteArray lastStatus() const
    {
        const qsizetype at = log.lastIndexOf("status: ");
        return at < 0 ? QByteArray() : log.mid(at + 8, log.indexOf('\n', at) - at - 8);
    }
    ~TerminalProcess()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(2000);
    }

    QTemporaryDir home;
    QProcess process;
    QByteArray log;
};

} // namespace

class LinkTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void logsInKeepsAliveAndRequestsTheLists()
    {
        ServerProcess server({});
        QVERIFY(server.waitForPort());
        TerminalProcess terminal(server.port);
        QTRY_COMPARE_WITH_TIMEOUT(server.count("LOGIN 1 accepted demo"), 1, 15000);
        QVERIFY(server.lines.contains("REQ 1 24 RBSdemo,***"));
        QTRY_COMPARE_WITH_TIMEOUT(server.commandsAfterLogin(), (QList<int>{27, 32, 32, 33, 34, 35, 31, 36, 36}), 5000);
        // About one keep-alive a second: three gaps between four of them.
        const QString keepAlive = QStringLiteral("REQ 1 29 3.0292;FuturesEdition;");
        const int before = server.count(keepAlive);
        QTRY_VERIFY_WITH_TIMEOUT(server.count(keepAlive) >= before + 4, 10000);
        const QList<qint64> times = server.timesOf(keepAlive);
        const qint64 threeGaps = times[before + 3] - times[before];
        QVERIFY2(threeGaps >= 2100 && threeGaps <= 4500, qPrintable(QString::number(threeGaps)));
    }

    void reconnectsAfterTheServerRestarts()
    {
        Relay relay;
        QVERIFY(relay.server.isListening());
        auto server = std::make_unique<ServerProcess>(QStringList{});
        QVERIFY(server->waitForPort());
        relay.upstreamPort = server->port;
        TerminalProcess terminal(relay.port());
        QTRY_COMPARE_WITH_TIMEOUT(server->count("LOGIN 1 accepted"), 1, 15000);
        server.reset();   // killed: the terminal's connection ends with it
        QTRY_COMPARE_WITH_TIMEOUT(terminal.lastStatus(), QByteArray("closed by the server"), 10000);
        server = std::make_unique<ServerProcess>(QStringList{});
        QVERIFY(server->waitForPort());
        relay.upstreamPort = server->port;
        QTRY_COMPARE_WITH_TIMEOUT(server->count("LOGIN 1 accepted demo"), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(server->commandsAfterLogin().size() >= 9, 5000);
    }

    void doesNotReconnectAfterARefusal()
    {
        ServerProcess server({"--refuse-login"});
        QVERIFY(server.waitForPort());
        TerminalProcess terminal(server.port);
        QTRY_COMPARE_WITH_TIMEOUT(server.count("LOGIN 1 refused"), 1, 15000);
        // The link closes and stays offline; it would say "closed by the
        // server" or "error, retrying" if it meant to try again.
        QTRY_COMPARE_WITH_TIMEOUT(terminal.lastStatus(), QByteArray("offline"), 10000);
        QCOMPARE(server.count("CONNECT "), 1);
        QCOMPARE(terminal.process.state(), QProcess::Running);
    }

    void followsARedirect()
    {
        ServerProcess target({});
        QVERIFY(target.waitForPort());
        ServerProcess first({"--redirect-to", QString::number(target.port)});
        QVERIFY(first.waitForPort());
        TerminalProcess terminal(first.port);
        QTRY_COMPARE_WITH_TIMEOUT(target.count("LOGIN 1 accepted demo"), 1, 15000);
        QCOMPARE(first.count("LOGIN "), 0);
    }
};

QTEST_GUILESS_MAIN(LinkTest)
#include "link_test.moc"
