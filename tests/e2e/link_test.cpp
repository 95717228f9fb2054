// The real terminal against the real demo server, checked from the server's
// request log: login form, keep-alive cadence, list requests in order,
// reconnection after a restart, no reconnection after a refusal, redirect.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A demo server process whose stdout request log is collected line by line.
class ServerProcess {
public:
    explicit ServerProcess(QStringList args, quint16 port = 0)
    {
        args << QStringLiteral("--port") << QString::number(port);
        process.setProgram(QStringLiteral(QDX_SERVER_PATH));
        process.setArguments(args);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            buffer += process.readAllStandardOutput();
            qsizetype end;
            while ((end = buffer.indexOf('\n')) >= 0) {
                lines << QString::fromUtf8(buffer.left(end));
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
    QByteArray buffer;
    QStringList lines;
    quint16 port = 0;
};

class TerminalProcess {
public:
    TerminalProcess(quint16 port, const QString& account = QStringLiteral("demo"))
    {
        QDir().mkpath(home.filePath("config/qdx"));
        QDir().mkpath(home.filePath("runtime"));
        QFile::setPermissions(home.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile ini(home.filePath("config/qdx/terminal.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Software]\nQDX\\Kelv_RBFS\\Contract=1\n");
        ini.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        env.insert("QDX_PASSWORD", "demo");
        process.setProcessEnvironment(env);
        process.setProgram(QStringLiteral(QDX_TERMINAL_PATH));
        process.setArguments({QStringLiteral("IP:127.0.0.1:%1").arg(port), "--account", account});
        process.start();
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
        // About one keep-alive a second.
        const int before = server.count("REQ 1 29 3.0292;FuturesEdition;");
        QTest::qWait(3500);
        const int during = server.count("REQ 1 29 3.0292;FuturesEdition;") - before;
        QVERIFY2(during >= 3 && during <= 5, qPrintable(QString::number(during)));
    }

    void reconnectsAfterTheServerRestarts()
    {
        auto server = std::make_unique<ServerProcess>(QStringList{});
        QVERIFY(server->waitForPort());
        const quint16 port = server->port;
        TerminalProcess terminal(port);
        QTRY_COMPARE_WITH_TIMEOUT(server->count("LOGIN 1 accepted"), 1, 15000);
        server.reset();   // killed
        server = std::make_unique<ServerProcess>(QStringList{}, port);
        QVERIFY(server->waitForPort());
        QTRY_COMPARE_WITH_TIMEOUT(server->count("LOGIN 1 accepted demo"), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(server->commandsAfterLogin().size() >= 9, 5000);
    }

    void doesNotReconnectAfterARefusal()
    {
        ServerProcess server({"--refuse-login"});
        QVERIFY(server.waitForPort());
        TerminalProcess terminal(server.port);
        QTRY_COMPARE_WITH_TIMEOUT(server.count("LOGIN 1 refused"), 1, 15000);
        QTest::qWait(5000);   // longer than the reconnect period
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
