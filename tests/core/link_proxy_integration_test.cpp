// The handshakes against real proxy servers on loopback: dante (SOCKS4 and
// SOCKS5) and tinyproxy (HTTP CONNECT), each started from a generated
// configuration in a temporary folder, tunnelling to an echo server of the
// test. Skipped where the programs are not installed.
#include "core/link/data_link.h"
#include "link_fake_data_server.h"
#include "link_proxy_test_support.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <future>

namespace qdx {
namespace {

using namespace proxytest;
using Status = ProxyHandshake::Status;

constexpr int kTimeoutMs = 5000;

// Echoes every byte back, on a thread of its own so the test may block in
// waitForReadyRead while it answers.
class EchoServer : public QThread {
public:
    quint16 listen()
    {
        std::future<quint16> port = listening_.get_future();
        start();
        return port.get();
    }
    ~EchoServer() override
    {
        quit();
        wait();
    }

protected:
    void run() override
    {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            listening_.set_value(0);
            return;
        }
        QObject::connect(&server, &QTcpServer::newConnection, [&server] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->write(socket->readAll()); });
        });
        listening_.set_value(server.serverPort());
        exec();
    }

private:
    std::promise<quint16> listening_;
};

// The loopback TCP ports process `pid` listens on, from /proc: the sockets
// it holds, matched with the listening sockets of /proc/net/tcp.
QSet<quint16> listeningPortsOf(qint64 pid)
{
    QSet<QByteArray> inodes;
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fdDir).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = (fdDir + QLatin1Char('/') + fd).toLocal8Bit();
        const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
        const QByteArray text(target, length > 0 ? length : 0);
        if (text.startsWith("socket:[") && text.endsWith(']'))
            inodes.insert(text.mid(8, text.size() - 9));
    }
    QSet<quint16> ports;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return ports;
    table.readLine();   // the column names
    while (!table.atEnd()) {
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() < 10 || fields[3] != "0A" || !inodes.contains(fields[9]))
            continue;
        const QList<QByteArray> local = fields[1].split(':');
        if (local.size() == 2)
            ports.insert(quint16(local[1].toUInt(nullptr, 16)));
    }
    return ports;
}

// Ports below the range the system hands out for outgoing connections, so a
// proxy's port is not taken by a connection of the tests themselves.
quint16 candidatePort()
{
    int low = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly))
        low = qBound(12'000, range.readAll().simplified().split(' ').value(0).toInt(), 65'535);
    return quint16(10'000 + QRandomGenerator::global()->bounded(low - 10'000));
}

// One proxy program with its configuration and log in a temporary folder.
class ProxyProcess {
public:
    ~ProxyProcess() { stop(); }

    // The proxy programs cannot choose a port themselves. Each try writes a
    // configuration for a candidate port and starts the program, which binds
    // it or ends; the port is never probed and let go first, so nothing can
    // take it in between. Ready once the program itself listens on the port.
    // Returns the port, 0 when every try failed.
    quint16 startOnFreePort(const QString& program, const std::function<QStringList(quint16)>& prepare)
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const quint16 port = candidatePort();
            stop();
            process_.setProgram(program);
            process_.setArguments(prepare(port));
            process_.setProcessChannelMode(QProcess::MergedChannels);
            process_.start();
            if (!process_.waitForStarted(kTimeoutMs))
                return 0;
            QDeadlineTimer deadline(kTimeoutMs);
            while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
                if (listeningPortsOf(process_.processId()).contains(port))
                    return port;
                process_.waitForFinished(20);
            }
            output_ += process_.readAll();
        }
        return 0;
    }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(kTimeoutMs)) {
            process_.kill();
            process_.waitForFinished(kTimeoutMs);
        }
    }

    QString output() { return QString::fromLocal8Bit(output_ + process_.readAll()); }

private:
    QProcess process_;
    QByteArray output_;   // of the tries that ended
};

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

struct Tunnel {
    Status status = Status::InProgress;
    QByteArray leftover;
    QString reason;
};

// Connects to the proxy and runs the handshake over the socket, as the data
// link does, until the handshake decides or the proxy falls silent.
Tunnel openTunnel(QTcpSocket& socket, quint16 proxyPort, ProxyHandshake& handshake)
{
    Tunnel tunnel;
    socket.connectToHost(QHostAddress::LocalHost, proxyPort);
    if (!socket.waitForConnected(kTimeoutMs)) {
        tunnel.reason = QStringLiteral("no connection to the proxy");
        return tunnel;
    }
    socket.write(handshake.start());
    QDeadlineTimer deadline(kTimeoutMs);
    while (!deadline.hasExpired()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        const ProxyHandshake::Step step = handshake.feed(socket.readAll());
        if (!step.toSend.isEmpty())
            socket.write(step.toSend);
        tunnel.status = step.status;
        tunnel.leftover = step.leftover;
        tunnel.reason = step.reason;
        if (step.status != Status::InProgress)
            break;
    }
    return tunnel;
}

