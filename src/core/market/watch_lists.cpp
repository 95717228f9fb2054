/*
 * Keeps the ten groups of twenty STOCK_NAME slots and the ways to fill them: setGroup from a name
 * and codes, replaceSlots from records, and setGroupName for the name alone. refresh then replaces
 * each filled slot whose code the StockTable finds with the table's record. Slots the table does
 * not find keep what they held.
 */
#include "core/market/watch_lists.h"

#include "core/market/stock_table.h"
#include "core/text/code_page.h"

namespace qdx {

WatchLists::WatchLists()
{
    clear();
}

void WatchLists::clear()
{
    for (WatchGroup& group : groups_) {
        group.name.clear();
        group.slots.fill(STOCK_NAME::emptySlot());
    }
}

bool WatchLists::setGroup(int index, QByteArrayView name, std::span<const QByteArray> codes)
{
    if (index < 0 || index >= kWatchGroups)
        return false;
    WatchGroup& group = groups_[std::size_t(index)];
    group.name = truncateOnCharBoundary(name, kMaxWatchGroupNameBytes);
    group.slots.fill(STOCK_NAME::emptySlot());
    for (std::size_t i = 0; i < codes.size() && i < std::size_t(kWatchSlots); ++i) {
        STOCK_NAME slot;
        // A code that setCode refuses leaves slot i empty rather than shifting later codes up, so
        // codes keep their positions.
        if (!codes[i].isEmpty() && slot.setCode(codes[i]))
            group.slots[i] = slot;
    }
    return true;
}

bool WatchLists::replaceSlots(int index, std::span<const STOCK_NAME> slots)
{
    if (index < 0 || index >= kWatchGroups)
        return false;
    WatchGroup& group = groups_[std::size_t(index)];
    group.slots.fill(STOCK_NAME::emptySlot());
    std::size_t next = 0;
    // Empty slots are skipped and the rest are packed from slot 0: A, empty, B becomes A, B, then
    // empties.
    for (const STOCK_NAME& slot : slots) {
        if (next == group.slots.size())
            break;
        if (!slot.isEmptySlot())
            group.slots[next++] = slot;
    }
    return true;
}

bool WatchLists::setGroupName(int index, QByteArrayView name)
{
    if (index < 0 || index >= kWatchGroups)
        return false;
    groups_[std::size_t(index)].name = truncateOnCharBoundary(name, kMaxWatchGroupNameBytes);
    return true;
}

int WatchLists::refresh(const StockTable& table)
{
    int linked = 0;
    for (WatchGroup& group : groups_) {
        for (STOCK_NAME& slot : group.slots) {
            if (slot.isEmptySlot())
                continue;
            // linked counts slots overwritten, so one stock in two groups counts twice.
            if (const STOCK_NAME* record = table.FindStockByCode(slot.codeBytes())) {
                slot = *record;
                ++linked;
            }
        }
    }
    return linked;
}

} // namespace qdx
