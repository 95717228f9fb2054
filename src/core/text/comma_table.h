#pragma once
// A text table given as lines of comma-separated cells, laid out for the
// table viewer: the rows in display order and the column count.
#include <QString>
#include <QStringList>
#include <vector>

namespace qdx {

inline constexpr int kCommaTableMaxColumns = 100;

struct CommaTable {
    std::vector<QStringList> rows;   // each at most maxColumns cells
    int columns = 0;                 // the widest row (at least 2 when any row exists)
};

// Line r is row r; with reversed, rows 1 onwards take the lines from the end
// (a heading line stays on top). Cells past maxColumns are dropped.
CommaTable layoutCommaTable(const QStringList& lines, bool reversed, int maxColumns = kCommaTableMaxColumns);

} // namespace qdx
