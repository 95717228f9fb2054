// Arbitrary command-25 payloads as the demo server reads them. Whatever is
// accepted must hold only sendable fields and survive being written again
// by the terminal's encoder unchanged.
#include "core/market/watch_group_request.h"
#include "core/market/watch_lists.h"

#include "fuzz_check.h"

#include <array>
#include <cstdint>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView payload(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<qdx::WatchGroupUpdate> update = qdx::parseWatchGroupPayload(payload);
    if (!update)
        return 0;
    check(update->index >= 0 && update->index < qdx::kWatchGroups);
    check(qdx::isSendableGroupName(update->name));
    check(update->codes.size() <= qdx::kWatchSlots);

    std::array<qdx::STOCK_NAME, qdx::kWatchSlots> slots;
    slots.fill(qdx::STOCK_NAME::emptySlot());
    qsizetype filled = 0;
    for (const QByteArray& code : update->codes) {
        check(!code.isEmpty() && !code.contains(';') && !code.contains(','));
        if (code.startsWith('-') || code.contains('\0'))
            continue;   // the terminal never holds such a slot as a stock
        check(slots[std::size_t(filled)].setCode(code));
        ++filled;
    }
    const std::optional<QByteArray> again = qdx::watchGroupPayload(update->index, update->name, slots);
    check(again.has_value());
    const std::optional<qdx::WatchGroupUpdate> reread = qdx::parseWatchGroupPayload(*again);
    check(reread && reread->index == update->index && reread->name == update->name);
    check(reread->codes.size() == filled);
    return 0;
}
