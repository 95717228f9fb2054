#pragma once
// The tagged real-time quote update: records of "<letter><value>" items,
// prices sent as offsets from the record's last price in units of the
// price divisor.
#include "core/market/stock_name.h"

#include <QtGlobal>

namespace qdx {

// Longer records are skipped whole.
inline constexpr qsizetype kQuoteMaxUpdateRecord = 1023;

// The amount item is sent in units of ten thousand for Shanghai and
// Shenzhen shares of market 0 and for index products, in hundreds for
// everything else.
double quoteAmountMultiplier(const STOCK_NAME& stock);

} // namespace qdx
