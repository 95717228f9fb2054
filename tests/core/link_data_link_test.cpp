// The data link against an in-process fake server on loopback: login, frames
// that arrive split, garbage and corrupt payloads, a stalled payload, the
// keep-alive watchdog, refusal without reconnection, and a redirect. Timers
// run at a fraction of their real periods.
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

class DataLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config = defaultAppConfig(brandVariantFor(VariantRow::RBFuturesSpot), TextMode::Gb);
        // Keep the store out of the user's files.
        config.variant.registryKey = QStringLiteral("Software\\QDX\\LinkTest");
        config.fixedServer = FixedServer{QStringLiteral("127.0.0.1"), server.port()};
        link = std::make_unique<DataLink>(config, kDemoScrambleKeys);
        link->setTiming({.keepAliveMs = 20, .firstReconnectMs = 20, .reconnectMs = 60,
                         .redirectReconnectMs = 10, .resolvePauseMs = 10});
        link->setClock(&clock);
        link->setCredentials(QStringLiteral("demo"), QStringLiteral("pw"));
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

TEST_F(DataLinkTest, StalledPayloadClosesTheConnection)
{
    server.onLogin = [this](QTcpSocket& s) {
        const QByteArray frame = FakeServer::wire(2, QByteArray(300, 'b'), PayloadCompression::Zlib);
        s.write(frame.left(10));
        s.flush();
        QTimer::singleShot(50, &s, [this, &s, frame] {
            clock.advanceMs(15'001);
            s.write(frame.mid(10, 1));
        });
    };
    link->goOnline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link->counters().stalledPayloads == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.connections >= 2; }, 5000));
}

TEST_F(DataLinkTest, WatchdogDropsASilentServerAndReconnects)
{
    link->goOnline();
    // Countdown 15 after connecting, one tick each 20 ms: dropped after 16 ticks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.countOf(24) >= 2; }, 5000));
    EXPECT_EQ(server.connections, 2);
    EXPECT_GE(server.countOf(29), 16);
}

TEST_F(DataLinkTest, HeartbeatsKeepTheConnection)
{
    server.onLogin = [](QTcpSocket& s) { s.write(FakeServer::wire(0, FakeServer::acceptAnswer())); };
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        if (server.current)
            server.current->write(FakeServer::wire(5, "1"));
    });
    heartbeat.start(40);
    link->goOnline();
    QTest::qWait(1000);   // 50 keep-alive ticks: without heartbeats it would drop
    EXPECT_EQ(server.connections, 1);
    EXPECT_TRUE(link->loggedIn());
}

TEST_F(DataLinkTest, RefusedLoginIsNotRetried)
{
    server.onLogin = [](QTcpSocket& s) {
        s.write(FakeServer::wire(0, encodeCodePage(QString::fromUtf8("帐号错误"), CodePage::Gb2312)));
    };
    QSignalSpy refused(link.get(), &DataLink::loginRefused);
    link->goOnline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.count() == 1; }, 5000));
    EXPECT_EQ(refused.at(0).at(0).toString(), QString::fromUtf8("帐号错误"));
    QTest::qWait(300);   // five reconnect periods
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
