#pragma once
// Chat message texts (payload of event type 77):
//   kind ('C' question or message, 'A' answer, 'B' broadcast)
//   8 hex digits identifier, ' ', 8 hex digits time (seconds since 1970 UTC), ' ',
//   sender (user, optionally "@group"), optionally ' ' ["to "] target, CR LF,
//   body up to the NUL.
// A parsed message owns copies of its parts, so it can be kept and handed on
// after the buffer it came from is gone.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace qdx::chat {

struct ChatMessage {
    char kind = 'C';
    uint32_t id = 0;
    uint32_t time = 0;
    bool toGroup = false;       // the target starts with '&' or '@'
    QByteArray sender;          // as sent, group part included
    QByteArray senderUser;      // the sender up to its first '@'
    QByteArray target;          // empty: none
    QByteArray body;
};

// Nothing for texts of 24 bytes or fewer, without a final NUL, without CR LF,
// with another kind, or with a malformed identifier or time.
std::optional<ChatMessage> parseChatMessage(QByteArrayView payload);

// The message text with its NUL. A target with a group part is sent without
// it ("anna@Desk" -> "anna"); a group name starting with '@' is sent whole.
QByteArray formatChatMessage(char kind, uint32_t id, uint32_t time, QByteArrayView sender,
                             QByteArrayView target, QByteArrayView body);

// The body without one trailing CR LF.
QByteArray bodyWithoutLineEnd(const QByteArray& body);

} // namespace qdx::chat
