#pragma once
// STOCK_INFO_LIST: an owned array of stock records and its count. The
// records are copies, never pointers into the stock table, so a list stays
// valid across table loads.
#include "core/market/stock_name.h"

#include <vector>

namespace qdx {

struct STOCK_INFO_LIST {
    std::vector<STOCK_NAME> stocks;

    int count() const { return static_cast<int>(stocks.size()); }
    bool isEmpty() const { return stocks.empty(); }
    // Frees the array; the count becomes 0.
    void reset() { std::vector<STOCK_NAME>().swap(stocks); }
};

} // namespace qdx
