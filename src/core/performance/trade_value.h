#pragma once
// What one simulated trade costs or brings: the contract multiplier of the
// instrument, the futures fee per lot, the price a day bar trades at under a
// price rule, and the exchange costs of the region.
#include "core/bars/k_day_bar.h"
#include "core/config/region.h"
#include "core/market/stock_name.h"
#include "core/performance/gain_calc_method.h"

#include <QByteArray>

namespace qdx {

// The facts of an instrument the trading maths reads.
struct TradingInstrument {
    Region region = Region::China;
    int kind = 0;
    int market = 0;        // of the stock record
    QByteArray code;       // with the China prefix byte
    // China: every kind but the two share kinds. Taiwan: a code that begins
    // with a letter.
    bool futures = false;
    // Taiwan: a code "0x..." with x not '0'; its prices sit on a finer grid.
    bool warrant = false;

    static TradingInstrument of(const STOCK_NAME& stock, Region region);

    // China share kinds: the sub-market of the code's prefix byte (0 the
    // index board); -1 for other kinds or a byte outside the kind's range.
    int codeMarket() const;
    // Taiwan futures: the letter and the number of the rest of the code
    // ("A013" gives 13); -1 when the rest is not a number.
    char letter() const { return code.isEmpty() ? 0 : code[0]; }
    int codeNumber() const;
};

// Money per price unit and lot.
int contractMultiplier(const TradingInstrument& instrument);
// Taiwan futures fee per lot (each way counted once, when a position closes);
// 0 elsewhere.
double futuresFeePerLot(const TradingInstrument& instrument);

enum class TradeSide { Buy, Sell };

struct TradeFill {
    double price = 0;    // the price the lots traded at
    double amount = 0;   // paid (buy) or received (sell), costs included
};

// The fill of `lots` on this bar: at the close when atClose, otherwise by
// the price rule (Taiwan stock prices cut down to the tick grid). Costs apply
// to stocks only: Taiwan 0.142% each way plus 0.3% tax on sales, China
// 0.4% each way on share boards; each rounded as the exchanges do.
TradeFill tradeValue(const K_DAY_BAR& bar, int lots, TradeSide side, PriceRule rule,
                     const TradingInstrument& instrument, bool atClose = false);

// The price a bar trades at under a rule, before any tick cutting: the
// decision price when it lies within the day's range (else the open), or
// the centre of the range.
double rulePrice(const K_DAY_BAR& bar, PriceRule rule);

} // namespace qdx
