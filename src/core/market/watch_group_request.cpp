/*
 * Builds and reads the command-25 text for one watch-list group, "index;name;codes;".
 * watchGroupPayload checks the index and name, then joins the codes of the filled slots with ','.
 * watchGroupRequest wraps that payload in a text request frame. parseWatchGroupPayload walks the
 * same three ';'-ended fields back and refuses the whole update on any bad field. Both directions
 * use isSendableGroupName, so a name accepted on the way out is also accepted on the way in.
 */
#include "core/market/watch_group_request.h"

#include "core/link/protocol_numbers.h"
#include "core/link/request_frame.h"
#include "core/market/stock_record_fields.h"
#include "core/market/watch_lists.h"

namespace qdx {

bool isSendableGroupName(QByteArrayView name)
{
    if (name.size() > kMaxWatchGroupNameBytes)
        return false;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        // Control bytes include the request frame markers 0x06 and 0x07.
        if (c == ';' || c == ',' || b < 0x20 || b == 0x7F)
            return false;
    }
    return true;
}

std::optional<QByteArray> watchGroupPayload(int index, QByteArrayView name, std::span<const STOCK_NAME> slots)
{
    // Example: index 3, name "Tech" and slots A, empty, B give "3;Tech;A,B;"; with no filled slot
    // the result is "3;Tech;;".
    if (index < 0 || index >= kWatchGroups || !isSendableGroupName(name))
        return std::nullopt;
    QByteArray payload = QByteArray::number(index) + ';' + name.toByteArray() + ';';
    QByteArray codes;
    for (const STOCK_NAME& slot : slots) {
        if (slot.isEmptySlot())
            continue;
        // A comma goes before every code but the first, so skipped empty slots leave no ",," gaps.
        if (!codes.isEmpty())
            codes += ',';
        codes += slot.codeBytes();
    }
    return payload + codes + ';';
}

std::optional<QByteArray> watchGroupRequest(int index, QByteArrayView name, std::span<const STOCK_NAME> slots)
{
    const std::optional<QByteArray> payload = watchGroupPayload(index, name, slots);
    if (!payload)
        return std::nullopt;
    return buildTextRequest(static_cast<uint8_t>(RequestCommand::WatchListGroup), *payload);
}

std::optional<WatchGroupUpdate> parseWatchGroupPayload(QByteArrayView payload)
{
    const qsizetype indexEnd = payload.indexOf(';');
    // The index field must be one or two bytes long; an empty field or one of three bytes or more
    // is refused before it is parsed.
    if (indexEnd <= 0 || indexEnd > 2)
        return std::nullopt;
    const qsizetype nameEnd = payload.indexOf(';', indexEnd + 1);
    if (nameEnd < 0)
        return std::nullopt;
    // Bytes after the third ';' are not read.
    const qsizetype codesEnd = payload.indexOf(';', nameEnd + 1);
    if (codesEnd < 0)
        return std::nullopt;

    WatchGroupUpdate update;
    bool ok = false;
    update.index = payload.first(indexEnd).toInt(&ok);
    if (!ok || update.index < 0 || update.index >= kWatchGroups)
        return std::nullopt;
    const QByteArrayView name = payload.sliced(indexEnd + 1, nameEnd - indexEnd - 1);
    if (!isSendableGroupName(name))
        return std::nullopt;
    update.name = name.toByteArray();
    const QByteArrayView codes = payload.sliced(nameEnd + 1, codesEnd - nameEnd - 1);
    // Empty fields (",,") are tolerated, so a few more fields than slots may come.
    constexpr qsizetype kMaxCodeFields = 4 * kWatchSlots;
    const auto fields = splitFields(codes, kMaxCodeFields + 1);
    if (fields.size() > kMaxCodeFields)
        return std::nullopt;
    for (const QByteArrayView code : fields) {
        if (code.isEmpty())
            continue;
        // Codes later name cache files: only what a stock code may hold passes.
        if (!isAcceptableCode(code) || update.codes.size() == kWatchSlots)
            return std::nullopt;
        update.codes.append(code.toByteArray());
    }
    return update;
}

} // namespace qdx
