#pragma once
// The server stock lists: 50 lists of up to 100 stocks each, filled from a
// server reply that names every stock by a kind and a raw code, and shown by
// the workspace windows' list menus. They hold copies of the table's
// records, never pointers into it.
#include "core/market/stock_name.h"

#include <QByteArray>
#include <array>
#include <span>
#include <vector>

namespace qdx {

class StockTable;

inline constexpr int kServerStockLists = 50;
inline constexpr int kMaxServerListStocks = 100;

struct ServerStockList {
    int listKind = 0;                 // the sender's kind of list
    std::vector<STOCK_NAME> stocks;   // at most kMaxServerListStocks

    int count() const { return static_cast<int>(stocks.size()); }
};

struct KindCodeRef {
    int kind = 0;
    QByteArray rawCode;
};

class ServerStockLists {
public:
    const ServerStockList& list(int index) const { return lists_.at(std::size_t(index)); }

    // Replaces list index (0-49) with the named stocks the table knows, in
    // order, up to 100; false for an index outside the lists.
    bool fill(int index, int listKind, std::span<const KindCodeRef> members,
              const StockTable& table);
    void clear();

private:
    std::array<ServerStockList, kServerStockLists> lists_;
};

} // namespace qdx
