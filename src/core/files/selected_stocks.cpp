/*
 * Parses the selected-stocks reply. The header before the first ';' tells the real-time list from
 * the end-of-day list, and the records after it become code and state pairs. selectedStocksFile
 * turns that flag into the cache file.
 */
#include "core/files/selected_stocks.h"

#include "core/text/list_text.h"

namespace qdx {

bool isRealTimeSelection(QByteArrayView payload)
{
    const qsizetype headerEnd = payload.indexOf(';');
    // Without any ';' the whole payload is searched as the header.
    return (headerEnd < 0 ? payload : payload.first(headerEnd)).contains(QByteArrayView("REAL"));
}

SelectedStocks parseSelectedStocks(QByteArrayView payload)
{
    SelectedStocks result;
    const qsizetype headerEnd = payload.indexOf(';');
    result.realTime = isRealTimeSelection(payload);
    // A payload with only a header yields its flag and an empty stock list.
    if (headerEnd < 0)
        return result;
    for (const QByteArrayView record : splitListRecords(payload.sliced(headerEnd + 1))) {
        const QList<QByteArrayView> f = splitListFields(record);
        if (f.size() < 2 || !isListCode(f[0]))
            continue;
        const auto state = parseListInt(f[1]);
        if (!state)
            continue;
        result.stocks.append({f[0].toByteArray(), *state});
    }
    return result;
}

DataFile selectedStocksFile(bool realTime)
{
    return realTime ? DataFile::SelectStockReal : DataFile::SelectStockEnd;
}

} // namespace qdx
