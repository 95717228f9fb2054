// The data link against an in-process fake server on loopback: login, frames
// that arrive split, garbage and corrupt payloads, a stalled payload, the
// keep-alive watchdog, refusal without reconnection, redirects, the status
// shown when a connection ends, and a proxy that cannot reach a named server.
// Timers run at a fraction of their real periods; the payload time-out runs
// on a manual clock.
#include "core/link/data_link.h"
#include "link_fake_data_server.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

using namespace qdx;

namespace {

using namespace qdx::test;

constexpr DataLink::Timing kFastTiming{.keepAliveMs = 20, .firstReconnectMs = 20, .reconnectMs = 60,
                                       .redirectReconnectMs = 10, .resolvePauseMs = 10};

AppConfig linkTestConfig(quint16 port, const QString& host = QStringLiteral("127.0.0.1"))
{
    AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RBFuturesSpot), TextMode::Gb);
    // Keep the store out of the user's files.
    config.variant.registryKey = QStringLiteral("Software\\QDX\\LinkTest");
    config.fixedServer = FixedServer{host, port};
    return config;
}

std::unique_ptr<DataLink> makeLink(AppConfig& config, const Clock& clock)
{
    auto link = std::make_unique<DataLink>(config, kDemoScrambleKeys);
    link->setTiming(kFastTiming);
    link->setClock(&clock);
    link->setCredentials(QStringLiteral("demo"), QStringLiteral("pw"));
    return link;
}

void acceptLogin(QTcpSocket& socket)
{
    socket.write(FakeServer::wire(0, FakeServer::acceptAnswer()));
}

void answerHeartbeat(QTcpSocket& socket)
{
    socket.write(FakeServer::wire(5, "1"));
}

// The status texts of the first panel, one list per connection attempt (each
// starts with "resolving"); the keep-alive's countdown display is left out.
class StatusHistory {
public:
    explicit StatusHistory(DataLink& link)
    {
        QObject::connect(&link, &DataLink::statusPrefixChanged, &link, [this, &link](const QString& text) {
            if (text != link.statusPrefix())
                return;   // the prefix with the countdown behind it
            if (text == linkStatusText(LinkStatus::Resolving) || attempts.empty())
                attempts.emplace_back();
            attempts.back().push_back(text);
        });
        QObject::connect(&link, &DataLink::statusTextChanged, &link,
                         [this](const QString& text) { texts << text; });
    }

    QString lastOf(size_t attempt) const
    {
        return attempt < attempts.size() && !attempts[attempt].empty() ? attempts[attempt].back() : QString();
    }

    std::vector<QStringList> attempts;
    QStringList texts;   // the last panel, in order
};

class DataLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config = linkTestConfig(server.port());
        link = makeLink(config, clock);
    }

    FakeServer server;
    AppConfig config;
    ManualClock clock;
    std::unique_ptr<DataLink> link;
};

} // namespace

TEST_F(DataLinkTest, LogsInWithKeepAliveAndListRequestsInOrder)
{
    server.onLogin = [](QTcpSocket& s) { s.write(FakeServer::wire(0, FakeServer::acceptAnswer())); };
    QSignalSpy accepted(link.get(), &DataLink::loginAccepted);
    link->goOnline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.count() == 1 && server.requests.size() >= 11; }, 5000));
    EXPECT_TRUE(link->loggedIn());
    std::vector<int> commands;
    for (const Request& r : server.requests)
        if (r.command != 29)
            commands.push_back(r.command);
    EXPECT_EQ(commands, (std::vector<int>{24, 27, 32, 32, 33, 34, 35, 31, 36, 36}));
    EXPECT_EQ(server.requests.front().command, 29);
    EXPECT_EQ(server.requests.front().payload, QByteArray("3.0292;FuturesEdition;"));
    EXPECT_EQ(server.requests[1].payload, QByteArray("RBSdemo,pw"));
}

