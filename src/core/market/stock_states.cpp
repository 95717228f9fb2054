#include "core/market/stock_states.h"

#include "core/text/list_text.h"
#include "core/market/stock_state_list.h"
#include "core/market/stock_table.h"

namespace qdx {

StockStatesResult LoadStockStates(StockTable& table, QByteArrayView text)
{
    StockStatesResult result;
    if (!table.isLoaded())
        return result;
    result.applied = true;
    // The list parser drops items with another state character; what it keeps
    // is set where the code is in the table.
    const QList<StockStateItem> items = parseStockStateList(text);
    for (const StockStateItem& item : items) {
        const int position = table.positionOfCode(item.code);
        if (position < 0)
            continue;
        table.setSignalState(position, static_cast<uint8_t>(item.state));
        ++result.set;
    }
    result.skipped = static_cast<int>(splitListRecords(text).size()) - result.set;
    return result;
}

} // namespace qdx
