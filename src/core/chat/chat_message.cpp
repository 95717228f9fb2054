/*
 * Reads and writes the type-77 message text. parseChatMessage checks the fixed header positions
 * and then copies the sender, target and body out of the view. formatChatMessage writes the same
 * layout back, with the hex fields in uppercase and a closing NUL.
 */
#include "core/chat/chat_message.h"

namespace qdx::chat {

namespace {

// The kind, both hex fields with their spaces, CR LF and the NUL already take 22 bytes, so this
// demands at least 3 more.
constexpr qsizetype kMinimumText = 25;   // with the NUL

// Accepts hex digits in either case only; an empty view gives 0.
std::optional<uint32_t> hexField(QByteArrayView text)
{
    uint32_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | uint32_t(digit);
    }
    return value;
}

QByteArray hex8(uint32_t value)
{
    // number() gives lowercase digits without padding: 0x1F becomes "1f", then "1F", then
    // "0000001F".
    return QByteArray::number(value, 16).toUpper().rightJustified(8, '0');
}

} // namespace

std::optional<ChatMessage> parseChatMessage(QByteArrayView payload)
{
    if (payload.size() < kMinimumText || payload.back() != '\0')
        return std::nullopt;
    const QByteArrayView text = payload.chopped(1);
    const qsizetype lineEnd = text.indexOf(QByteArrayView("\r\n"));
    if (lineEnd < 0)
        return std::nullopt;
    ChatMessage message;
    message.kind = text[0];
    if (message.kind != 'C' && message.kind != 'A' && message.kind != 'B')
        return std::nullopt;
    // Indexes 1..8 and 10..17 are the hex fields and 9 and 18 their separators, so CR LF may come
    // no earlier than index 19. An empty sender still passes.
    if (lineEnd < 19 || text[9] != ' ' || text[18] != ' ')
        return std::nullopt;
    const auto id = hexField(text.sliced(1, 8));
    const auto time = hexField(text.sliced(10, 8));
    if (!id || !time)
        return std::nullopt;
    message.id = *id;
    message.time = *time;

    const QByteArrayView header = text.sliced(19, lineEnd - 19);
    const qsizetype space = header.indexOf(' ');
    const QByteArrayView sender = space < 0 ? header : header.first(space);
    message.sender = sender.toByteArray();
    const qsizetype at = sender.indexOf('@');
    message.senderUser = (at < 0 ? sender : sender.first(at)).toByteArray();
    if (space >= 0) {
        QByteArrayView rest = header.sliced(space + 1);
        // "to " is optional and matched in any case. "anna to &team" and "anna   &team" both give
        // the target "&team", the second after the spaces are skipped.
        if (rest.size() >= 3 && QByteArrayView(rest.first(3)).compare("to ", Qt::CaseInsensitive) == 0)
            rest = rest.sliced(3);
        while (!rest.isEmpty() && rest.front() == ' ')
            rest = rest.sliced(1);
        message.target = rest.toByteArray();
    }
    message.toGroup = !message.target.isEmpty() && (message.target[0] == '&' || message.target[0] == '@');
    message.body = text.sliced(lineEnd + 2).toByteArray();
    // A body stops at an embedded NUL, as a text does.
    const qsizetype nul = message.body.indexOf('\0');
    if (nul >= 0)
        message.body.truncate(nul);
    return message;
}

QByteArray formatChatMessage(char kind, uint32_t id, uint32_t time, QByteArrayView sender,
                             QByteArrayView target, QByteArrayView body)
{
    QByteArray text;
    text.reserve(32 + sender.size() + target.size() + body.size());
    text += kind;
    text += hex8(id) + ' ' + hex8(time) + ' ';
    text += sender;
    if (!target.isEmpty()) {
        QByteArrayView cut = target;
        // The search skips the first byte, so a group name's leading '@' is never the cut. For
        // "anna@Desk" the '@' is found at 3 in "nna@Desk", and first(4) gives "anna".
        const qsizetype at = target.sliced(1).indexOf('@');
        if (at >= 0)
            cut = target.first(at + 1);
        text += " to ";
        text += cut;
    }
    text += "\r\n";
    text += body;
    text += '\0';
    return text;
}

QByteArray bodyWithoutLineEnd(const QByteArray& body)
{
    // Only one CR LF goes: "hi\r\n\r\n" keeps one.
    return body.endsWith("\r\n") ? body.chopped(2) : body;
}

} // namespace qdx::chat
