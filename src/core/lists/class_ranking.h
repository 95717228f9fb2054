#pragma once
// The industry class ranking: for the general classes (a record's
// classGroupNo) and the detailed classes (its classNo), how many of each
// class's stocks are in a source list (the reference buy or sell list), as a
// count and a whole percentage of the class's stocks. Up to five sources are
// ranked together by the sum of their percentages.
#include "core/config/region.h"
#include "core/link/server_config.h"
#include "core/market/stock_name.h"

#include <QString>
#include <array>
#include <span>
#include <vector>

namespace qdx {

class StockTable;

enum class ClassLevel { General, Detailed };
inline constexpr int kRankingSlots = 5;

struct ClassRankRow {
    int classIndex = 0;   // 0-based position in its class table
    QString code;
    QString name;
    int total = 0;        // the class's stocks in the stock table
    std::array<int, kRankingSlots> counts{};
    std::array<int, kRankingSlots> percents{};   // counts * 100 / total, 0 without stocks

    int percentSum(std::span<const int> slots) const;
    // "count/total" of a slot; empty for a class without stocks.
    QString countText(int slot) const;
};

class ClassRanking {
public:
    // Takes the class tables and counts each class's stocks in the table.
    // Every source's counts are cleared; the caller counts the sources that
    // are still chosen again (the lists may have changed since).
    void setClasses(const ClassLists& lists, const StockTable& table, Region region);

    // The lowest free slot, now in use; -1 when all five are.
    int takeSlot();
    void freeSlot(int slot);
    bool slotInUse(int slot) const;
    // Slots in use, lowest first.
    std::vector<int> slotsInUse() const;

    // Counts a source's stocks into a slot in use.
    void countSlot(int slot, std::span<const STOCK_NAME> stocks);

    // The classes ranked: with no slot in use in class order, otherwise by
    // the sum of the slots' percentages, largest first, equal sums in class
    // order so the ranking does not jump between shows.
    std::vector<ClassRankRow> ranked(ClassLevel level) const;
    int classCount(ClassLevel level) const;

private:
    std::vector<ClassRankRow>& rowsOf(ClassLevel level) { return level == ClassLevel::General ? general_ : detailed_; }

    std::vector<ClassRankRow> general_;
    std::vector<ClassRankRow> detailed_;
    std::array<bool, kRankingSlots> inUse_{};
};

} // namespace qdx
