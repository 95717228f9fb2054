#pragma once
// The simulated account of the trading page: it follows the day signals of a
// series strictly, one method at a time, and reports the legs traded on each
// day and the profit of every position closed.
//
// Signals: 'B' (and 'A') opens a long position, 'b' adds to it; 'S' (and
// 'P') closes it and, for futures, opens a short position, 's' adds to that.
// A signal that opens a side first closes whatever that side or the other
// still holds, so no lot is ever dropped without its profit being booked.
// Each side keeps its own cost and added-once switch, both cleared when the
// side goes flat. On the latest trading day whatever is still held is valued
// at the close and counted in the total.
#include "core/bars/k_day_bar.h"
#include "core/performance/gain_calc_method.h"
#include "core/performance/trade_value.h"

#include <span>
#include <vector>

namespace qdx {

// The trade columns of one trading day. A value of 0 means the leg did not
// happen.
struct TradeDay {
    double profit = 0;       // of the lots closed or valued this day
    double openPrice = 0;    // price of the lots opened or added
    int openLots = 0;
    double closePrice = 0;   // price of the lots closed, or the close when valued
    int closeLots = 0;
    bool valued = false;     // closeLots are still held, valued at the close
};

struct TradingResult {
    std::vector<TradeDay> days;   // one per trading day: bars 0 .. count-2
    double total = 0;
};

// bars ends with the placeholder bar, which never trades; codes are the
// display codes of the same bars.
TradingResult simulateTrading(std::span<const K_DAY_BAR> bars, std::span<const DayBarCodes> codes,
                              const TradingInstrument& instrument, GainCalcMethod method);

} // namespace qdx
