// The 50 server stock lists hold copies of the records the server names.
#include "core/market/server_stock_lists.h"
#include "core/market/stock_table.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::market_test;

TEST(ServerStockLists, FillKeepsFoundStocksUpToAHundred)
{
    StockTable table;
    QList<STOCK_NAME> records;
    for (int i = 0; i < 150; ++i)
        records.append(record("Q" + QByteArray::number(100000 + i), 2, QByteArray::number(100000 + i)));
    fillTable(table, records);

    // The first two refs are absent from the table: there is no 999999, and 100000 exists only as
    // kind 2, not kind 1. Both are skipped, so the list starts at Q100000.
    std::vector<KindCodeRef> members{{2, "999999"}, {1, "100000"}};
    for (int i = 0; i < 150; ++i)
        members.push_back({2, QByteArray::number(100000 + i)});
    ServerStockLists lists;
    // List indices run 0 to 49, so index 49 is filled and index 50 is refused.
    EXPECT_TRUE(lists.fill(49, 3, members, table));
    EXPECT_FALSE(lists.fill(50, 3, members, table));
    const ServerStockList& list = lists.list(49);
    EXPECT_EQ(list.listKind, 3);
    // Of the 150 stocks found, only the first kMaxServerListStocks in member order are kept.
    ASSERT_EQ(list.count(), kMaxServerListStocks);
    EXPECT_EQ(str(list.stocks[0].codeBytes()), "Q100000");

    // Copies: a new table leaves them intact.
    table.startTable(0);
    // stocks[99] is the hundredth stock found, Q100099, and it is still readable after the table
    // is emptied.
    EXPECT_EQ(str(lists.list(49).stocks[99].codeBytes()), "Q100099");
}
