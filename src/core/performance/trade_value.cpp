/*
 * Works out the money side of one simulated trade from an instrument and a day bar.
 * TradingInstrument::of sorts a stock record into stock or futures by region, and codeMarket and
 * codeNumber read its code. contractMultiplier and futuresFeePerLot look Taiwan futures up in a
 * table keyed by letter and number. tradeValue picks the fill price (the close, or rulePrice with
 * Taiwan stock prices floored to the tick grid), multiplies it by the multiplier and the lots, and
 * for stocks only adds or subtracts the region's rounded costs.
 */
#include "core/performance/trade_value.h"

#include "core/bars/bar_math.h"
#include "core/market/stock_kind.h"

#include <cmath>

namespace qdx {

namespace {

// The two share kinds: of() marks China instruments of any other kind as futures, and codeMarket
// answers -1 for them.
bool isShareKind(int kind)
{
    return kind == kKindShanghai || kind == kKindShenzhen;
}

// Multiplier and fee of a Taiwan futures code by its letter and number.
struct TaiwanFuturesRow {
    char letter;
    int from, to;
    int multiplier;
    double fee;
};

constexpr TaiwanFuturesRow kTaiwanFutures[] = {
    {'A', 0, 2, 200, 1600},    {'A', 3, 5, 4000, 2800},  {'A', 6, 8, 1000, 2500},
    {'A', 9, 11, 50, 750},     {'A', 12, 14, 500, 1500}, {'A', 100, 101, 50000, 2500},
    {'B', 0, 2, 100, 40},
};

// A code whose rest is not a number gives -1, which no row's range holds, so it yields nullptr.
const TaiwanFuturesRow* taiwanFuturesRow(const TradingInstrument& instrument)
{
    const int n = instrument.codeNumber();
    for (const TaiwanFuturesRow& row : kTaiwanFutures)
        if (row.letter == instrument.letter() && n >= row.from && n <= row.to)
            return &row;
    return nullptr;
}

// trunc(x), with x kept finite by the callers' finite prices.
double cut(double x)
{
    return std::trunc(x);
}

} // namespace

TradingInstrument TradingInstrument::of(const STOCK_NAME& stock, Region region)
{
    TradingInstrument instrument;
    instrument.region = region;
    instrument.kind = stock.kind;
    instrument.market = stock.market;
    instrument.code = stock.codeBytes().toByteArray();
    if (region == Region::China) {
        instrument.futures = !isShareKind(stock.kind);
    } else if (!instrument.code.isEmpty()) {
        // Any first byte above 0x40, which takes in every letter, marks futures; a code that
        // starts with a digit is a stock.
        instrument.futures = static_cast<unsigned char>(instrument.code[0]) > 0x40;
        // "03.." is a warrant and "00.." is not; a one-byte code never is.
        instrument.warrant = instrument.code.size() > 1 && instrument.code[0] == '0' && instrument.code[1] != '0';
    }
    return instrument;
}

int TradingInstrument::codeMarket() const
{
    if (!isShareKind(kind) || code.isEmpty())
        return -1;
    // The prefix byte of board 0 for this kind: the board is the code's first byte minus it, kept
    // only when marketFitsKind accepts that board for the kind.
    const std::optional<uint8_t> base = chinaPrefixByte(kind, 0);
    if (!base)
        return -1;
    const int fromCode = static_cast<unsigned char>(code[0]) - *base;
    return marketFitsKind(kind, fromCode) ? fromCode : -1;
}

int TradingInstrument::codeNumber() const
{
    // One leading byte plus one to six digits; any other length, or a non-digit after the first
    // byte, gives -1. The digit cap also keeps n well within int.
    constexpr int kMaxDigits = 6;
    if (code.size() < 2 || code.size() > 1 + kMaxDigits)
        return -1;
    int n = 0;
    for (qsizetype i = 1; i < code.size(); ++i) {
        const char c = code[i];
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

int contractMultiplier(const TradingInstrument& instrument)
{
    // Foreign futures take their multiplier from the record's market 0, 1 or 2; any other market
    // falls through to the region rules.
    if (instrument.futures && instrument.kind == kKindForeign) {
        switch (instrument.market) {
        case 0: return 10;
        case 1: return 10000;
        case 2: return 1000;
        default: break;
        }
    }
    if (instrument.region == Region::China) {
        // Share boards trade in hands of 100; the index board, other kinds
        // and a prefix byte outside the kind's boards count single units.
        const int market = instrument.codeMarket();
        return market >= 1 && market <= 7 ? 100 : 1;
    }
    // Taiwan stocks use 1000; Taiwan futures use their table row, or 100 when no row holds the
    // code.
    if (!instrument.futures)
        return 1000;
    const TaiwanFuturesRow* row = taiwanFuturesRow(instrument);
    return row ? row->multiplier : 100;
}

double futuresFeePerLot(const TradingInstrument& instrument)
{
    if (instrument.region != Region::Taiwan || !instrument.futures)
        return 0;
    if (const TaiwanFuturesRow* row = taiwanFuturesRow(instrument))
        return row->fee;
    // A letter with a number outside its rows pays nothing; other letters 50.
    return instrument.letter() == 'A' || instrument.letter() == 'B' ? 0 : 50;
}

double rulePrice(const K_DAY_BAR& bar, PriceRule rule)
{
    if (rule == PriceRule::Centre)
        return (bar.high + bar.low) / 2;
    // A decision outside low..high falls back to the open, and so does a NaN decision, because
    // both comparisons fail.
    return bar.low <= bar.decision && bar.decision <= bar.high ? bar.decision : bar.open;
}

TradeFill tradeValue(const K_DAY_BAR& bar, int lots, TradeSide side, PriceRule rule,
                     const TradingInstrument& instrument, bool atClose)
{
    TradeFill fill;
    if (atClose) {
        fill.price = bar.close;
    } else {
        fill.price = rulePrice(bar, rule);
        if (instrument.region == Region::Taiwan && !instrument.futures)
            fill.price = FloorToTick(fill.price, instrument.warrant, instrument.region).price;
    }
    // A non-finite price becomes 0, so the amount and the truncated costs stay finite.
    if (!std::isfinite(fill.price))
        fill.price = 0;
    // For example, a China share board (multiplier 100) at price 12.5 with 7 lots gives a = 8750.
    const double a = fill.price * contractMultiplier(instrument) * lots;
    fill.amount = a;
    // Futures carry no per-trade costs here; their fee per lot is a separate value from
    // futuresFeePerLot.
    if (instrument.futures)
        return fill;
    const bool buy = side == TradeSide::Buy;
    if (instrument.region == Region::Taiwan) {
        // Adding 0.5 before truncating rounds a positive amount to the nearest unit. With a = 8750
        // the fee is trunc(12.425 + 0.5) = 12, and on a sale the tax is trunc(26.25 + 0.5) = 26.
        const double fee = cut(a * 0.00142 + 0.5);
        fill.amount = buy ? a + fee : a - fee - cut(a * 0.003 + 0.5);
    } else if (instrument.codeMarket() > 0) {
        // Truncated without rounding: a = 8750 gives 35.
        const double fee = cut(a * 0.004);
        fill.amount = buy ? a + fee : a - fee;
    }
    return fill;
}

} // namespace qdx
