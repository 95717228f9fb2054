/*
 * Holds the editor's own copy of the ten groups, filled by load and changed by add, remove, move
 * and rename without touching the WatchLists it came from. add does no duplicate check of its own,
 * so a caller that wants one asks checkAdd first. checkAdd reports a full group before it looks
 * for a duplicate. changedGroups compares the copy with a WatchLists group by group and gives the
 * indices whose name or slot codes differ.
 */
#include "core/market/watch_list_editor.h"

#include "core/config/region.h"
#include "core/market/watch_group_request.h"
#include "core/text/code_page.h"

#include <algorithm>
#include <utility>

namespace qdx {

namespace {

// Two empty slots match whatever else they hold, and an empty slot never matches a filled one.
// Filled slots match on code alone, so a refreshed record with other fields still counts as
// unchanged.
bool sameSlot(const STOCK_NAME& a, const STOCK_NAME& b)
{
    if (a.isEmptySlot() || b.isEmptySlot())
        return a.isEmptySlot() == b.isEmptySlot();
    return a.code == b.code;
}

} // namespace

void WatchListEditor::load(const WatchLists& lists)
{
    for (int i = 0; i < kWatchGroups; ++i)
        groups_[std::size_t(i)] = lists.group(i);
}

bool WatchListEditor::validSlot(int groupIndex, int slot)
{
    return groupIndex >= 0 && groupIndex < kWatchGroups && slot >= 0 && slot < kWatchSlots;
}

WatchListEditor::AddVerdict WatchListEditor::checkAdd(int groupIndex, const STOCK_NAME& record) const
{
    if (record.isEmptySlot() || !validSlot(groupIndex, 0))
        return {AddCheck::Ignored, -1};
    const WatchGroup& target = groups_[std::size_t(groupIndex)];
    if (std::none_of(target.slots.begin(), target.slots.end(), [](const STOCK_NAME& s) { return s.isEmptySlot(); }))
        return {AddCheck::Full, -1};
    // The scan covers every group including the target and returns the first group holding the
    // code.
    for (int g = 0; g < kWatchGroups; ++g)
        for (const STOCK_NAME& slot : groups_[std::size_t(g)].slots)
            if (!slot.isEmptySlot() && slot.code == record.code)
                return {AddCheck::Duplicate, g};
    return {AddCheck::Ok, -1};
}

int WatchListEditor::add(int groupIndex, const STOCK_NAME& record)
{
    if (record.isEmptySlot() || !validSlot(groupIndex, 0))
        return -1;
    auto& slots = groups_[std::size_t(groupIndex)].slots;
    for (int i = 0; i < kWatchSlots; ++i) {
        if (slots[std::size_t(i)].isEmptySlot()) {
            slots[std::size_t(i)] = record;
            return i;
        }
    }
    return -1;
}

bool WatchListEditor::remove(int groupIndex, int slot)
{
    if (!validSlot(groupIndex, slot))
        return false;
    STOCK_NAME& record = groups_[std::size_t(groupIndex)].slots[std::size_t(slot)];
    if (record.isEmptySlot())
        return false;
    record = STOCK_NAME{};
    return true;
}

int WatchListEditor::move(int groupIndex, int slot, int step)
{
    // Example: slot 0 with step -1 gives target -1, which fails validSlot, so the stock stays put
    // and 0 comes back.
    const int target = slot + step;
    if (!validSlot(groupIndex, slot) || !validSlot(groupIndex, target))
        return slot;
    auto& slots = groups_[std::size_t(groupIndex)].slots;
    std::swap(slots[std::size_t(slot)], slots[std::size_t(target)]);
    return target;
}

WatchListEditor::RenameResult WatchListEditor::rename(int groupIndex, const QString& name, Region region)
{
    if (!validSlot(groupIndex, 0))
        return RenameResult::Refused;
    // The name is cut to 23 bytes before the separator check, so the 255-byte limit in
    // isSendableGroupName never refuses it; only ';', ',' and control bytes do.
    const QByteArray encoded = truncateOnCharBoundary(encodeCodePage(name, codePageFor(region)), kMaxNameBytes);
    if (!isSendableGroupName(encoded))
        return RenameResult::Refused;
    groups_[std::size_t(groupIndex)].name = encoded;
    return RenameResult::Renamed;
}

QList<int> WatchListEditor::changedGroups(const WatchLists& lists) const
{
    QList<int> changed;
    for (int g = 0; g < kWatchGroups; ++g) {
        const WatchGroup& edited = groups_[std::size_t(g)];
        const WatchGroup& original = lists.group(g);
        bool differs = edited.name != original.name;
        // The slot loop stops at the first difference, and a name difference skips it entirely.
        for (int s = 0; !differs && s < kWatchSlots; ++s)
            differs = !sameSlot(edited.slots[std::size_t(s)], original.slots[std::size_t(s)]);
        if (differs)
            changed << g;
    }
    return changed;
}

} // namespace qdx
