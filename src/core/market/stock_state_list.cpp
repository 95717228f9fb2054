/*
 * Turns a stock-state payload into state and code pairs, copying each code so the items outlive
 * the payload. A first byte below '0' gives a negative state, so that record is dropped.
 */
#include "core/market/stock_state_list.h"

#include "core/text/list_text.h"

namespace qdx {

QList<StockStateItem> parseStockStateList(QByteArrayView payload)
{
    QList<StockStateItem> items;
    for (const QByteArrayView record : splitListRecords(payload)) {
        const int state = static_cast<unsigned char>(record[0]) - '0';
        const QByteArrayView code = record.sliced(1);
        if (state < 0 || state > kMaxStockState || !isListCode(code))
            continue;
        items.append({state, code.toByteArray()});
    }
    return items;
}

} // namespace qdx