// Every byte value, line ends and an empty line included: the tunnel must
// carry them unchanged.
QByteArray probePayload()
{
    QByteArray payload = "\x08\x1D\r\n\r\nHTTP/1.1 200 OK\r\n\r\n";
    for (int i = 0; i < 4096; ++i)
        payload.append(char(i * 7 + 3));
    return payload;
}

QByteArray echoThrough(QTcpSocket& socket, const QByteArray& payload, QByteArray received)
{
    socket.write(payload);
    QDeadlineTimer deadline(kTimeoutMs);
    while (received.size() < payload.size() && !deadline.hasExpired()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        received += socket.readAll();
    }
    return received;
}

class ProxyIntegration : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        echoPort_ = echo_.listen();
        ASSERT_NE(echoPort_, 0);
    }

    // Opens a tunnel to `target` (the echo server unless given) and, when
    // the handshake is expected to succeed, sends the probe through it.
    void expectTunnel(const ProxySettings& settings, const ProxyTarget& target, unsigned modeCounter,
                      Status expected, const QString& proxyLog)
    {
        QString error;
        auto handshake = makeProxyHandshake(settings, target, modeCounter, &error);
        ASSERT_TRUE(handshake) << error.toStdString();
        QTcpSocket socket;
        const Tunnel tunnel = openTunnel(socket, settings.port, *handshake);
        ASSERT_STREQ(statusName(tunnel.status), statusName(expected))
            << tunnel.reason.toStdString() << "\n" << fileText(proxyLog).toStdString();
        if (expected != Status::Established)
            return;
        const QByteArray payload = probePayload();
        const QByteArray echoed = echoThrough(socket, payload, tunnel.leftover);
        EXPECT_EQ(echoed.size(), payload.size());
        EXPECT_TRUE(echoed == payload);
    }

    QTemporaryDir folder_;
    EchoServer echo_;
    quint16 echoPort_ = 0;
};

