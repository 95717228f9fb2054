#pragma once
// The user's watch lists: ten named groups of twenty stock slots. Each slot
// holds a copy of a stock record once the stock table knows its code, the
// bare code before that, or the empty slot "------".
#include "core/market/stock_name.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <span>

namespace qdx {

class StockTable;

inline constexpr int kWatchGroups = 10;
inline constexpr int kWatchSlots = 20;
inline constexpr qsizetype kMaxWatchGroupNameBytes = 255;

struct WatchGroup {
    QByteArray name;   // raw bytes in the region's code page
    std::array<STOCK_NAME, kWatchSlots> slots;
};

class WatchLists {
public:
    WatchLists();

    // Every group unnamed, every slot empty.
    void clear();
    const WatchGroup& group(int index) const { return groups_.at(std::size_t(index)); }

    // Replaces one group (index 0-9) with a name and its codes in order; codes
    // past the twentieth are ignored, an empty code or one longer than 15 bytes
    // leaves its slot empty, the name is cut to 255 bytes on a character
    // boundary. False for an index outside the groups.
    bool setGroup(int index, QByteArrayView name, std::span<const QByteArray> codes);
    // Empties the group, then copies the non-empty given slots back in their
    // order without gaps.
    bool replaceSlots(int index, std::span<const STOCK_NAME> slots);
    // Renames one group, cutting the name as setGroup does.
    bool setGroupName(int index, QByteArrayView name);

    // Overwrites every slot whose code the table finds with a copy of the
    // table's record; empty slots stay empty. Returns the slots linked.
    int refresh(const StockTable& table);

private:
    std::array<WatchGroup, kWatchGroups> groups_;
};

} // namespace qdx
