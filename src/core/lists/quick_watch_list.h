#pragma once
// The quick watch-list choice: a stock offered from a list window is placed
// into one slot of one of the ten watch-list groups. The groups are copied
// when the choice starts; the group the user worked in last is kept between
// uses.
#include "core/config/region.h"
#include "core/market/watch_lists.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace qdx {

class StockTable;

class QuickWatchList {
public:
    // Copies the ten groups' names and slots.
    void load(const WatchLists& lists);

    // The first group (0-9) one of whose slots holds code, or -1.
    int groupHolding(QByteArrayView code) const;

    int currentGroup() const { return currentGroup_; }
    // Ignored outside 0-9.
    void setCurrentGroup(int group);

    const WatchGroup& group(int index) const { return groups_.at(static_cast<std::size_t>(index)); }
    QString groupName(int index, Region region) const;

    // The 20 slot texts of the current group: kind label, code (without its
    // market letter in the China region) and name, or "---n---" with the
    // slot's 1-based number for an empty slot.
    QStringList slotTexts(Region region) const;

    // The current group's slots with stock in slot (0-19); nothing for a
    // slot outside the group. The receiver packs the filled slots.
    std::optional<std::array<STOCK_NAME, kWatchSlots>> placed(int slot, const STOCK_NAME& stock) const;

private:
    std::array<WatchGroup, kWatchGroups> groups_;
    int currentGroup_ = 0;
};

} // namespace qdx