TEST_F(DataLinkTest, SplitGarbageAndCorruptFramesLeaveTheLinkUsable)
{
    server.onLogin = [](QTcpSocket& s) {
        QByteArray garbage("\x01\x02\x03", 3);
        scrambleDown(bytesOf(garbage), kDemoScrambleKeys.link);
        // An LZO block without its end marker does not expand.
        const QByteArray block = *compressReplyPayload(2, QByteArray(500, 'a'), PayloadCompression::Lzo);
        QByteArray corrupt = encodeReplyFrame(2, block.chopped(3));
        scrambleDown(bytesOf(corrupt), kDemoScrambleKeys.link);
        QByteArray stream = garbage + corrupt + FakeServer::wire(0, FakeServer::acceptAnswer(),
                                                                 PayloadCompression::Zlib)
                            + FakeServer::wire(2, "day bars");
        for (char byte : stream) {
            s.write(&byte, 1);
            s.flush();
        }
    };
    QSignalSpy accepted(link.get(), &DataLink::loginAccepted);
    QSignalSpy data(link.get(), &DataLink::workspaceData);
    link->goOnline();
    const bool arrived = QTest::qWaitFor([&] { return data.count() >= 1; }, 5000);
    ASSERT_TRUE(arrived) << "accepted " << accepted.count() << " dropped "
                         << link->counters().framesDropped << " dispatched "
                         << link->counters().framesDispatched;
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(data.at(0).at(1).toInt(), 0);   // routing tag of the day chart
    EXPECT_EQ(data.at(0).at(2).toByteArray(), QByteArray("day bars"));
    EXPECT_GE(link->counters().framesDropped, 1u);
    EXPECT_GE(link->counters().bytesSkipped, 3u);
    EXPECT_TRUE(link->connected());
}

TEST(DataLinkStall, PayloadStallsOnlyPastFifteenSeconds)
{
    // The server sends the header and a few payload bytes; once the link has
    // read them, the clock jumps and the next byte arrives.
    struct Case {
        const char* name;
        qint64 delayMs;
        bool stalls;
    };
    const Case cases[] = {
        {"exactly fifteen seconds", 15'000, false},
        {"one millisecond more", 15'001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServer server;
        ManualClock clock;
        AppConfig config = linkTestConfig(server.port());
        auto link = makeLink(config, clock);
        const QByteArray frame = FakeServer::wire(2, QByteArray(300, 'b'), PayloadCompression::Zlib);
        server.onLogin = [&](QTcpSocket& s) { s.write(frame.left(10)); };
        QSignalSpy progress(link.get(), &DataLink::progressChanged);
        QSignalSpy data(link.get(), &DataLink::workspaceData);
        link->goOnline();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !progress.isEmpty() && progress.last().at(0).toInt() == 6; },
                                    5000));
        clock.advanceMs(c.delayMs);
        server.current->write(frame.mid(10));
        if (c.stalls) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return link->counters().stalledPayloads == 1; }, 5000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.connections >= 2; }, 5000));
            EXPECT_EQ(data.count(), 0);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return data.count() == 1; }, 5000));
            EXPECT_EQ(data.at(0).at(2).toByteArray(), QByteArray(300, 'b'));
            EXPECT_EQ(link->counters().stalledPayloads, 0u);
            EXPECT_EQ(server.connections, 1);
        }
    }
}

TEST_F(DataLinkTest, WatchdogDropsASilentServerAndReconnects)
{
    link->goOnline();
    // Countdown 15 after connecting, one tick each 20 ms: dropped after 16 ticks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.countOf(24) >= 2; }, 5000));
    EXPECT_EQ(server.connections, 2);
    EXPECT_GE(server.countOf(29), 16);
}

TEST(DataLinkHeartbeat, OnlyARealHeartbeatKeepsTheConnection)
{
    // The server answers every keep-alive. Without a heartbeat the watchdog
    // drops the connection after 16 ticks; 50 ticks on one connection show it
    // was kept. An empty frame of the heartbeat type is not a heartbeat.
    struct Case {
        const char* name;
        QByteArray answer;
        bool kept;
    };
    QByteArray empty("\x08\x1D\x00\x00", 4);
    scrambleDown(bytesOf(empty), kDemoScrambleKeys.link);
    const Case cases[] = {
        {"heartbeat", FakeServer::wire(5, "1"), true},
        {"zero-length heartbeat", empty, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServer server;
        ManualClock clock;
        AppConfig config = linkTestConfig(server.port());
        auto link = makeLink(config, clock);
        server.onLogin = acceptLogin;
        server.onKeepAlive = [&](QTcpSocket& s) { s.write(c.answer); };
        link->goOnline();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.countOf(29) >= 50 || server.connections >= 2; }, 10000));
        EXPECT_EQ(server.connections == 1, c.kept) << server.countOf(29) << " keep-alives";
        if (c.kept)
            EXPECT_TRUE(link->loggedIn());
    }
}

