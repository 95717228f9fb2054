/*
 * Drives TarbyTeamMessageClient against a ScriptedChatConnection, with ServerSide playing the
 * server. ServerSide encodes events into the connection's toClient bytes and decodes what the
 * client wrote to fromClient, one list of events per packet. Time is counted in client polls: the
 * tests poll set numbers of times to reach connect, handshake, login, reconnect delays and the
 * idle limit. They check the first packet, the handshake and login answers, presence commands,
 * sending rules, sorting into robot and analyst stores, and dropping the connection on stray bytes
 * or silence.
 */
#include "core/chat/login_text.h"
#include "core/chat/scripted_chat_connection.h"
#include "core/chat/team_message_client.h"

#include <gtest/gtest.h>

using namespace qdx::chat;

namespace {

using FakeConnection = ScriptedChatConnection;

// packets keeps growing across collect calls, so a test sees everything the client has sent so
// far.
struct ServerSide {
    PacketEncoder encoder;
    PacketReader reader;
    std::vector<std::vector<ChatEvent>> packets;   // what the client sent, packet by packet

    // The encoder decides the batching, so several events may reach the client as one packet.
    void send(FakeConnection& c, std::vector<ChatEvent> events)
    {
        std::deque<ChatEvent> pending(events.begin(), events.end());
        for (const QByteArray& p : encoder.flush(pending, kCompressionNone))
            c.toClient += p;
    }
    // Clearing both fromClient and the reader's records keeps the next collect from seeing the
    // same output twice.
    void collect(FakeConnection& c)
    {
        reader.feed(c.fromClient);
        c.fromClient.clear();
        for (const ReceivedRecord& r : reader.records()) {
            std::vector<ChatEvent> events;
            unpackRecord(r, [&](uint8_t type, QByteArrayView p) { events.push_back({type, p.toByteArray()}); });
            packets.push_back(events);
        }
        reader.records().clear();
    }
};

ChatEvent text(uint8_t type, const char* t) { return textEvent(type, t); }

class ChatClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each delivered message is recorded with the flag that tells whether it was sorted as a
        // robot message.
        client.setMessageHandler([this](const ChatMessage& m, bool robot) { received.push_back({m, robot}); });
        client.setServer("127.0.0.1:9000");
        client.setLogin("demo");
    }
    void polls(int n)
    {
        for (int i = 0; i < n; ++i)
            client.poll();
    }
    // Connects, answers the handshake and the login the way the demo does.
    void logIn(const char* loginAnswer = "demo")
    {
        // Eight polls are enough to open the connection and send the first packet (see the next
        // test). The two polls after the answers let the client read them.
        polls(8);
        server.send(connection, {text(kTypeHandshake, kServerAck), text(kTypeLogin, loginAnswer)});
        polls(2);
    }

    FakeConnection connection;
    ServerSide server;
    TarbyTeamMessageClient client{connection};
    std::vector<std::pair<ChatMessage, bool>> received;
};

TEST_F(ChatClientTest, FirstPacketIsOneBatchOfCompressionHandshakeAndLogin)
{
    // The connection opens within 2 polls. By 8 polls, the compression choice, client id and login
    // have gone out as one batch, not as three packets.
    polls(2);
    EXPECT_EQ(connection.opens, 1);
    polls(6);
    server.collect(connection);
    ASSERT_EQ(server.packets.size(), 1u);
    const auto& first = server.packets[0];
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].type, kTypeCompression);
    EXPECT_EQ(first[0].payload, QByteArray(1, char(kCompressionLzo)));
    // The handshake payload is kClientId plus a NUL. The login is sent scrambled but still yields
    // the user name.
    EXPECT_EQ(first[1].payload, QByteArray(kClientId) + '\0');
    EXPECT_EQ(first[2].type, kTypeLogin);
    EXPECT_EQ(loginUserName(payloadText(first[2].payload)), "demo");
    EXPECT_NE(payloadText(first[2].payload), "demo");
}

