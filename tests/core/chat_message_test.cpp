/*
 * Tests the chat message text and the stores built on it. parseChatMessage needs a NUL-terminated
 * text: a kind letter, an 8-digit hex id, a space, a second 8-digit hex field, a space, the
 * sender, an optional target after a "to" word, then CR LF and the body. formatChatMessage writes
 * that layout back. TarbyTeamMessageManager groups answers under their question id, and the group
 * and status tables are held to fixed caps.
 */
#include "core/chat/chat_message.h"
#include "core/chat/chat_tables.h"

#include <gtest/gtest.h>

using namespace qdx::chat;

namespace {

// Adds the NUL that parseChatMessage requires; the same text without it is refused in
// RefusesMalformedTexts.
QByteArray withNul(const char* text) { return QByteArray(text) + '\0'; }

} // namespace

TEST(ChatMessage, ParsesHeaderTargetAndBody)
{
    struct Case {
        const char* text;
        char kind;
        uint32_t id;
        const char* sender;
        const char* senderUser;
        const char* target;
        bool toGroup;
        const char* body;
    };
    // The "to" word is matched in any case and with extra spaces. A target starting with @ or &
    // sets toGroup. senderUser is the sender up to its @. Ids are read as hex, so 0000002A gives
    // 42. The body keeps its trailing CR LF but not the NUL.
    const Case cases[] = {
        {"C0000002A 65F1A2B3 anna@Desk to demo\r\nhello\r\n", 'C', 42, "anna@Desk", "anna", "demo", false,
         "hello\r\n"},
        {"A0000002A 65F1A2B3 anna TO   @Desk\r\nok", 'A', 42, "anna", "anna", "@Desk", true, "ok"},
        {"B000000FF 00000000 news\r\nmarket opens", 'B', 255, "news", "news", "", false, "market opens"},
        {"Cabcdef01 00000001 x &all\r\n", 'C', 0xABCDEF01, "x", "x", "&all", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto m = parseChatMessage(withNul(c.text));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->kind, c.kind);
        EXPECT_EQ(m->id, c.id);
        EXPECT_EQ(m->sender, c.sender);
        EXPECT_EQ(m->senderUser, c.senderUser);
        EXPECT_EQ(m->target, c.target);
        EXPECT_EQ(m->toGroup, c.toGroup);
        EXPECT_EQ(m->body, c.body);
    }
}

TEST(ChatMessage, RefusesMalformedTexts)
{
    // Each text changes one detail of an otherwise accepted message, so each refusal points at a
    // single parsing rule.
    const QByteArray cases[] = {
        withNul("C00000001 00000002 a\r\n"),                 // 24 bytes with the NUL
        QByteArray("C00000001 00000002 anna\r\nhello"),      // no NUL
        withNul("C00000001 00000002 anna hello"),            // no CR LF
        withNul("X00000001 00000002 anna\r\nhello"),         // kind
        withNul("C0000G001 00000002 anna\r\nhello"),         // identifier not hex
        withNul("C00000001-00000002 anna\r\nhello"),         // separator
        withNul("C00000001 00000002anna\r\nhello there"),    // separator
        withNul("C00000001 0000\r\n0002 anna hello"),        // line ends inside the header
    };
    for (const QByteArray& text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(parseChatMessage(text));
    }
}