TEST_F(DataLinkTest, RefusedLoginIsNotRetried)
{
    server.onLogin = [](QTcpSocket& s) {
        s.write(FakeServer::wire(0, encodeCodePage(QString::fromUtf8("帐号错误"), CodePage::Gb2312)));
    };
    QSignalSpy refused(link.get(), &DataLink::loginRefused);
    link->goOnline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.count() == 1 && !link->connected(); }, 5000));
    EXPECT_EQ(refused.at(0).at(0).toString(), QString::fromUtf8("帐号错误"));
    // Closed without a reconnection on the way: only the login flow opens again.
    EXPECT_FALSE(link->reconnectScheduled());
    EXPECT_EQ(link->statusPrefix(), linkStatusText(LinkStatus::Offline));
    EXPECT_EQ(server.connections, 1);
    EXPECT_FALSE(link->loggedIn());
}

TEST_F(DataLinkTest, RedirectMovesToTheNewServer)
{
    FakeServer second;
    second.onLogin = [](QTcpSocket& s) { s.write(FakeServer::wire(0, FakeServer::acceptAnswer())); };
    server.onLogin = [&second](QTcpSocket& s) {
        s.write(FakeServer::wire(255, "127.0.0.1:" + QByteArray::number(second.port())));
    };
    QSignalSpy accepted(link.get(), &DataLink::loginAccepted);
    link->goOnline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.count() == 1; }, 5000));
    EXPECT_EQ(second.connections, 1);
    EXPECT_EQ(second.countOf(24), 1);
}

// A peer that redirects forever: the usual server sends the link to a second
// one that keeps sending it to itself. Only so many redirects are followed in
// a row; then the link goes back to its usual target and keeps refusing
// redirects until a login is accepted.
TEST_F(DataLinkTest, RedirectsInARowAreLimitedThenTheUsualTargetResumes)
{
    FakeServer second;
    const QByteArray toSecond = "127.0.0.1:" + QByteArray::number(second.port());
    server.onLogin = [&](QTcpSocket& s) { s.write(FakeServer::wire(255, toSecond)); };
    second.onLogin = [&](QTcpSocket& s) { s.write(FakeServer::wire(255, toSecond)); };
    link->goOnline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connections >= 4; }, 5000))
        << "usual " << server.connections << ", second " << second.connections;
    // The first redirect came from the usual server, two more from the second.
    EXPECT_EQ(second.connections, DataLink::kMaxConsecutiveRedirects);
    EXPECT_GE(link->counters().redirectsRefused, 3u);
    EXPECT_EQ(link->counters().malformedRedirects, 0u);
}

// Redirects separated by accepted logins are each followed.
TEST_F(DataLinkTest, AnAcceptedLoginStartsTheRedirectCountAgain)
{
    FakeServer second;
    const QByteArray toFirst = "127.0.0.1:" + QByteArray::number(server.port());
    const QByteArray toSecond = "127.0.0.1:" + QByteArray::number(second.port());
    server.onLogin = [&](QTcpSocket& s) { acceptLogin(s); s.write(FakeServer::wire(255, toSecond)); };
    second.onLogin = [&](QTcpSocket& s) { acceptLogin(s); s.write(FakeServer::wire(255, toFirst)); };
    link->goOnline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.connections >= 5; }, 5000))
        << "usual " << server.connections << ", second " << second.connections;
    EXPECT_EQ(link->counters().redirectsRefused, 0u);
    EXPECT_GE(server.connections, 5);
}

