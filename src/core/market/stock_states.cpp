#include "market/stock_states.h"

#include "market/stock_table.h"

namespace qdx {

StockStatesResult LoadStockStates(StockTable& table, QByteArrayView text)
{
    StockStatesResult result;
    if (!table.isLoaded())
        return result;
    result.applied = true;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(';', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView item = text.sliced(start, end - start);
        start = end + 1;
        if (item.isEmpty())
            continue;
        const char state = item.front();
        const int position = table.positionOfCode(item.sliced(1));
        if (state < '0' || state > '=' || position < 0) {
            ++result.skipped;
            continue;
        }
        table.setSignalState(position, static_cast<uint8_t>(state - '0'));
        ++result.set;
    }
    return result;
}

} // namespace qdx
