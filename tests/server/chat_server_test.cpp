// The demo chat server against the terminal's own chat client over loopback:
// login, presence, server-stamped relays, the robot and the analyst, and each
// fault mode reaching the client as the failure it stands for.
#include "chat_server.h"

#include "core/chat/socket_chat_connection.h"
#include "core/chat/team_message_client.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/socket.h>

namespace qdx {
namespace {

using chat::ChatMessage;

struct LoopbackClient {
    explicit LoopbackClient(quint16 port)
    {
        client.setMessageHandler([this](const ChatMessage& m, bool robot) { messages.push_back({m, robot}); });
        client.setPresenceHandler([this](uint8_t type, QByteArrayView payload) {
            if (type == chat::kTypePresence)
                notices.push_back(chat::payloadText(payload).toByteArray());
            return false;
        });
        client.setServer(QStringLiteral("127.0.0.1:%1").arg(port));
        client.setLogin("demo");
    }
    // Polls every 5 ms until the condition holds or the time is up.
    bool pollUntil(const std::function<bool()>& done, int ms = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            client.poll();
            QTest::qWait(5);
        }
        return true;
    }
    const ChatMessage* find(char kind, const QByteArray& sender) const
    {
        for (const auto& [m, robot] : messages)
            if (m.kind == kind && m.sender == sender)
                return &m;
        return nullptr;
    }

    chat::SocketChatConnection connection;
    chat::TarbyTeamMessageClient client{connection};
    std::vector<std::pair<ChatMessage, bool>> messages;
    std::vector<QByteArray> notices;
};

TEST(ChatServer, LogsInAnnouncesGroupsAndAnswersThroughRobotAndAnalyst)
{
    RequestLog log;
    ChatServer server(CodePage::Gb2312, log, ChatFault::None);
    QString error;
    ASSERT_TRUE(server.listen(0, error)) << error.toStdString();
    LoopbackClient c(server.port());

    ASSERT_TRUE(c.pollUntil([&] {
        return !c.notices.empty() && c.notices.back() == "!Evt GroupReady";
    }));
    EXPECT_TRUE(c.client.loggedIn());
    EXPECT_EQ(c.client.statusOf("anna"), 'o');
    EXPECT_EQ(c.client.statusOf("carl"), '.');
    EXPECT_TRUE(c.client.isRobot("QBot"));
    EXPECT_TRUE(c.client.isRobot("TestBot"));
    EXPECT_TRUE(c.client.isBroadcaster("news"));

    // The robot's standing questions arrive with their answers a second later.
    ASSERT_TRUE(c.pollUntil([&] { return c.client.robotMessages().count() >= 2 && c.find('A', "QBot"); }));

    // A message to an analyst comes back stamped by the server: its own
    // identifier and time, and the session's user as sender whatever the
    // client wrote.
    ASSERT_TRUE(c.client.sendMessage("anna@Desk", "hello", "@forged"));
    ASSERT_TRUE(c.pollUntil([&] { return c.find('C', "demo") && c.find('A', "anna"); }));
    const ChatMessage* echo = c.find('C', "demo");
    EXPECT_NE(echo->id, 0u);
    EXPECT_NEAR(double(echo->time), double(ChatServer::now()), 5.0);
    EXPECT_EQ(echo->target, "anna");
    EXPECT_EQ(echo->body, "hello");
    EXPECT_EQ(c.find('A', "anna")->id, echo->id);
    const auto* thread = c.client.analystMessages().find(echo->id);
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->answers.size(), 1u);

    // A question to the robot becomes one of its questions, then answered.
    ASSERT_TRUE(c.client.sendMessage("TestBot", "how?"));
    ASSERT_TRUE(c.pollUntil([&] {
        for (const auto& [id, t] : c.client.robotMessages().threads())
            if (t.message.body == "how?" && t.message.senderUser == "TestBot" && !t.answers.empty())
                return true;
        return false;
    }));
}

TEST(ChatServer, BroadcastsSoonAfterLogin)
{
    RequestLog log;
    ChatServer server(CodePage::Big5, log, ChatFault::None);
    QString error;
    ASSERT_TRUE(server.listen(0, error));
    LoopbackClient c(server.port());
    ASSERT_TRUE(c.pollUntil([&] { return c.find('B', "news") != nullptr; }, ChatServer::kFirstBroadcastMs + 5000));
    EXPECT_FALSE(c.find('B', "news")->body.isEmpty());
}

TEST(ChatServer, FaultModesReachTheClient)
{
    struct Case {
        const char* name;
        ChatFault fault;
        bool handshaken;
        bool loggedIn;
        bool connected;
    };
    const Case cases[] = {
        {"refuse-handshake", ChatFault::RefuseHandshake, false, false, false},
        {"refuse-login", ChatFault::RefuseLogin, true, false, true},
        {"retry-login", ChatFault::RetryLogin, true, false, true},
        {"drop", ChatFault::Drop, true, true, false},
        {"garbage", ChatFault::Garbage, false, false, false},
        {"silent", ChatFault::Silent, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chatFaultNamed(QString::fromLatin1(c.name)), c.fault);
        RequestLog log;
        ChatServer server(CodePage::Gb2312, log, c.fault);
        QString error;
        ASSERT_TRUE(server.listen(0, error));
        LoopbackClient client(server.port());
        bool wasHandshaken = false;
        bool wasLoggedIn = false;
        client.pollUntil([&] {
            wasHandshaken |= bool(client.client.session().state & chat::ChatSession::kHandshaken);
            wasLoggedIn |= client.client.loggedIn();
            return false;
        }, 800);
        EXPECT_EQ(wasHandshaken, c.handshaken);
        EXPECT_EQ(wasLoggedIn, c.loggedIn);
        EXPECT_EQ(!client.client.isClosed(), c.connected);
    }
    EXPECT_FALSE(chatFaultNamed("sometimes"));
}

// The transport on its own: a refused port fails fast, and a peer that
// resets the connection while the client keeps sending ends in a closed
// connection, not in a signal that kills the process.
TEST(ChatSocketConnection, RefusedPortAndResetPeerEndClosed)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 freePort = probe.serverPort();
    probe.close();
    chat::SocketChatConnection refused;
    ASSERT_TRUE(refused.open(QStringLiteral("127.0.0.1:%1").arg(freePort)));
    QTRY_VERIFY_WITH_TIMEOUT(!refused.isBusy(), 2000);
    EXPECT_TRUE(refused.isClosed());
    EXPECT_FALSE(refused.open(QStringLiteral("127.0.0.1,2:80")));

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    chat::SocketChatConnection connection;
    ASSERT_TRUE(connection.open(QStringLiteral("127.0.0.1:%1").arg(server.serverPort())));
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!connection.isClosed(), 2000);
    QTcpSocket* peer = server.nextPendingConnection();
    // Linger 0: closing sends a reset instead of a clean end.
    const linger resetOnClose{1, 0};
    ASSERT_EQ(setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose), 0);
    peer->abort();
    const QByteArray block(1000, 'x');
    QElapsedTimer timer;
    timer.start();
    while (!connection.isClosed() && timer.elapsed() < 3000) {
        connection.sendBytes(block.constData(), block.size());
        QTest::qWait(5);
    }
    EXPECT_TRUE(connection.isClosed());
    char buffer[16];
    EXPECT_EQ(connection.readBytes(buffer, sizeof buffer), -1);
    EXPECT_EQ(connection.sendBytes(block.constData(), block.size()), -1);
}

} // namespace
} // namespace qdx
