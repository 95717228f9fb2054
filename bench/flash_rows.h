#pragma once
// The flash chart benchmarks' instrument, transactions and strategy block.
#include "core/flash/transaction_row.h"
#include "core/market/stock_name.h"
#include "core/strategy/decision_setup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qdx::bench {

inline STOCK_NAME benchStock()
{
    STOCK_NAME stock;
    stock.setCode("600000");
    stock.setRawCode("600000");
    stock.kind = 4;
    stock.decimals = 2;
    stock.priceScale = 100;
    return stock;
}

// One transaction a second: a wandering price in whole ticks, so scores
// build up and positions open, close and reverse.
inline std::vector<TRANSACTION_ROW> benchRows(int count)
{
    std::vector<TRANSACTION_ROW> rows(std::size_t(std::max(count, 0)));
    double price = 100;
    for (int i = 0; i < count; ++i) {
        TRANSACTION_ROW& row = rows[std::size_t(i)];
        row.time = 1704186000u + uint32_t(i);
        const int step = int(std::lround(std::sin(i * 0.013) * 2 + std::sin(i * 0.31)));
        price = std::max(1.0, price + step * 0.01);
        row.price = std::round(price * 100) / 100;
        row.bid = row.price - 0.01;
        row.ask = row.price + 0.01;
        row.volume = 1 + (i * 7919) % 50;
    }
    return rows;
}

// Swing and both stops on, so every rule of the simulation does work.
inline DECITION_SETUP benchSetup()
{
    DECITION_SETUP setup;
    setup.strategyNo = 5;
    setup.swingOn = true;
    setup.stopLoss.enabled = setup.stopProfit.enabled = true;
    setup.stopLoss.reverse = true;
    setup.stopProfit.reseed = true;
    setup.stopLoss.setAmountText("0.05");
    setup.stopProfit.setAmountText("0.08");
    return setup;
}

} // namespace qdx::bench