TEST_F(ChatClientTest, HandshakeAnswers)
{
    struct Case {
        const char* answer;
        bool accepted;
    };
    // Either kServerAck or the client's own kClientId counts as acceptance. Any other answer
    // leaves the handshake bit clear and the connection dropped.
    const Case cases[] = {{kServerAck, true}, {kClientId, true}, {"NO", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        FakeConnection conn;
        TarbyTeamMessageClient fresh(conn);
        fresh.setServer("127.0.0.1:9000");
        fresh.setLogin("demo");
        for (int i = 0; i < 4; ++i)
            fresh.poll();
        ServerSide s;
        s.send(conn, {text(kTypeHandshake, c.answer)});
        fresh.poll();
        EXPECT_EQ(bool(fresh.session().state & ChatSession::kHandshaken), c.accepted);
        EXPECT_EQ(conn.connected, c.accepted);
    }
}

TEST_F(ChatClientTest, LoginAnswerDecidesLoggedInAndReconnection)
{
    logIn();
    EXPECT_TRUE(client.loggedIn());
    // A lost connection after a good login is retried after the reconnect delay.
    connection.connected = false;
    polls(3);
    EXPECT_TRUE(client.waiting());
    const int opens = connection.opens;
    // One reopen after the full delay; the 3 extra polls cover noticing the loss and reopening.
    polls(TarbyTeamMessageClient::kReconnectDelay + 3);
    EXPECT_EQ(connection.opens, opens + 1);
}

TEST_F(ChatClientTest, RefusedLoginWaitsUntilTheLoginIsGivenAgain)
{
    // A login answer other than the user's own name refuses the login; here that is another name,
    // an empty answer, or an answer starting with a 0x01 byte. After a refusal the client never
    // reopens, however long it polls, until setLogin is called again; then it reopens within 2
    // polls.
    for (const char* answer : {"someone-else", "", "\x01later"}) {
        SCOPED_TRACE(answer);
        FakeConnection conn;
        TarbyTeamMessageClient fresh(conn);
        fresh.setServer("127.0.0.1:9000");
        fresh.setLogin("demo");
        for (int i = 0; i < 8; ++i)
            fresh.poll();
        ServerSide s;
        s.send(conn, {text(kTypeHandshake, kServerAck), text(kTypeLogin, answer)});
        fresh.poll();
        EXPECT_FALSE(fresh.loggedIn());
        conn.connected = false;
        for (int i = 0; i < 5 * TarbyTeamMessageClient::kReconnectDelay; ++i)
            fresh.poll();
        EXPECT_EQ(conn.opens, 1);
        fresh.setLogin("demo");
        fresh.poll();
        fresh.poll();
        EXPECT_EQ(conn.opens, 2);
    }
}

TEST_F(ChatClientTest, PresenceCommandsMaintainGroupsAndStatuses)
{
    logIn();
    server.send(connection, {text(kTypePresence, "+anna@Desk")});
    polls(1);
    EXPECT_EQ(client.statusOf("anna"), 'o');
    EXPECT_TRUE(client.isMemberOf("anna", "@Desk"));
    // isMemberOf ignores any @group part on the user name it is given.
    EXPECT_TRUE(client.isMemberOf("anna@Whatever", "@Desk"));
    struct Step {
        const char* command;
        char status;
    };
    // + marks the user online ('o') and adds them to the group after @. - sets '.'. ^ sets the
    // letter that follows, so ^banna gives 'b'. ~anna clears the status, and ?anna and a bare +
    // leave it cleared. Group membership survives all of these.
    const Step steps[] = {{"-anna", '.'}, {"^banna", 'b'}, {"~anna", '\0'}, {"?anna", '\0'}, {"+", '\0'}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command);
        server.send(connection, {text(kTypePresence, s.command)});
        polls(1);
        EXPECT_EQ(client.statusOf("anna"), s.status);
    }
    EXPECT_TRUE(client.isMemberOf("anna", "@Desk"));
}

