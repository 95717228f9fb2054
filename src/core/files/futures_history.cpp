/*
 * Parses a three-field header, then reads a grid of cell texts, capped in size, from the records
 * that follow.
 */
#include "core/files/futures_history.h"

#include "core/text/list_text.h"

namespace qdx {

namespace {

// Splits off the next ';'-terminated header field.
std::optional<QByteArrayView> takeHeaderField(QByteArrayView& text)
{
    const qsizetype end = text.indexOf(';');
    if (end < 0)
        return std::nullopt;
    const QByteArrayView field = text.first(end);
    // On success the field and its ';' are consumed. When no ';' is left, the view is not changed.
    text = text.sliced(end + 1);
    return field;
}

} // namespace

std::optional<FuturesHistory> parseFuturesHistory(QByteArrayView payload)
{
    QByteArrayView rest = payload;
    const auto contract = takeHeaderField(rest);
    const auto columnsField = takeHeaderField(rest);
    const auto rowsField = takeHeaderField(rest);
    if (!contract || !columnsField || !rowsField || !isListCode(*contract))
        return std::nullopt;
    const auto declaredColumns = parseListInt(*columnsField);
    const auto declaredRows = parseListInt(*rowsField);
    if (!declaredColumns || !declaredRows || *declaredColumns < 0 || *declaredRows < 0)
        return std::nullopt;

    FuturesHistory history;
    history.contract = contract->toByteArray();
    history.columns = std::min(*declaredColumns, kFuturesHistoryMaxColumns);

    const QList<QByteArrayView> records = splitListRecords(rest);
    // Example: 10 columns, 5000 declared rows and 300 records present give 300 rows. With 64
    // columns, the cell cap allows 32768 / 64 = 512 rows.
    qsizetype rowCount = std::min<qsizetype>({*declaredRows, kFuturesHistoryMaxRows, records.size()});
    // Zero columns still returns a history with its contract but no rows. This branch also keeps
    // the division below from dividing by zero.
    if (history.columns == 0)
        rowCount = 0;
    else
        rowCount = std::min<qsizetype>(rowCount, kFuturesHistoryMaxCells / history.columns);

    history.rows.reserve(rowCount);
    for (qsizetype r = 0; r < rowCount; ++r) {
        const QList<QByteArrayView> cells = splitListFields(records[r]);
        QList<QByteArray> row;
        row.reserve(history.columns);
        // Missing cells become empty texts, so each row has exactly history.columns entries.
        for (qsizetype c = 0; c < history.columns; ++c)
            row.append(c < cells.size() ? listText(cells[c], kFuturesHistoryCellMaxBytes) : QByteArray());
        history.rows.append(std::move(row));
    }
    return history;
}

} // namespace qdx
