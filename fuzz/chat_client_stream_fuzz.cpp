// Arbitrary server streams into a logged-in chat client. Whatever arrives,
// the client's tables stay within their caps and it never crashes; the
// input is the raw event payloads (type byte, 2-byte length, payload),
// framed here so the fuzzer reaches the presence and message handling.
#include "core/chat/scripted_chat_connection.h"
#include "core/chat/team_message_client.h"

#include "fuzz_check.h"

#include <cstdint>

using qdx::fuzz::check;
using namespace qdx::chat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedChatConnection connection;
    TarbyTeamMessageClient client(connection);
    int handled = 0;
    client.setMessageHandler([&](const ChatMessage&, bool) { ++handled; });
    client.setServer("127.0.0.1:9000");
    client.setLogin("demo");
    for (int i = 0; i < 4; ++i)
        client.poll();

    std::deque<ChatEvent> events{textEvent(kTypeHandshake, kServerAck), textEvent(kTypeLogin, "demo")};
    size_t pos = 0;
    while (pos + 3 <= size) {
        const uint8_t type = data[pos];
        const size_t length = std::min<size_t>(size_t(data[pos + 1]) | size_t(data[pos + 2]) << 8, size - pos - 3);
        events.push_back({type, QByteArray(reinterpret_cast<const char*>(data + pos + 3), qsizetype(length))});
        pos += 3 + length;
    }
    PacketEncoder encoder;
    for (const QByteArray& packet : encoder.flush(events, kCompressionLzo))
        connection.toClient += packet;
    for (int i = 0; i < 64 && !connection.toClient.isEmpty(); ++i)
        client.poll();
    check(client.groups().groups().size() <= kMaxGroups);
    check(client.statuses().size() <= kMaxUsers);
    check(client.robotMessages().count() <= kMaxStoredMessages);
    return 0;
}
