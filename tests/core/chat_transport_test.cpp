/*
 * Tests the transport pieces under the chat client. They cover parsing host:port text, rotating
 * through the addresses found for each name, and the W_StringFIFO_List block queue. They also
 * cover SendPump, which on each step tries to send queued blocks through a ByteSink, backs off
 * after failures and carries out close requests.
 */
#include "core/chat/block_queue.h"
#include "core/chat/chat_address.h"
#include "core/chat/send_pump.h"

#include <gtest/gtest.h>

using namespace qdx::chat;

TEST(ChatAddress, ParsesHostAndPort)
{
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    // A missing port means 80. The port must be all decimal digits and in range, so 0 and 70000
    // are refused. An empty host, a host with a comma and a 256-character host are also refused.
    const Case cases[] = {
        {"chat.example.com:8080", true, "chat.example.com", 8080},
        {"127.0.0.1", true, "127.0.0.1", 80},
        {"a,b:80", false, "", 0},
        {"x:70000", false, "", 0},
        {"x:0", false, "", 0},
        {"x:12ab", false, "", 0},
        {":90", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseChatAddress(QString::fromLatin1(c.text));
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(parsed->host, QString::fromLatin1(c.host));
            EXPECT_EQ(parsed->port, c.port);
        }
    }
    EXPECT_FALSE(parseChatAddress(QString(256, QLatin1Char('h'))));
}

TEST(ChatAddress, RotatesThroughANamesAddressesPerName)
{
    NameRotation rotation;
    const std::vector<uint32_t> three = {1, 2, 3};
    std::vector<uint32_t> picked;
    // Picks for "other" are mixed in to show that each name keeps its own place; after the third
    // address the rotation wraps to the first.
    for (int i = 0; i < 4; ++i) {
        picked.push_back(*rotation.pick("chat", three));
        rotation.pick("other", {9, 8});
    }
    EXPECT_EQ(picked, (std::vector<uint32_t>{1, 2, 3, 1}));
    EXPECT_FALSE(rotation.pick("none", {}));
}

TEST(ChatBlockQueue, PopIntoCopiesAtMostTheCapacityAndReportsTheWholeLength)
{
    W_StringFIFO_List queue;
    // Empty blocks are refused. popInto copies only 8 of the 66 bytes but returns 66 and removes
    // the whole block. On an empty queue it returns 0 and headLength is -1.
    EXPECT_FALSE(queue.appendCopy(""));
    ASSERT_TRUE(queue.appendCopy(QByteArray(66, 'k')));
    char buffer[8] = {};
    EXPECT_EQ(queue.popInto(buffer, 8), 66);
    EXPECT_EQ(QByteArray(buffer, 8), QByteArray(8, 'k'));
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.popInto(buffer, 8), 0);
    EXPECT_EQ(queue.headLength(), -1);
}

namespace {

// Scripted connection: each send takes the next planned result (-1 fails,
// otherwise at most that many bytes), then accepts everything.
struct ScriptedSink : ByteSink {
    std::vector<qsizetype> plan;
    QByteArray sent;
    bool closed = false;
    int attempts = 0;
    qsizetype sendBytes(const char* data, qsizetype length) override
    {
        ++attempts;
        qsizetype take = length;
        if (!plan.empty()) {
            take = plan.front();
            plan.erase(plan.begin());
        }
        if (take < 0)
            return -1;
        // Clamping to the requested length means a large planned value such as 100 just sends all
        // that is left.
        take = std::min(take, length);
        sent.append(data, take);
        return take;
    }
    void closeGracefully() override { closed = true; }
};

} // namespace

TEST(ChatSendPump, BacksOffOnFailuresAndRecoversPerBlock)
{
    SendPump pump;
    ScriptedSink sink;
    // Three failures in a row, then success: the gap between attempts grows by one poll per
    // failure, and the fourth attempt sends "first" whole.
    sink.plan = {-1, -1, -1};
    pump.queue().appendCopy("first");
    pump.queue().appendCopy("second");
    std::vector<int> attemptsAtPoll;
    for (int poll = 0; poll < 12; ++poll) {
        pump.step(sink);
        attemptsAtPoll.push_back(sink.attempts);
    }
    // Attempts at polls 0, 2, 5 (failures skipping 1, 2, then 3 polls), then 9.
    EXPECT_EQ(attemptsAtPoll, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4}));
    EXPECT_EQ(sink.sent, "first");
    EXPECT_EQ(pump.level(), 2);   // one step down after the completed block
}

TEST(ChatSendPump, LevelStaysWithinItsCapUnderEndlessFailure)
{
    SendPump pump;
    ScriptedSink sink;
    // Failure is kept up long enough for the level to reach kMaxLevel and be checked to stop
    // there.
    sink.plan.assign(400, -1);
    pump.queue().appendCopy("blocked");
    for (int poll = 0; poll < 20000; ++poll)
        pump.step(sink);
    EXPECT_EQ(pump.level(), SendPump::kMaxLevel);
}

TEST(ChatSendPump, ShortSendsContinueWhereTheyStopped)
{
    SendPump pump;
    ScriptedSink sink;
    // A 3-byte send, a 0-byte send, then the rest. The pump resumes from the offset it reached,
    // and totalSent counts the 8 bytes once.
    sink.plan = {3, 0, 100};
    pump.queue().appendCopy("abcdefgh");
    for (int poll = 0; poll < 20 && pump.queue().count() > 0; ++poll)
        pump.step(sink);
    EXPECT_EQ(sink.sent, "abcdefgh");
    EXPECT_EQ(pump.totalSent(), 8);
}

TEST(ChatSendPump, CloseRequestClosesAfterTheBlocksAheadAndDropsTheRest)
{
    SendPump pump;
    ScriptedSink sink;
    pump.queue().appendCopy("bye");
    // The close request is a queue entry: the sink is closed once "bye" is out, and the block
    // queued after it is dropped unsent.
    pump.queue().appendCloseRequest();
    pump.queue().appendCopy("never");
    for (int poll = 0; poll < 10; ++poll)
        pump.step(sink);
    EXPECT_EQ(sink.sent, "bye");
    EXPECT_TRUE(sink.closed);
    EXPECT_EQ(pump.queue().count(), 0);
}
