#pragma once
// Rolling messages (reply type 104): "0;text" sets the first rolling text
// (file RollWeightMessage), "1;text" the second (file RollMessage). The text
// is the rest of the payload and may carry colour tags.
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace qdx {

enum class RollingSlot { Weight = 0, Other = 1 };

struct RollingMessage {
    RollingSlot slot = RollingSlot::Weight;
    QByteArray text;
};

// Nothing for any other leading number or a payload without ';': such a
// payload is neither shown nor saved.
std::optional<RollingMessage> parseRollingMessage(QByteArrayView payload);

} // namespace qdx
