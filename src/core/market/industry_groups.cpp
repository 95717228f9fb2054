/*
 * Derives each stock record's industry group from its industry class by matching class codes
 * against group codes, then writes the result into the table. classGroupOf answers for one class
 * number. applyIndustryGroups runs every record through it and counts the records that end up with
 * a group.
 */
#include "core/market/industry_groups.h"

#include "core/market/stock_table.h"

#include <algorithm>

namespace qdx {

uint8_t classGroupOf(int classNo, const QList<QByteArray>& classTexts,
                     const QList<QByteArray>& groupTexts)
{
    // A classNo of 0 (no class) or a number past the class list gives group 0.
    if (classNo < 1 || classNo > classTexts.size())
        return 0;
    const QByteArray& classText = classTexts.at(classNo - 1);
    // The record's byte holds at most 255 groups.
    const qsizetype groups = std::min<qsizetype>(groupTexts.size(), 255);
    for (qsizetype i = 0; i < groups; ++i)
        if (classText.startsWith(groupTexts.at(i)))
            return static_cast<uint8_t>(i + 1);
    return 0;
}

int applyIndustryGroups(StockTable& table, const QList<QByteArray>& classTexts,
                        const QList<QByteArray>& groupTexts)
{
    if (classTexts.isEmpty())
        return 0;
    int grouped = 0;
    for (int i = 0; i < table.count(); ++i) {
        const uint8_t group = classGroupOf(table.at(i).classNo, classTexts, groupTexts);
        table.setClassGroupNo(i, group);
        grouped += group != 0;
    }
    return grouped;
}

} // namespace qdx
