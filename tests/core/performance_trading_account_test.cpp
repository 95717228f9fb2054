// The simulated account: lot rules, both sides of futures, the costs of a
// position, and the valuation of what is still held on the latest day.
#include "performance_test_support.h"
#include "core/market/stock_kind.h"
#include "core/performance/trading_account.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qdx;
using qdx::performance_test::record;

namespace {

// Day i trades at prices[i] (open = high = low = close = decision); the
// codes string gives each day's display code; a placeholder follows.
struct Days {
    std::vector<K_DAY_BAR> bars;
    std::vector<DayBarCodes> codes;
};

Days days(const std::string& codes, const std::vector<double>& prices)
{
    Days d;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        K_DAY_BAR b;
        b.time = 1'704'067'200 + int(i) * 86400;
        b.open = b.high = b.low = b.close = b.decision = prices[i];
        d.bars.push_back(b);
        DayBarCodes c;
        c.display = codes[i];
        d.codes.push_back(c);
    }
    d.bars.push_back(K_DAY_BAR{});   // placeholder, time 0
    d.codes.push_back(DayBarCodes{});
    return d;
}

const TradingInstrument kTaiwanStock = TradingInstrument::of(record("2330", kKindListed, 13), Region::Taiwan);
const TradingInstrument kTaiwanFutures = TradingInstrument::of(record("A001", kKindTaiwanIndex, 1), Region::Taiwan);
const TradingInstrument kChinaFutures =
    TradingInstrument::of(record(QByteArray(1, char(*chinaPrefixByte(4, 1))) + "cu2501", kKindFutures, 1), Region::China);

std::vector<int> openLots(const TradingResult& r)
{
    std::vector<int> lots;
    for (const TradeDay& d : r.days)
        lots.push_back(d.openLots);
    return lots;
}

std::vector<int> closeLots(const TradingResult& r)
{
    std::vector<int> lots;
    for (const TradeDay& d : r.days)
        lots.push_back(d.closeLots);
    return lots;
}

} // namespace

