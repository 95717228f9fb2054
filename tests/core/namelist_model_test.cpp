// The stock name list model: rows, selection, and the visible-row requests
// of list-quote mode.
#include "core/namelist/name_list_model.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using market_test::record;

std::vector<STOCK_NAME> shares(int count)
{
    std::vector<STOCK_NAME> out;
    for (int i = 0; i < count; ++i) {
        const QByteArray raw = QByteArray::number(600000 + i);
        out.push_back(record('1' + raw, 1, raw));
    }
    return out;
}

TEST(NameListModel, ScrollingSendsTheVisibleRowsOnlyWhenTheyChange)
{
    NameListModel model;
    model.setList(shares(10));
    model.setViewport(0, 3);
    EXPECT_EQ(model.setQuoteMode(true), QByteArray("1,600000;1,600001;1,600002;"));
    EXPECT_EQ(model.checkVisibleRows(false), std::nullopt);   // a redraw asks nothing
    EXPECT_EQ(model.checkVisibleRows(true), QByteArray("1,600000;1,600001;1,600002;"));

    model.setViewport(1, 3);
    EXPECT_EQ(model.checkVisibleRows(false), QByteArray("1,600001;1,600002;1,600003;"));
    model.setViewport(0, 3);   // back to the same rows: the cache changed again
    EXPECT_EQ(model.checkVisibleRows(false), QByteArray("1,600000;1,600001;1,600002;"));

    // Off: one empty request stops the quotes; scrolling then asks nothing.
    EXPECT_EQ(model.setQuoteMode(false), QByteArray());
    model.setViewport(4, 3);
    EXPECT_EQ(model.checkVisibleRows(true), std::nullopt);
}

TEST(NameListModel, VisibleRowsAreBoundedByTheList)
{
    NameListModel model;
    std::vector<STOCK_NAME> list = shares(4);
    list[1].kind = 0;              // no kind: not asked for
    list[2].setRawCode("60");      // too short a raw code
    model.setList(list);
    model.setViewport(2, 50);      // a tall widget over a short list
    EXPECT_EQ(model.visibleRows(), 2);
    model.setViewport(0, 50);
    EXPECT_EQ(model.setQuoteMode(true), QByteArray("1,600000;1,600003;"));
}

TEST(NameListModel, RequestTextStaysWithinOneFrameAndEndsOnAWholeRow)
{
    NameListModel model;
    model.setList(shares(7000));   // 9 bytes a row: more than one frame holds
    model.setViewport(0, 7000);
    const std::optional<QByteArray> text = model.setQuoteMode(true);
    ASSERT_TRUE(text);
    EXPECT_LE(text->size(), kMaxVisibleRowText);
    EXPECT_GT(text->size(), kMaxVisibleRowText - 20);
    EXPECT_TRUE(text->endsWith(';'));
    EXPECT_EQ(text->count(';'), text->count(','));
}

TEST(NameListModel, StepMovesTheSelectionWithinTheListAndKeepsItOnScreen)
{
    NameListModel model;
    model.setList(shares(10));
    model.setViewport(0, 4);
    EXPECT_EQ(model.selected(), 0);
    EXPECT_EQ(model.step(-1), std::nullopt);   // already at the top
    const std::optional<STOCK_NAME> next = model.step(5);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->rawCodeBytes(), QByteArrayView("600005"));
    EXPECT_EQ(model.topRow(), 2);
    EXPECT_EQ(model.step(100)->rawCodeBytes(), QByteArrayView("600009"));
    EXPECT_EQ(model.step(1), std::nullopt);

    NameListModel empty;
    EXPECT_EQ(empty.step(1), std::nullopt);
    EXPECT_FALSE(empty.select(0));
}

TEST(NameListModel, ANewListResetsQuotesARefreshKeepsThem)
{
    NameListModel model;
    model.setList(shares(3));
    model.setViewport(0, 3);
    model.select(2);
    model.applyQuotes("E1,A600001,B2,N1500");
    EXPECT_DOUBLE_EQ(model.quote(1).latest, 15.0);

    model.setList(shares(3), true);
    EXPECT_DOUBLE_EQ(model.quote(1).latest, 15.0);
    EXPECT_EQ(model.selected(), 2);

    model.setList(shares(3));
    EXPECT_DOUBLE_EQ(model.quote(1).latest, 0.0);
    EXPECT_EQ(model.selected(), 0);
}

TEST(NameListModel, RefreshTakesCurrentFieldsButKeepsTheListsName)
{
    StockTable table;
    STOCK_NAME fresh = record("1600001", 1, "600001");
    fresh.signalState = 7;
    fresh.setName("TABLE");
    market_test::fillTable(table, {fresh});
    NameListModel model;
    std::vector<STOCK_NAME> list = shares(2);
    list[1].setName("MINE");
    model.setList(list);
    model.refreshFromTable(table);
    EXPECT_EQ(model.stock(1).signalState, 7);
    EXPECT_EQ(model.stock(1).nameBytes(), QByteArrayView("MINE"));
    EXPECT_EQ(model.letter(1), 'B');
    EXPECT_EQ(model.stock(0).signalState, 0);   // unknown to the table: kept as it was
}

} // namespace
} // namespace qdx
