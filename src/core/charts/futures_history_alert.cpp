/*
 * Decides whether the futures history table should raise the short-term alert, and gives its text.
 * historyColumns looks in the first row for the columns whose heading holds the closed- or
 * new-position wording in either script. historyRaisesAlert reads rows 1 and 2 through those
 * columns and alerts on any non-zero number. On a first load only rows whose second cell contains
 * 等待 count.
 */
#include "core/charts/futures_history_alert.h"

#include "core/text/code_page.h"

namespace qdx {

HistoryColumns historyColumns(const FuturesHistory& history, Region region)
{
    HistoryColumns columns;
    if (history.rows.isEmpty())
        return columns;
    const QList<QByteArray>& heading = history.rows.front();
    for (qsizetype c = 0; c < heading.size(); ++c) {
        const QString text = decodeCodePage(heading[c], codePageFor(region));
        // A later matching heading overwrites an earlier one, so the last match wins.
        if (text.contains(QStringLiteral("平倉量")) || text.contains(QStringLiteral("平仓量")))
            columns.closedPositions = int(c);
        if (text.contains(QStringLiteral("新倉量")) || text.contains(QStringLiteral("新仓量")))
            columns.newPositions = int(c);
    }
    return columns;
}

std::optional<double> historyCellNumber(QByteArrayView cell)
{
    // A cell of five or more bytes loses its first four bytes, while a shorter cell is read whole.
    // "xxxx 12.5 lots" becomes " 12.5 lots", then "12.5" after trimming and scanning.
    QByteArrayView text = cell.size() >= 5 ? cell.sliced(4) : cell;
    text = text.trimmed();
    // A leading decimal number, as a C library's conversion reads it; the
    // rest of the cell (a unit, a note) does not matter.
    qsizetype end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
        ++end;
    const qsizetype digitsFrom = end;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
        ++end;
    if (end == digitsFrom)
        return std::nullopt;
    bool ok = false;
    const double value = text.first(end).toByteArray().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool historyRaisesAlert(const FuturesHistory& history, bool firstLoad, Region region)
{
    const HistoryColumns columns = historyColumns(history, region);
    // Row 0 is the heading, so only rows 1 and 2 are checked, and only those that exist.
    for (qsizetype r = 1; r <= 2 && r < history.rows.size(); ++r) {
        const QList<QByteArray>& row = history.rows[r];
        if (firstLoad) {
            // A row with fewer than two cells yields an empty state, so it is skipped on a first
            // load.
            const QString state = decodeCodePage(row.value(1), codePageFor(region));
            if (!state.contains(QStringLiteral("等待")))
                continue;
        }
        for (const int column : {columns.newPositions, columns.closedPositions}) {
            if (column < 0 || column >= row.size())
                continue;
            const std::optional<double> value = historyCellNumber(row[column]);
            if (value && *value != 0)
                return true;
        }
    }
    return false;
}

QString futuresAlertMessage(Region region)
{
    return region == Region::China ? QStringLiteral("＊＊＊　注意，期指短线有讯息　＊＊＊")
                                   : QStringLiteral("＊＊＊　注意，期指短線有新訊息　＊＊＊");
}

} // namespace qdx
