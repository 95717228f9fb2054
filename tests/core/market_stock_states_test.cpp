// Stock states (reply 254): one state character, then a code.
#include "core/market/stock_states.h"
#include "core/market/stock_table.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::market_test;

// Each item is a state character followed by a code. The expected states show the character read
// as its offset from '0': '0' to '9' give 0 to 9, ':' gives 10 and '=' gives 13. '>' and '/' fall
// outside that range and change nothing.
TEST(StockStates, StateCharacterGoesToTheRecordFoundForTheCode)
{
    struct Case { QByteArray item; int state; };   // -1: nothing changes
    const Case cases[] = {
        {"32330", 3}, {"02330", 0}, {"92330", 9}, {":2330", 10}, {"<2330", 12}, {"=2330", 13},
        {">2330", -1}, {"/2330", -1}, {"A2330", -1}, {"39999", -1}, {"3", -1}, {"323", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        StockTable table;
        // "23301" sits right after "2330", so a match that stopped at a prefix would hit the wrong
        // record; only index 1 may change.
        fillTable(table, {record("2317"), record("2330"), record("23301"), record("1101")});
        for (int i = 0; i < table.count(); ++i)
            table.setSignalState(i, 5);
        const auto result = LoadStockStates(table, c.item + ";");
        EXPECT_EQ(result.set, c.state < 0 ? 0 : 1);
        for (int i = 0; i < table.count(); ++i)
            EXPECT_EQ(table.at(i).signalState, (i == 1 && c.state >= 0) ? c.state : 5) << i;
    }
}

TEST(StockStates, ManyItemsAndNothingBeforeATableIsLoaded)
{
    StockTable table;
    EXPECT_FALSE(LoadStockStates(table, "32330;").applied);

    fillTable(table, {record("2330"), record("2317"), record("1101")});
    // The empty items are passed over without being counted, so only "x" adds to skipped.
    const auto result = LoadStockStates(table, ";12330;;22317;x;31101");   // no final ';'
    EXPECT_TRUE(result.applied);
    EXPECT_EQ(result.set, 3);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(table.at(0).signalState, 1);
    EXPECT_EQ(table.at(1).signalState, 2);
    EXPECT_EQ(table.at(2).signalState, 3);
}