TEST_F(ProxyIntegration, DanteCarriesSocks4AndSocks5Tunnels)
{
    const QString danted = QStringLiteral("/usr/sbin/danted");
    if (!QFileInfo(danted).isExecutable())
        GTEST_SKIP() << "dante-server is not installed";

    const QString log = folder_.filePath("danted.log");
    const QString configPath = folder_.filePath("danted.conf");
    ProxyProcess proxyProcess;
    const quint16 port = proxyProcess.startOnFreePort(danted, [&](quint16 candidate) {
        QByteArray config = "logoutput: " + log.toLocal8Bit() + "\n"
                            "internal: 127.0.0.1 port = " + QByteArray::number(candidate) + "\n"
                            "external: 127.0.0.1\n"
                            "clientmethod: none\n"
                            "socksmethod: none\n";
        if (geteuid() == 0)
            config += "user.privileged: root\nuser.unprivileged: nobody\n";
        config += "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
                  "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 command: connect }\n";
        EXPECT_TRUE(writeFile(configPath, config));
        return QStringList{"-f", configPath, "-p", folder_.filePath("danted.pid")};
    });
    ASSERT_NE(port, 0) << proxyProcess.output().toStdString() << fileText(log).toStdString();

    const auto viaDante = [port](ProxyKind kind, const QString& user = {}, const QString& password = {}) {
        return ProxySettings{true, kind, QStringLiteral("127.0.0.1"), port, user, password};
    };
    const test::ReservedPort closed;   // bound, not listening: connections are refused
    const quint16 closedPort = closed.port();
    struct Case { const char* name; ProxySettings settings; ProxyTarget target; Status expected; };
    const Case cases[] = {
        {"SOCKS4", viaDante(ProxyKind::Socks4), {"127.0.0.1", echoPort_, true}, Status::Established},
        {"SOCKS5, address", viaDante(ProxyKind::Socks5), {"127.0.0.1", echoPort_, true}, Status::Established},
        {"SOCKS5, name resolved by the proxy", viaDante(ProxyKind::Socks5), {"localhost", echoPort_, false},
         Status::Established},
        // Credentials are offered but this proxy needs none, so it picks "no authentication".
        {"SOCKS5, credentials not needed", viaDante(ProxyKind::Socks5, "user", "secret"),
         {"127.0.0.1", echoPort_, true}, Status::Established},
        {"SOCKS4, nothing listening", viaDante(ProxyKind::Socks4), {"127.0.0.1", closedPort, true}, Status::Failed},
        {"SOCKS5, nothing listening", viaDante(ProxyKind::Socks5), {"127.0.0.1", closedPort, true}, Status::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectTunnel(c.settings, c.target, 0, c.expected, log);
    }
    proxyProcess.stop();
}

TEST_F(ProxyIntegration, TinyproxyCarriesConnectTunnels)
{
    const QString tinyproxy = QStringLiteral("/usr/bin/tinyproxy");
    if (!QFileInfo(tinyproxy).isExecutable())
        GTEST_SKIP() << "tinyproxy is not installed";

    const QString log = folder_.filePath("tinyproxy.log");
    const QString configPath = folder_.filePath("tinyproxy.conf");
    ProxyProcess proxyProcess;
    const quint16 port = proxyProcess.startOnFreePort(tinyproxy, [&](quint16 candidate) {
        const QByteArray config = "Port " + QByteArray::number(candidate) + "\n"
                                  "Listen 127.0.0.1\n"
                                  "Allow 127.0.0.1\n"
                                  "ConnectPort " + QByteArray::number(echoPort_) + "\n"
                                  "BasicAuth user secret\n"
                                  "LogFile \"" + log.toLocal8Bit() + "\"\n"
                                  "LogLevel Info\n"
                                  "Timeout 30\n"
                                  "MaxClients 10\n";
        EXPECT_TRUE(writeFile(configPath, config));
        return QStringList{"-d", "-c", configPath};
    });
    ASSERT_NE(port, 0) << proxyProcess.output().toStdString() << fileText(log).toStdString();

    const auto viaTinyproxy = [port](const QString& user, const QString& password) {
        return ProxySettings{true, ProxyKind::Http, QStringLiteral("127.0.0.1"), port, user, password};
    };
    const test::ReservedPort other;   // a port the proxy does not allow
    const quint16 otherPort = other.port();
    struct Case { const char* name; ProxySettings settings; ProxyTarget target; Status expected; };
    const Case cases[] = {
        {"address", viaTinyproxy("user", "secret"), {"127.0.0.1", echoPort_, true}, Status::Established},
        {"name resolved by the proxy", viaTinyproxy("user", "secret"), {"localhost", echoPort_, false},
         Status::Established},
        {"no credentials: 407", viaTinyproxy({}, {}), {"127.0.0.1", echoPort_, true}, Status::Failed},
        {"wrong password: 401", viaTinyproxy("user", "wrong"), {"127.0.0.1", echoPort_, true}, Status::Failed},
        {"port not allowed: 403", viaTinyproxy("user", "secret"), {"127.0.0.1", otherPort, true}, Status::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectTunnel(c.settings, c.target, 0, c.expected, log);
    }
    proxyProcess.stop();
}


// The whole data link through a real HTTP proxy: CONNECT tunnel, then the
// login exchange inside it.
TEST_F(ProxyIntegration, TinyproxyCarriesTheDataLink)
{
    const QString tinyproxy = QStringLiteral("/usr/bin/tinyproxy");
    if (!QFileInfo(tinyproxy).isExecutable())
        GTEST_SKIP() << "tinyproxy is not installed";

    test::FakeServer server;
    server.onLogin = [](QTcpSocket& s) { s.write(test::FakeServer::wire(0, test::FakeServer::acceptAnswer())); };
    const QString log = folder_.filePath("tinyproxy-link.log");
    const QString configPath = folder_.filePath("tinyproxy-link.conf");
    ProxyProcess proxyProcess;
    const quint16 port = proxyProcess.startOnFreePort(tinyproxy, [&](quint16 candidate) {
        const QByteArray config = "Port " + QByteArray::number(candidate) + "\n"
                                  "Listen 127.0.0.1\n"
                                  "Allow 127.0.0.1\n"
                                  "ConnectPort " + QByteArray::number(server.port()) + "\n"
                                  "LogFile \"" + log.toLocal8Bit() + "\"\n"
                                  "Timeout 30\n";
        EXPECT_TRUE(writeFile(configPath, config));
        return QStringList{"-d", "-c", configPath};
    });
    ASSERT_NE(port, 0) << proxyProcess.output().toStdString() << fileText(log).toStdString();

    AppConfig appConfig = defaultAppConfig(brandVariantFor(VariantRow::RBFuturesSpot), TextMode::Gb);
    appConfig.variant.registryKey = QStringLiteral("Software\\QDX\\ProxyLinkTest");
    appConfig.fixedServer = FixedServer{QStringLiteral("127.0.0.1"), server.port()};
    DataLink link(appConfig, kDemoScrambleKeys);
    link.setTiming({.keepAliveMs = 50, .firstReconnectMs = 20, .reconnectMs = 60,
                    .redirectReconnectMs = 10, .resolvePauseMs = 10});
    link.setCredentials(QStringLiteral("demo"), QStringLiteral("pw"));
    link.setProxy(ProxySettings{true, ProxyKind::Http, QStringLiteral("127.0.0.1"), port, {}, {}});
    QSignalSpy accepted(&link, &DataLink::loginAccepted);
    link.goOnline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.count() == 1; }, 10000))
        << fileText(log).toStdString();
    EXPECT_EQ(link.proxyModeCounter(), 0u);   // CONNECT on the first attempt
    EXPECT_EQ(server.countOf(24), 1);
    EXPECT_EQ(server.requests.front().payload, QByteArray("3.0292;FuturesEdition;"));
}

} // namespace
} // namespace qdx
