#pragma once
// The watch-list manager's working copy of the ten groups: stocks are added,
// removed and moved and groups renamed here; nothing reaches the main
// window's lists until the changed groups are taken over.
#include "core/config/app_config.h"
#include "core/market/watch_lists.h"

#include <QList>
#include <QString>
#include <array>

namespace qdx {

class WatchListEditor {
public:
    // A name the user types is kept to 23 bytes of the region's code page,
    // cut on a character boundary.
    static constexpr qsizetype kMaxNameBytes = 23;

    // Copies the ten groups. Names longer than kMaxNameBytes are kept whole
    // until the user renames the group, so an untouched name is never cut.
    void load(const WatchLists& lists);
    const WatchGroup& group(int index) const { return groups_.at(std::size_t(index)); }

    enum class AddCheck {
        Ignored,     // an empty record (empty code or one starting with '-')
        Full,        // the group has no empty slot
        Duplicate,   // the code is already in duplicateGroup; ask first
        Ok,
    };
    struct AddVerdict {
        AddCheck check = AddCheck::Ignored;
        int duplicateGroup = -1;
    };
    AddVerdict checkAdd(int groupIndex, const STOCK_NAME& record) const;
    // Copies the record into the group's first empty slot; the slot, or -1
    // when the record is empty or the group full.
    int add(int groupIndex, const STOCK_NAME& record);
    // Empties a filled slot; false for an empty slot or a bad position.
    bool remove(int groupIndex, int slot);
    // Swaps a slot with its neighbour (step -1 up, +1 down) within the group;
    // the slot the stock is in afterwards (unchanged at either end).
    int move(int groupIndex, int slot, int step);

    enum class RenameResult { Renamed, Refused };
    // Refuses names with ';' or ',' (they would add fields to the request
    // and the login answer) or control characters; others are encoded and
    // cut to kMaxNameBytes.
    RenameResult rename(int groupIndex, const QString& name, Region region);

    // The groups whose name or any slot's code differs from lists; an empty
    // slot equals any other empty slot.
    QList<int> changedGroups(const WatchLists& lists) const;

private:
    static bool validSlot(int groupIndex, int slot);
    std::array<WatchGroup, kWatchGroups> groups_;
};

} // namespace qdx
