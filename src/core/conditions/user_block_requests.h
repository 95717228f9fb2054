#pragma once
// The two requests that change what the server keeps for the user: a
// condition slot to search with (command 254, "slot;text;") and the decision
// alarms (binary command 1, the upload text compressed with its CRC).
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace qdx {

// Nothing unless the text is a complete, well-formed condition below the
// request's length limit; the slot is 0-9.
std::optional<QByteArray> conditionSearchRequest(int slot, QByteArrayView condition);

// What the server reads back from a 254 payload; nothing when the slot or
// the condition is not well-formed.
struct ConditionSearchAsk {
    int slot = 0;
    QByteArray condition;
};
std::optional<ConditionSearchAsk> parseConditionSearchAsk(QByteArrayView payload);

// Nothing when the text does not fit the request buffer.
std::optional<QByteArray> alarmUploadRequest(QByteArrayView uploadText);

} // namespace qdx
