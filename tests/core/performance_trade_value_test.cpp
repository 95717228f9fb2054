// Multipliers, futures fees and exchange costs of the simulated trades.
#include "performance_test_support.h"
#include "core/market/stock_kind.h"
#include "core/performance/trade_value.h"

#include <gtest/gtest.h>

using namespace qdx;
using qdx::performance_test::record;

namespace {

// Puts the China prefix byte chosen by kind and market in front of the digits, so these records
// carry full China codes like the ones the picker tests build.
QByteArray chinaCode(int kind, int market, const QByteArray& digits)
{
    return QByteArray(1, char(*chinaPrefixByte(kind, market))) + digits;
}

// Every test bar gets the same nonzero time; the volume and other fields keep their defaults, so
// only the prices and the decision vary between cases.
K_DAY_BAR bar(double open, double high, double low, double close, double decision)
{
    K_DAY_BAR b;
    b.time = 1'704'067'200;
    b.open = open;
    b.high = high;
    b.low = low;
    b.close = close;
    b.decision = decision;
    return b;
}

} // namespace

// Seven lots at a 1000-share multiplier and a price of 50 give 350000: the buy adds the 497 fee,
// the sell subtracts the same fee and 1050 of tax, which is 0.3% of 350000.
TEST(TradeValue, TaiwanStockSevenLotsAtFiftyCostAndBringAsTheExchangeCharges)
{
    const TradingInstrument stock = TradingInstrument::of(record("2330", kKindListed, 13), Region::Taiwan);
    const K_DAY_BAR day = bar(49, 51, 49, 50, 50.00);
    // The decision of 50 lies inside the day's range of 49 to 51, so DecisionOrOpen fills at the
    // decision rather than the open.
    const TradeFill bought = tradeValue(day, 7, TradeSide::Buy, PriceRule::DecisionOrOpen, stock);
    const TradeFill sold = tradeValue(day, 7, TradeSide::Sell, PriceRule::DecisionOrOpen, stock);
    EXPECT_DOUBLE_EQ(bought.price, 50.0);
    EXPECT_DOUBLE_EQ(bought.amount, 350497);   // 350000 + 497 fee
    EXPECT_DOUBLE_EQ(sold.amount, 348453);     // 350000 - 497 fee - 1050 tax
}

