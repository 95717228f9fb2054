/*
 * Builds one row per class from the general and the detailed class tables, and counts each class's
 * stocks from the stock table into total. Up to kRankingSlots source slots are tracked: takeSlot
 * claims one, countSlot fills its counts and integer percentages of total, and freeSlot clears it.
 * ranked copies a level's rows and orders them by the sum of percentages over the slots in use.
 * setClasses replaces the rows, which resets every slot's counts and percents while inUse_ stays
 * as it is.
 */
#include "core/lists/class_ranking.h"

#include "core/market/stock_table.h"
#include "core/text/code_page.h"

#include <algorithm>

namespace qdx {

namespace {

std::vector<ClassRankRow> rowsFor(const QList<IndustryClass>& classes, Region region)
{
    std::vector<ClassRankRow> rows;
    rows.reserve(static_cast<std::size_t>(classes.size()));
    for (qsizetype i = 0; i < classes.size(); ++i) {
        ClassRankRow row;
        // classIndex keeps the table position, so a row can still be traced after ranked reorders
        // the rows.
        row.classIndex = static_cast<int>(i);
        // Code and name are bytes in the region's code page and are trimmed of padding blanks.
        row.code = decodeCodePage(classes[i].code, codePageFor(region)).trimmed();
        row.name = decodeCodePage(classes[i].name, codePageFor(region)).trimmed();
        rows.push_back(std::move(row));
    }
    return rows;
}

// The 1-based class a record counts into at a level, 0 for none.
int classOf(const STOCK_NAME& stock, ClassLevel level)
{
    return level == ClassLevel::General ? stock.classGroupNo : stock.classNo;
}

bool validSlot(int slot) { return slot >= 0 && slot < kRankingSlots; }

} // namespace

int ClassRankRow::percentSum(std::span<const int> slots) const
{
    int sum = 0;
    // Slots are not checked here; ranked passes slotsInUse, which are all in range.
    for (const int slot : slots)
        sum += percents[static_cast<std::size_t>(slot)];
    return sum;
}

QString ClassRankRow::countText(int slot) const
{
    // A class without stocks gives empty text rather than "0/0".
    if (total <= 0 || !validSlot(slot))
        return {};
    return QStringLiteral("%1/%2").arg(counts[static_cast<std::size_t>(slot)]).arg(total);
}

void ClassRanking::setClasses(const ClassLists& lists, const StockTable& table, Region region)
{
    general_ = rowsFor(lists.general, region);
    detailed_ = rowsFor(lists.detailed, region);
    for (const STOCK_NAME& stock : table.records()) {
        for (const ClassLevel level : {ClassLevel::General, ClassLevel::Detailed}) {
            std::vector<ClassRankRow>& rows = rowsOf(level);
            const int number = classOf(stock, level);
            // Class numbers are 1-based, so row n-1 holds class n; 0, negative numbers and numbers
            // past the row count are not counted.
            if (number >= 1 && number <= static_cast<int>(rows.size()))
                ++rows[static_cast<std::size_t>(number - 1)].total;
        }
    }
}

int ClassRanking::takeSlot()
{
    for (int slot = 0; slot < kRankingSlots; ++slot) {
        if (!inUse_[static_cast<std::size_t>(slot)]) {
            inUse_[static_cast<std::size_t>(slot)] = true;
            return slot;
        }
    }
    return -1;
}

void ClassRanking::freeSlot(int slot)
{
    if (!validSlot(slot))
        return;
    inUse_[static_cast<std::size_t>(slot)] = false;
    // Clearing both levels keeps stale counts from showing up when the slot is taken again.
    for (std::vector<ClassRankRow>* rows : {&general_, &detailed_}) {
        for (ClassRankRow& row : *rows) {
            row.counts[static_cast<std::size_t>(slot)] = 0;
            row.percents[static_cast<std::size_t>(slot)] = 0;
        }
    }
}

bool ClassRanking::slotInUse(int slot) const { return validSlot(slot) && inUse_[static_cast<std::size_t>(slot)]; }

std::vector<int> ClassRanking::slotsInUse() const
{
    std::vector<int> slots;
    for (int slot = 0; slot < kRankingSlots; ++slot) {
        if (inUse_[static_cast<std::size_t>(slot)])
            slots.push_back(slot);
    }
    return slots;
}

void ClassRanking::countSlot(int slot, std::span<const STOCK_NAME> stocks)
{
    if (!slotInUse(slot))
        return;
    const auto s = static_cast<std::size_t>(slot);
    for (const ClassLevel level : {ClassLevel::General, ClassLevel::Detailed}) {
        std::vector<ClassRankRow>& rows = rowsOf(level);
        // Counts are reset first, so counting a slot again replaces its old figures instead of
        // adding to them.
        for (ClassRankRow& row : rows)
            row.counts[s] = 0;
        for (const STOCK_NAME& stock : stocks) {
            const int number = classOf(stock, level);
            if (number >= 1 && number <= static_cast<int>(rows.size()))
                ++rows[static_cast<std::size_t>(number - 1)].counts[s];
        }
        for (ClassRankRow& row : rows)
            row.percents[s] = row.total > 0 ? row.counts[s] * 100 / row.total : 0;
    }
}

std::vector<ClassRankRow> ClassRanking::ranked(ClassLevel level) const
{
    // A copy is sorted, so the stored rows stay in class order, with row n-1 still holding class
    // n.
    std::vector<ClassRankRow> rows = level == ClassLevel::General ? general_ : detailed_;
    const std::vector<int> slots = slotsInUse();
    if (!slots.empty()) {
        // stable_sort keeps class order among equal sums; sums of 40, 70 and 40 give 70 first,
        // then the two 40s in table order.
        std::stable_sort(rows.begin(), rows.end(), [&slots](const ClassRankRow& a, const ClassRankRow& b) {
            return a.percentSum(slots) > b.percentSum(slots);
        });
    }
    return rows;
}

int ClassRanking::classCount(ClassLevel level) const
{
    return static_cast<int>(level == ClassLevel::General ? general_.size() : detailed_.size());
}

} // namespace qdx