TEST(TradingAccount, LotRulesOfTheMethods)
{
    struct Case {
        int method;
        std::vector<int> opened;
        std::vector<int> closed;
    };
    // B, b, b, b, S, then a 'b' while flat, then the latest day holds it.
    const Days d = days("Bbbb bS b ", {10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
    const Case cases[] = {
        {0, {7, 2, 1, 0, 0, 0, 0, 0, 2, 0}, {0, 0, 0, 0, 0, 0, 10, 0, 0, 2}},
        {1, {8, 2, 0, 0, 0, 0, 0, 0, 2, 0}, {0, 0, 0, 0, 0, 0, 10, 0, 0, 2}},
        {2, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 10, 0, 0, 0}},
        {3, {7, 2, 1, 0, 0, 0, 0, 0, 2, 0}, {0, 0, 0, 0, 0, 0, 10, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const TradingResult r = simulateTrading(d.bars, d.codes, kChinaFutures, GainCalcMethod{c.method});
        // Without the futures flag only 'S' differs, and these have it: the
        // 'S' day also opens a short of the initial lots.
        std::vector<int> opened = c.opened;
        opened[6] = GainCalcMethod{c.method}.initialLots();
        std::vector<int> closed = c.closed;
        closed[9] += GainCalcMethod{c.method}.initialLots();
        EXPECT_EQ(openLots(r), opened);
        EXPECT_EQ(closeLots(r), closed);
    }
}

TEST(TradingAccount, AStockNeverGoesShortAndPaysItsCosts)
{
    const Days d = days("BSs ", {50, 50, 50, 50});
    const TradingResult r = simulateTrading(d.bars, d.codes, kTaiwanStock, GainCalcMethod{0});
    EXPECT_EQ(openLots(r), (std::vector<int>{7, 0, 0, 0}));
    EXPECT_EQ(closeLots(r), (std::vector<int>{0, 7, 0, 0}));
    // Bought for 350497, sold for 348453.
    EXPECT_DOUBLE_EQ(r.days[1].profit, 348453 - 350497);
    EXPECT_DOUBLE_EQ(r.total, 348453 - 350497);
}

TEST(TradingAccount, FuturesLongFromHundredToHundredThreeThenReversedOnOneRow)
{
    const Days d = days("BSB ", {100, 103, 101, 101});
    const TradingResult r = simulateTrading(d.bars, d.codes, kTaiwanFutures, GainCalcMethod{2});
    // Day 1: 10 long sold 3 points up (x200 each) less 10 fees of 1600, and
    // 10 short opened on the same row.
    EXPECT_DOUBLE_EQ(r.days[1].profit, 3 * 200 * 10 - 10 * 1600);
    EXPECT_EQ(r.days[1].closeLots, 10);
    EXPECT_EQ(r.days[1].openLots, 10);
    EXPECT_DOUBLE_EQ(r.days[1].closePrice, 103);
    // Day 2: the short bought back 2 points lower.
    EXPECT_DOUBLE_EQ(r.days[2].profit, 2 * 200 * 10 - 10 * 1600);
    // Day 3: the new long is valued at its own price, leaving only the fees.
    EXPECT_DOUBLE_EQ(r.days[3].profit, -10 * 1600);
    EXPECT_DOUBLE_EQ(r.total, -10000 - 12000 - 16000);
}

TEST(TradingAccount, LatestDayValuesWhatIsHeldAtTheClose)
{
    Days d = days("B  ", {100, 101, 102});
    d.bars[2].close = 105;   // the latest day's close differs from its other prices
    const TradingResult r = simulateTrading(d.bars, d.codes, kChinaFutures, GainCalcMethod{2});
    EXPECT_TRUE(r.days[2].valued);
    EXPECT_EQ(r.days[2].closeLots, 10);
    EXPECT_DOUBLE_EQ(r.days[2].closePrice, 105);
    EXPECT_DOUBLE_EQ(r.days[2].profit, 50);
    EXPECT_DOUBLE_EQ(r.total, 50);
    // A signal on the latest day is not valued.
    const Days signalled = days("B S", {100, 101, 102});
    EXPECT_FALSE(simulateTrading(signalled.bars, signalled.codes, kChinaFutures, GainCalcMethod{2}).days[2].valued);
}

TEST(TradingAccount, AFlatSideStartsFromNoCost)
{
    // Long 7 at 10 sold at 12; then an add while flat buys 2 at 11 and is
    // sold at 13: that trade gains 2 x 2, not a loss against the old cost.
    const Days d = days("BSbS ", {10, 12, 11, 13, 13});
    const TradingResult r = simulateTrading(d.bars, d.codes, kChinaFutures, GainCalcMethod{0});
    EXPECT_DOUBLE_EQ(r.days[1].profit, 7 * 2);
    EXPECT_EQ(r.days[2].openLots, 2);
    // Day 3 closes the 2 long lots (+4) and the short of 7 opened on day 1
    // at 12 (-7).
    EXPECT_DOUBLE_EQ(r.days[3].profit, 2 * 2 - 7 * 1);
}

TEST(TradingAccount, ReferenceSignalsTradeSoNoLotIsDropped)
{
    // B opens 10 at 10; P closes them at 12; the later B opens anew. Without
    // P trading, the B would have replaced the 10 lots without booking them.
    const Days d = days("BPB ", {10, 12, 11, 11});
    const TradingResult r = simulateTrading(d.bars, d.codes, kTaiwanStock, GainCalcMethod{2});
    EXPECT_EQ(closeLots(r), (std::vector<int>{0, 10, 0, 10}));
    EXPECT_GT(r.days[1].profit, 0);
    // An 'A' while long closes the old lots before opening the new ones.
    const Days again = days("BA ", {10, 11, 11});
    const TradingResult twice = simulateTrading(again.bars, again.codes, kChinaFutures, GainCalcMethod{2});
    EXPECT_EQ(twice.days[1].closeLots, 10);
    EXPECT_DOUBLE_EQ(twice.days[1].profit, 10);
}

TEST(TradingAccount, BothSidesHeldAreBothValued)
{
    // Long 7 at 10, then a short add of 2 at 11 while long; both are still
    // held on the latest day, valued at 12.
    const Days d = days("Bs ", {10, 11, 12});
    const TradingResult r = simulateTrading(d.bars, d.codes, kChinaFutures, GainCalcMethod{0});
    EXPECT_EQ(r.days[2].closeLots, 9);
    EXPECT_DOUBLE_EQ(r.total, 7 * 2 - 2 * 1);
}