// Futures are told apart by region, kind, market and code: Taiwan futures with an 'A' code take
// their multiplier and per-lot fee from the number after the letter, and codes without a known
// number fall back to 100 and no fee.
TEST(TradeValue, MultipliersAndFeesFollowRegionKindAndCode)
{
    struct Case {
        const char* what;
        Region region;
        QByteArray code;
        int kind, market;
        bool futures;
        int multiplier;
        double fee;
    };
    const Case cases[] = {
        {"TW stock", Region::Taiwan, "2330", kKindListed, 13, false, 1000, 0},
        {"TW index", Region::Taiwan, "0000", kKindTaiwanIndex, 0, false, 1000, 0},
        {"TW A000", Region::Taiwan, "A000", kKindTaiwanIndex, 1, true, 200, 1600},
        {"TW A002", Region::Taiwan, "A002", kKindTaiwanIndex, 1, true, 200, 1600},
        {"TW A003", Region::Taiwan, "A003", kKindTaiwanIndex, 1, true, 4000, 2800},
        {"TW A008", Region::Taiwan, "A008", kKindTaiwanIndex, 1, true, 1000, 2500},
        {"TW A011", Region::Taiwan, "A011", kKindTaiwanIndex, 1, true, 50, 750},
        {"TW A014", Region::Taiwan, "A014", kKindTaiwanIndex, 1, true, 500, 1500},
        {"TW A100", Region::Taiwan, "A100", kKindTaiwanIndex, 1, true, 50000, 2500},
        {"TW A101", Region::Taiwan, "A101", kKindTaiwanIndex, 1, true, 50000, 2500},
        {"TW A015", Region::Taiwan, "A015", kKindTaiwanIndex, 1, true, 100, 0},
        {"TW A without number", Region::Taiwan, "AX1", kKindTaiwanIndex, 1, true, 100, 0},
        {"TW B000", Region::Taiwan, "B000", kKindTaiwanIndex, 1, true, 100, 40},
        {"TW B003", Region::Taiwan, "B003", kKindTaiwanIndex, 1, true, 100, 0},
        {"TW other letter", Region::Taiwan, "STWN1", kKindIndexFuturesAbroad, 0, true, 100, 50},
        {"TW kind 176 market 1", Region::Taiwan, "XAUUSD", kKindForeign, 1, true, 10000, 50},
        {"CN A-share", Region::China, chinaCode(1, 1, "600000"), kKindShanghai, 1, false, 100, 0},
        {"CN index board", Region::China, chinaCode(1, 0, "000001"), kKindShanghai, 0, false, 1, 0},
        {"CN futures", Region::China, chinaCode(4, 1, "cu2501"), kKindFutures, 1, true, 1, 0},
        {"CN kind 176 market 0", Region::China, chinaCode(176, 0, "USIND"), kKindForeign, 0, true, 10, 0},
        {"CN kind 176 market 2", Region::China, chinaCode(176, 2, "XAUUSD"), kKindForeign, 2, true, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own instrument, and the futures flag, the multiplier and the fee
        // are all checked against the same instrument.
        const TradingInstrument instrument = TradingInstrument::of(record(c.code, c.kind, c.market), c.region);
        EXPECT_EQ(instrument.futures, c.futures);
        EXPECT_EQ(contractMultiplier(instrument), c.multiplier);
        EXPECT_DOUBLE_EQ(futuresFeePerLot(instrument), c.fee);
    }
}

// Ten lots of an A-share at a multiplier of 100 and 10.00 give 10000; 4 per mille adds 40 on a buy
// and takes 40 off a sale, which gives 10040 and 9960.
TEST(TradeValue, ChinaSharesPayFourPerMilleEachWayAndFuturesNothing)
{
    const K_DAY_BAR day = bar(10, 10.5, 9.5, 10.2, 10.00);
    const TradingInstrument share =
        TradingInstrument::of(record(chinaCode(1, 1, "600000"), kKindShanghai, 1), Region::China);
    EXPECT_DOUBLE_EQ(tradeValue(day, 10, TradeSide::Buy, PriceRule::DecisionOrOpen, share).amount, 10040);
    EXPECT_DOUBLE_EQ(tradeValue(day, 10, TradeSide::Sell, PriceRule::DecisionOrOpen, share).amount, 9960);
    // The futures contract has a multiplier of 1, so ten lots at 10.00 come to 100 with no cost
    // taken off the sale.
    const TradingInstrument futures =
        TradingInstrument::of(record(chinaCode(4, 1, "cu2501"), kKindFutures, 1), Region::China);
    EXPECT_DOUBLE_EQ(tradeValue(day, 10, TradeSide::Sell, PriceRule::DecisionOrOpen, futures).amount, 100);
}

TEST(TradeValue, PriceRulesTickCuttingAndTheClose)
{
    const TradingInstrument stock = TradingInstrument::of(record("2330", kKindListed, 13), Region::Taiwan);
    const TradingInstrument futures = TradingInstrument::of(record("A001", kKindTaiwanIndex, 1), Region::Taiwan);
    // A decision above the day's high trades at the open.
    EXPECT_DOUBLE_EQ(tradeValue(bar(12.0, 12.5, 11.9, 12.2, 13), 1, TradeSide::Buy, PriceRule::DecisionOrOpen,
                                futures).price,
                     12.0);
    // The centre of 12.40..12.34 is 12.37: a Taiwan stock trades on the 0.05 grid.
    const K_DAY_BAR wide = bar(12.36, 12.40, 12.34, 12.38, 12.37);
    // The centre of 12.37 is moved down to 12.35 for a Taiwan stock, which trades only on the 0.05
    // grid.
    EXPECT_DOUBLE_EQ(tradeValue(wide, 1, TradeSide::Buy, PriceRule::Centre, stock).price, 12.35);
    // The futures instrument keeps the unrounded centre of 12.37.
    EXPECT_DOUBLE_EQ(tradeValue(wide, 1, TradeSide::Buy, PriceRule::Centre, futures).price, 12.37);
    // With the trailing true the sell fills at the bar's close of 12.38 instead of at the centre.
    EXPECT_DOUBLE_EQ(tradeValue(wide, 1, TradeSide::Sell, PriceRule::Centre, stock, true).price, 12.38);
}
