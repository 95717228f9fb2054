/*
 * Keeps a copy of the watch-list groups for the quick placement choice, so the stored lists are
 * never changed from here. load fills the copy; groupHolding, slotTexts and placed then read it.
 * placed returns a changed array for the caller to store. currentGroup_ is not touched by load, so
 * the group chosen last survives a reload.
 */
#include "core/lists/quick_watch_list.h"

#include "core/market/stock_kind.h"
#include "core/text/code_page.h"

namespace qdx {

void QuickWatchList::load(const WatchLists& lists)
{
    for (int g = 0; g < kWatchGroups; ++g)
        groups_[static_cast<std::size_t>(g)] = lists.group(g);
}

// Groups are searched in order and slots within each, so a code held in several groups reports the
// lowest group number. Empty slots never match, and an empty code returns -1 at once.
int QuickWatchList::groupHolding(QByteArrayView code) const
{
    if (code.isEmpty())
        return -1;
    for (int g = 0; g < kWatchGroups; ++g) {
        for (const STOCK_NAME& slot : groups_[static_cast<std::size_t>(g)].slots) {
            if (!slot.isEmptySlot() && slot.codeBytes() == code)
                return g;
        }
    }
    return -1;
}

// An out-of-range value keeps the previous group.
void QuickWatchList::setCurrentGroup(int group)
{
    if (group >= 0 && group < kWatchGroups)
        currentGroup_ = group;
}

QString QuickWatchList::groupName(int index, Region region) const
{
    // group() uses std::array::at, so an index outside the groups throws std::out_of_range.
    return decodeCodePage(group(index).name, codePageFor(region));
}

QStringList QuickWatchList::slotTexts(Region region) const
{
    QStringList texts;
    const WatchGroup& g = group(currentGroup_);
    for (int s = 0; s < kWatchSlots; ++s) {
        const STOCK_NAME& slot = g.slots[static_cast<std::size_t>(s)];
        if (slot.isEmptySlot()) {
            // The number is right-aligned in two columns: slot 0 gives "--- 1---" and slot 11
            // gives "---12---".
            texts << QStringLiteral("---%1---").arg(s + 1, 2);
            continue;
        }
        QByteArrayView code = slot.codeBytes();
        // Only for kinds with a prefix is the first byte dropped. The emptiness check keeps
        // sliced(1) off an empty view.
        if (region == Region::China && kindHasPrefix(slot.kind) && !code.isEmpty())
            code = code.sliced(1);
        // leftJustified pads the code to eight columns so the names line up. Longer codes are not
        // truncated.
        texts << QStringLiteral("%1 %2%3")
                     .arg(KindLetter(slot.kind), QString::fromLatin1(code).leftJustified(8),
                          slot.displayName(region).trimmed());
    }
    return texts;
}

std::optional<std::array<STOCK_NAME, kWatchSlots>> QuickWatchList::placed(int slot, const STOCK_NAME& stock) const
{
    if (slot < 0 || slot >= kWatchSlots)
        return std::nullopt;
    // A copy of the current group's slots, so groups_ itself stays as loaded.
    std::array<STOCK_NAME, kWatchSlots> slots = group(currentGroup_).slots;
    slots[static_cast<std::size_t>(slot)] = stock;
    return slots;
}

} // namespace qdx
