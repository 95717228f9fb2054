#pragma once
// Command 25: one watch-list group as the terminal sends it after the user
// edited it, "index;name;code,code,...;" ("index;name;;" for a group with no
// stocks). The demo server reads the same text back to store the group.
#include "core/market/stock_name.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>
#include <span>

namespace qdx {

// The payload for one group: the codes of its filled slots in slot order.
// Nothing when the index is not 0-9 or the name holds a field separator
// (';' or ','), a control byte, or more than 255 bytes.
std::optional<QByteArray> watchGroupPayload(int index, QByteArrayView name, std::span<const STOCK_NAME> slots);
// The whole request frame (text form) for the payload above.
std::optional<QByteArray> watchGroupRequest(int index, QByteArrayView name, std::span<const STOCK_NAME> slots);

// True when a group name can travel in command 25 and in the login answer's
// watch-list records without adding fields.
bool isSendableGroupName(QByteArrayView name);

struct WatchGroupUpdate {
    int index = 0;
    QByteArray name;
    QList<QByteArray> codes;   // at most 20, each an acceptable stock code
};

// Reads a command-25 payload. Nothing for a malformed one: a missing field,
// an index outside 0-9, a name that is not sendable, more than 20 codes, or
// a code that is not an acceptable stock code (too long, control bytes, path
// characters): the whole update is refused rather than storing another
// stock. Empty codes (",,") are skipped.
std::optional<WatchGroupUpdate> parseWatchGroupPayload(QByteArrayView payload);

} // namespace qdx