TEST(ChatMessage, FormatsTargetsWithoutTheirGroupPart)
{
    // The target anna@Desk is written as just anna, but a bare group name like @Desk stays whole.
    // The id is written as 8 upper-case hex digits, so 0x1A gives 0000001A. An empty target leaves
    // out the " to " part entirely.
    EXPECT_EQ(formatChatMessage('C', 0, 0, "demo", "anna@Desk", "hi"),
              withNul("C00000000 00000000 demo to anna\r\nhi"));
    EXPECT_EQ(formatChatMessage('C', 0x1A, 0, "demo", "@Desk", "hi"), withNul("C0000001A 00000000 demo to @Desk\r\nhi"));
    EXPECT_EQ(formatChatMessage('B', 1, 2, "news", "", "x"), withNul("B00000001 00000002 news\r\nx"));
    // A formatted text parses back with the same target and body, so the two functions agree on
    // the layout.
    const auto back = parseChatMessage(formatChatMessage('A', 7, 9, "anna", "demo", "answer"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, "demo");
    EXPECT_EQ(back->body, "answer");
}

TEST(ChatMessageStore, KeepsAnswersOnlyWhenStrictlyNewer)
{
    auto message = [](char kind, uint32_t id, uint32_t time, const char* body) {
        ChatMessage m;
        m.kind = kind;
        m.id = id;
        m.time = time;
        m.body = body;
        return m;
    };
    TarbyTeamMessageManager store;
    struct Step {
        ChatMessage message;
        bool kept;
    };
    // Rules traced by the steps. A question id is kept only once. An answer to an unknown id
    // becomes a thread of its own. An answer is kept only when its time is later than the answers
    // already kept for that id: 100 is kept first, then 100 and 99 are dropped and 102 is added.
    const Step steps[] = {
        {message('A', 5, 100, "orphan answer"), true},    // unknown id: stored as a message of its own
        {message('C', 9, 100, "question"), true},
        {message('C', 9, 101, "same id again"), false},
        {message('A', 9, 100, "first answer"), true},      // no answer yet
        {message('A', 9, 100, "same second"), false},
        {message('A', 9, 99, "older"), false},
        {message('A', 9, 102, "newer"), true},
        {message('C', 256, 1, "later id"), true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message.body.toStdString());
        EXPECT_EQ(store.addMessage(s.message), s.kept);
    }
    const auto* thread = store.find(9);
    ASSERT_TRUE(thread);
    ASSERT_EQ(thread->answers.size(), 2u);
    EXPECT_EQ(thread->answers[0].body, "first answer");
    EXPECT_EQ(thread->answers[1].body, "newer");
    // The listing holds ids 5, 9 and 256, so the orphan answer's id counts as a thread.
    std::vector<uint32_t> order;
    for (const auto& [id, t] : store.threads())
        order.push_back(id);
    EXPECT_EQ(order, (std::vector<uint32_t>{5, 9, 256}));
}

TEST(ChatTables, GroupsListInByteOrderAndStayWithinTheirCaps)
{
    GroupTable groups;
    // findSub with true finds or makes the group; with false it only looks the group up, so
    // @Unknown is not added. Names are listed in byte order, so @Desk comes before @TestRobot.
    ASSERT_TRUE(groups.findSub("@TestRobot", true));
    ASSERT_TRUE(groups.findSub("@Desk", true));
    EXPECT_FALSE(groups.findSub("@Unknown", false));
    std::vector<QByteArray> names;
    for (const auto& [name, members] : groups.groups())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<QByteArray>{"@Desk", "@TestRobot"}));

    // Going 10 past each cap shows that extra groups, members and users are refused rather than
    // added. The two groups made above count toward kMaxGroups.
    for (size_t i = 0; i < kMaxGroups + 10; ++i)
        groups.findSub("@g" + QByteArray::number(qulonglong(i)), true);
    EXPECT_EQ(groups.groups().size(), kMaxGroups);
    for (size_t i = 0; i < kMaxMembersPerGroup + 10; ++i)
        groups.addMember("@Desk", "user" + QByteArray::number(qulonglong(i)));
    EXPECT_EQ(groups.find("@Desk")->size(), kMaxMembersPerGroup);

    UserStatusTable statuses;
    for (size_t i = 0; i < kMaxUsers + 10; ++i)
        statuses.set("u" + QByteArray::number(qulonglong(i)), 'o');
    EXPECT_EQ(statuses.size(), kMaxUsers);
}
