/*
 * Fills and clears the fixed set of server lists. Each kind-and-raw-code member is resolved
 * through the table's lookup, and the record found is copied into the list.
 */
#include "core/market/server_stock_lists.h"

#include "core/market/stock_table.h"

namespace qdx {

bool ServerStockLists::fill(int index, int listKind, std::span<const KindCodeRef> members,
                            const StockTable& table)
{
    if (index < 0 || index >= kServerStockLists)
        return false;
    ServerStockList& list = lists_[std::size_t(index)];
    list.listKind = listKind;
    list.stocks.clear();
    for (const KindCodeRef& member : members) {
        // Unknown members add nothing, so the cap of 100 counts stocks found, not members named.
        if (list.count() >= kMaxServerListStocks)
            break;
        if (const STOCK_NAME* record = table.FindStockByKindCode(member.kind, member.rawCode))
            list.stocks.push_back(*record);
    }
    return true;
}

void ServerStockLists::clear()
{
    for (ServerStockList& list : lists_) {
        list.listKind = 0;
        list.stocks.clear();
    }
}

} // namespace qdx
