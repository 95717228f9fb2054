/*
 * Reads the integer before the first ';' and maps 0 to the Weight slot and 1 to Other. Everything
 * after that ';' becomes the text, including any further ';'.
 */
#include "core/files/rolling_messages.h"

#include "core/text/list_text.h"

namespace qdx {

std::optional<RollingMessage> parseRollingMessage(QByteArrayView payload)
{
    const qsizetype separator = payload.indexOf(';');
    if (separator < 0)
        return std::nullopt;
    const auto number = parseListInt(payload.first(separator));
    if (!number || (*number != 0 && *number != 1))
        return std::nullopt;
    return RollingMessage{*number == 0 ? RollingSlot::Weight : RollingSlot::Other,
                          payload.sliced(separator + 1).toByteArray()};
}

} // namespace qdx