TEST(DataLinkRedirect, MalformedRedirectClosesAndFallsBackToTheUsualServer)
{
    const QByteArray texts[] = {
        "127.0.0.1",                  // no colon
        "127.0.0.1:",                 // no port
        ":18543",                     // no host
        "127.0.0.1:0",
        "127.0.0.1:65536",
        "127.0.0.1:18a43",
        "evil\r\nHost: x:80",         // would end a proxy header line
        QByteArray(140, 'a') + ":80",  // longer than the server text holds
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        FakeServer server;
        ManualClock clock;
        AppConfig config = linkTestConfig(server.port());
        auto link = makeLink(config, clock);
        server.onLogin = [&server, &text](QTcpSocket& s) {
            if (server.connections == 1)
                s.write(FakeServer::wire(255, text));
            else
                acceptLogin(s);
        };
        // Heartbeats keep the watchdog from closing the connection instead.
        server.onKeepAlive = answerHeartbeat;
        QSignalSpy accepted(link.get(), &DataLink::loginAccepted);
        link->goOnline();
        ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.count() == 1; }, 3000))
            << "connections " << server.connections;
        EXPECT_EQ(server.connections, 2);
        EXPECT_EQ(link->counters().malformedRedirects, 1u);
    }
}

TEST(DataLinkStatus, ClosingShowsTheTextOfItsOwnCause)
{
    // Refused twice, then accepted, then closed cleanly by the server. The
    // socket reports a refused connect as unconnected before the error.
    FakeServer server(FakeServer::Start::Refusing);
    ASSERT_NE(server.port(), 0);
    ManualClock clock;
    AppConfig config = linkTestConfig(server.port());
    auto link = makeLink(config, clock);
    StatusHistory history(*link);
    server.onLogin = acceptLogin;
    server.onKeepAlive = answerHeartbeat;
    QSignalSpy accepted(link.get(), &DataLink::loginAccepted);
    QSignalSpy gone(link.get(), &DataLink::connectionGone);
    link->goOnline();

    const QString errorRetrying = linkStatusText(LinkStatus::ErrorRetrying);
    ASSERT_TRUE(QTest::qWaitFor([&] { return history.attempts.size() >= 3; }, 5000));
    for (size_t refused = 0; refused < 2; ++refused) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(history.lastOf(refused).toStdString(), errorRetrying.toStdString())
            << history.attempts[refused].join('|').toStdString();
    }
    EXPECT_TRUE(history.texts.contains(QStringLiteral("eeConnect"))) << history.texts.join('|').toStdString();

    ASSERT_TRUE(server.listen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.count() == 1; }, 5000));
    const size_t loggedIn = history.attempts.size() - 1;
    // A reconnection starts from a clean slate: resolving, connecting, connected.
    EXPECT_EQ(history.attempts[loggedIn].join('|').toStdString(),
              (QStringList{linkStatusText(LinkStatus::Resolving), linkStatusText(LinkStatus::Connecting),
                           linkStatusText(LinkStatus::Connected)}.join('|').toStdString()));

    server.current->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone.count() == 1; }, 5000));
    EXPECT_EQ(history.lastOf(loggedIn).toStdString(), linkStatusText(LinkStatus::ServerClosed).toStdString());
}

TEST(DataLinkProxy, NamedServerThatNoProxyRequestCanCarryKeepsTrying)
{
    // A server given by name cannot go into a request that needs its address:
    // each attempt fails before opening a socket, and the next follows by timer.
    ReservedPort proxyPort;   // taken, never reached
    for (const ProxyKind kind : {ProxyKind::Socks4, ProxyKind::Socks5, ProxyKind::Http}) {
        SCOPED_TRACE(int(kind));
        ManualClock clock;
        AppConfig config = linkTestConfig(18543, QStringLiteral("localhost"));
        config.variant.registryKey = QStringLiteral("Software\\QDX\\LinkProxyNameTest");
        auto link = makeLink(config, clock);
        link->setProxy(ProxySettings{true, kind, QStringLiteral("127.0.0.1"), proxyPort.port(), {}, {}});
        const unsigned first = link->attemptCounter();
        link->goOnline();
        EXPECT_TRUE(QTest::qWaitFor([&] { return link->attemptCounter() >= first + 3; }, 3000))
            << "attempts made: " << link->attemptCounter() - first;
        EXPECT_EQ(link->statusPrefix(), linkStatusText(LinkStatus::ResolveFailed));
    }
}