TEST_F(ChatClientTest, SendsOnlyToOnlineTargetsWhenLoggedIn)
{
    // Sending is refused before login. After login it is also refused for an offline target,
    // unless the fourth argument allows it, for an empty body, and for an answer to an id in
    // neither store.
    EXPECT_FALSE(client.sendMessage("anna", "too early"));
    logIn();
    server.send(connection, {text(kTypePresence, "+anna@Desk"), text(kTypePresence, "-carl@Desk")});
    polls(1);
    EXPECT_FALSE(client.sendMessage("carl", "offline"));
    EXPECT_TRUE(client.sendMessage("carl", "offline allowed", {}, true));
    EXPECT_FALSE(client.sendMessage("anna", ""));
    EXPECT_FALSE(client.sendKind('A', 99, "anna", "unknown id", false));
    // The @Desk part is dropped on the wire. The 8 extra polls let anything still queued go out,
    // so exactly the two accepted messages arrive, in order, both with id and time 0.
    ASSERT_TRUE(client.sendMessage("anna@Desk", "hello"));
    server.collect(connection);
    polls(8);
    server.collect(connection);
    std::vector<QByteArray> messages;
    for (const auto& packet : server.packets)
        for (const ChatEvent& e : packet)
            if (e.type == kTypeMessage)
                messages.push_back(e.payload);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], QByteArray("C00000000 00000000 demo to carl\r\noffline allowed") + '\0');
    EXPECT_EQ(messages[1], QByteArray("C00000000 00000000 demo to anna\r\nhello") + '\0');
}

TEST_F(ChatClientTest, MessagesGoToTheRobotOrAnalystStore)
{
    logIn();
    // Five messages go in and four are delivered, because "Cshort" fails to parse. Messages from
    // or to helper, who is present in @RobotGroup, go to the robot store, where the answer joins
    // thread 0x10. anna's message goes to the analyst store, and once stored its id 0x11 can be
    // answered.
    server.send(connection, {text(kTypePresence, "+helper@RobotGroup"), text(kTypePresence, "+anna@Desk"),
                             text(kTypeMessage, "C00000010 65F1A2B3 helper to demo\r\nHow do I?"),
                             text(kTypeMessage, "A00000010 65F1A2B4 helper to demo\r\nLike this."),
                             text(kTypeMessage, "C00000011 65F1A2B3 anna to demo\r\nHi"),
                             text(kTypeMessage, "C00000012 65F1A2B3 demo to helper\r\nmine"),
                             text(kTypeMessage, "Cshort")});
    polls(1);
    ASSERT_EQ(received.size(), 4u);
    EXPECT_TRUE(received[0].second);
    EXPECT_FALSE(received[2].second);
    EXPECT_TRUE(received[3].second);   // to a robot
    EXPECT_EQ(client.robotMessages().count(), 2u);
    EXPECT_EQ(client.robotMessages().find(0x10)->answers.size(), 1u);
    EXPECT_EQ(client.analystMessages().count(), 1u);
    EXPECT_TRUE(client.sendKind('A', 0x11, "anna", "an answer", false));
}

TEST_F(ChatClientTest, StrayByteDropsTheConnection)
{
    logIn();
    // Bytes that form no valid header make the client drop the connection and wait to reconnect.
    connection.toClient += QByteArray("\x01\x02\x03\x04\x05");
    polls(1);
    EXPECT_FALSE(connection.connected);
    EXPECT_TRUE(client.waiting());
}

TEST_F(ChatClientTest, SilenceBeyondTheIdleLimitReconnects)
{
    logIn();
    const int opens = connection.opens;
    // Still connected 5 polls before kIdleLimit; 10 more polls pass the limit and end the login,
    // and 5 after that bring a reopen.
    polls(TarbyTeamMessageClient::kIdleLimit - 5);
    EXPECT_TRUE(connection.connected);
    polls(10);
    EXPECT_FALSE(client.loggedIn());
    polls(5);
    EXPECT_EQ(connection.opens, opens + 1);
}

TEST_F(ChatClientTest, UnreachableServerIsRetriedEveryReconnectDelay)
{
    FakeConnection conn;
    conn.refuse = true;
    TarbyTeamMessageClient fresh(conn);
    fresh.setServer("127.0.0.1:9000");
    fresh.setLogin("demo");
    // With every open refused, there is one attempt within the first 2 polls, then one per
    // kReconnectDelay + 2 polls, giving 3 opens.
    for (int i = 0; i < 2 + 2 * (TarbyTeamMessageClient::kReconnectDelay + 2); ++i)
        fresh.poll();
    EXPECT_EQ(conn.opens, 3);
}

} // namespace
