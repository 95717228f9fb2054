// Arbitrary chat message texts. A text that parses has a known kind, a
// sender and target drawn from its header line and a body no longer than the
// text; formatting it again and parsing that gives the same fields.
#include "core/chat/chat_message.h"

#include "fuzz_check.h"

#include <cstdint>

using qdx::fuzz::check;
using namespace qdx::chat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto message = parseChatMessage(text);
    if (!message)
        return 0;
    check(message->kind == 'C' || message->kind == 'A' || message->kind == 'B');
    check(message->sender.size() + message->target.size() + message->body.size() < text.size());
    check(!message->sender.contains(' '));
    check(message->toGroup == (!message->target.isEmpty() && (message->target[0] == '@' || message->target[0] == '&')));
    if (message->target.contains('\r') || message->body.contains('\0'))
        return 0;
    const auto again = parseChatMessage(
        formatChatMessage(message->kind, message->id, message->time, message->sender, {}, message->body));
    check(again && again->id == message->id && again->time == message->time && again->body == message->body);
    return 0;
}
