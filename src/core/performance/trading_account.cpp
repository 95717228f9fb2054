#include "core/performance/trading_account.h"

#include <algorithm>

namespace qdx {

namespace {

// One side of the account: lots held, what they cost (long) or brought
// (short) with costs included, and whether the first add was made.
struct Side {
    int lots = 0;
    double amount = 0;
    bool addedOnce = false;

    void clear() { *this = Side{}; }
};

class Account {
public:
    Account(std::span<const K_DAY_BAR> bars, const TradingInstrument& instrument, GainCalcMethod method)
        : bars_(bars), instrument_(instrument), method_(method), fee_(futuresFeePerLot(instrument))
    {
    }

    void day(int v, char code, bool latest, TradeDay& out)
    {
        if (code == 'A')
            code = 'B';
        else if (code == 'P')
            code = 'S';
        switch (code) {
        case 'B':
            closeAll(v, out);
            open(v, long_, TradeSide::Buy, out);
            break;
        case 'S':
            closeAll(v, out);
            if (instrument_.futures)
                open(v, short_, TradeSide::Sell, out);
            break;
        case 'b':
            add(v, long_, TradeSide::Buy, out);
            break;
        case 's':
            if (instrument_.futures)
                add(v, short_, TradeSide::Sell, out);
            break;
        default:
            break;
        }
        if (latest && code != 'B' && code != 'S')
            valueAtClose(v, out);
    }

    double total() const { return total_; }

private:
    TradeFill fill(int v, int lots, TradeSide side, bool atClose = false) const
    {
        return tradeValue(bars_[v], lots, side, method_.priceRule(), instrument_, atClose);
    }

    void book(double profit, TradeDay& out)
    {
        out.profit += profit;
        total_ += profit;
    }

    // Books what closing a side at this bar would bring: a long is sold, a
    // short bought back, at the rule price or at the close.
    void settle(int v, const Side& side, bool isLong, bool atClose, TradeDay& out)
    {
        if (side.lots <= 0)
            return;
        const TradeFill f = fill(v, side.lots, isLong ? TradeSide::Sell : TradeSide::Buy, atClose);
        const double gross = isLong ? f.amount - side.amount : side.amount - f.amount;
        book(gross - side.lots * fee_, out);
        out.closeLots += side.lots;
        out.closePrice = f.price;
    }

    // Closes both sides at the rule price.
    void closeAll(int v, TradeDay& out)
    {
        settle(v, short_, false, false, out);
        short_.clear();
        settle(v, long_, true, false, out);
        long_.clear();
    }

    void open(int v, Side& side, TradeSide how, TradeDay& out)
    {
        side.clear();
        side.lots = method_.initialLots();
        const TradeFill f = fill(v, side.lots, how);
        side.amount = f.amount;
        out.openLots += side.lots;
        out.openPrice = f.price;
    }

    // 7,2,1: the first add is 2 lots, later adds 1 while below the limit;
    // 8,2: adds of 2 while below the limit; all at once: no adds.
    int addLots(Side& side) const
    {
        const int limit = GainCalcMethod::kPositionLimit;
        switch (method_.lotRule()) {
        case LotRule::SevenTwoOne:
            if (!side.addedOnce) {
                side.addedOnce = true;
                return 2;
            }
            return side.lots < limit ? 1 : 0;
        case LotRule::EightTwo:
            return side.lots < limit ? 2 : 0;
        case LotRule::AllAtOnce:
            break;
        }
        return 0;
    }

    void add(int v, Side& side, TradeSide how, TradeDay& out)
    {
        const int lots = addLots(side);
        if (lots <= 0)
            return;
        const TradeFill f = fill(v, lots, how);
        side.amount += f.amount;
        side.lots += lots;
        out.openLots += lots;
        out.openPrice = f.price;
    }

    // Both sides valued at the close, as if closed there; they stay held.
    void valueAtClose(int v, TradeDay& out)
    {
        out.valued = long_.lots > 0 || short_.lots > 0;
        settle(v, long_, true, true, out);
        settle(v, short_, false, true, out);
    }

    std::span<const K_DAY_BAR> bars_;
    const TradingInstrument& instrument_;
    GainCalcMethod method_;
    double fee_;
    Side long_;
    Side short_;
    double total_ = 0;
};

} // namespace

TradingResult simulateTrading(std::span<const K_DAY_BAR> bars, std::span<const DayBarCodes> codes,
                              const TradingInstrument& instrument, GainCalcMethod method)
{
    TradingResult result;
    const int count = static_cast<int>(std::min(bars.size(), codes.size()));
    if (count < 2)
        return result;
    result.days.resize(static_cast<std::size_t>(count - 1));
    Account account(bars, instrument, method);
    for (int v = 0; v <= count - 2; ++v)
        account.day(v, codes[v].display, v == count - 2, result.days[static_cast<std::size_t>(v)]);
    result.total = account.total();
    return result;
}

} // namespace qdx
