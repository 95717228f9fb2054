/*
 * Splits each line on commas into one row of cells, capping each row at maxColumns and tracking
 * the widest row as the column count.
 */
#include "core/text/comma_table.h"

#include <algorithm>

namespace qdx {

CommaTable layoutCommaTable(const QStringList& lines, bool reversed, int maxColumns)
{
    CommaTable table;
    if (lines.isEmpty())
        return table;
    const qsizetype count = lines.size();
    table.rows.reserve(std::size_t(count));
    table.columns = 2;
    for (qsizetype r = 0; r < count; ++r) {
        const QString& line = reversed && r > 0 ? lines[count - r] : lines[r];
        QStringList cells = line.split(u',');
        if (cells.size() > maxColumns)
            cells.resize(maxColumns);
        table.columns = std::max(table.columns, int(cells.size()));
        table.rows.push_back(std::move(cells));
    }
    return table;
}

} // namespace qdx
