/*
 * Builds and reads back the condition-search request and builds the alarm upload request; each
 * refuses input that breaks its size or grammar rule instead of producing a request.
 */
#include "core/conditions/user_block_requests.h"

#include "core/conditions/condition_text.h"
#include "core/link/protocol_numbers.h"
#include "core/link/request_frame.h"
#include "core/text/list_text.h"
#include "core/usersetup/alarm_list.h"

namespace qdx {

std::optional<QByteArray> conditionSearchRequest(int slot, QByteArrayView condition)
{
    // Slot 3 with "(B0)" gives the payload "3;(B0);"; a text that passes parseCondition holds no
    // ';', so the fields cannot shift.
    if (slot < 0 || slot >= kConditionSlots || condition.size() > kMaxSentConditionBytes
        || !parseCondition(condition))
        return std::nullopt;
    const QByteArray payload = QByteArray::number(slot) + ';' + condition.toByteArray() + ';';
    return buildTextRequest(toByte(RequestCommand::ConditionSearch), payload);
}

std::optional<ConditionSearchAsk> parseConditionSearchAsk(QByteArrayView payload)
{
    const QList<QByteArrayView> fields = splitListFields(payload, ';');
    // "slot;text;" splits into slot, text and the empty piece after the last ';'.
    if (fields.size() != 3 || !fields[2].isEmpty())
        return std::nullopt;
    const auto slot = parseListInt(fields[0]);
    // Applies the same slot, length and grammar rules as conditionSearchRequest, so any text
    // accepted here would also be accepted for sending.
    if (!slot || *slot < 0 || *slot >= kConditionSlots || fields[1].size() > kMaxSentConditionBytes
        || !parseCondition(fields[1]))
        return std::nullopt;
    return ConditionSearchAsk{*slot, fields[1].toByteArray()};
}

std::optional<QByteArray> alarmUploadRequest(QByteArrayView uploadText)
{
    if (uploadText.size() >= kMaxAlarmUploadBytes)
        return std::nullopt;
    return buildBinaryRequest(toByte(RequestCommand::UserSettings), uploadText);
}

} // namespace qdx
