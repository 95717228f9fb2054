// The trading page's table: rows newest first under the total row, texts
// and colours of the cells, and a method change that reads no payload.
#include "performance_test_support.h"
#include "core/link/reply_route.h"
#include "core/market/stock_kind.h"
#include "core/performance/trading_table.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::day_test;
using qdx::performance_test::taiwanLoad;

namespace {

struct Fixture {
    StockTable table;
    STOCK_NAME shown = stock("2330", "2330", kKindListed, 13);
    TradingTable trading{Region::Taiwan};
    SeriesContext context;

    Fixture()
    {
        fillTable(table, {shown});
        context.region = Region::Taiwan;
        context.shown = &shown;
        context.table = &table;
        trading.setStock(shown);
    }

    BarFormResult load(const QByteArray& payload)
    {
        return trading.apply(WindowMessage::Data, int(RoutingTag::DayChart), payload, context);
    }
};

} // namespace

TEST(TradingTable, RowsRunNewestFirstUnderTheTotal)
{
    Fixture f;
    ASSERT_EQ(f.load(taiwanLoad()).status, BarFormStatus::Applied);
    ASSERT_TRUE(f.trading.loaded());
    EXPECT_EQ(f.trading.rowCount(), 7);   // the total and six days; no row for the placeholder
    EXPECT_EQ(f.trading.barOfRow(1), 5);
    EXPECT_EQ(f.trading.barOfRow(6), 0);
    EXPECT_EQ(f.trading.cell(1, 0).text, QStringLiteral("24/01/06"));
    EXPECT_EQ(f.trading.cell(6, 0).text, QStringLiteral("24/01/01"));
    EXPECT_EQ(f.trading.cell(6, 0).suffix, QString());   // the first 'S' only settles the position

    // Day 2 (row 4): bought 10 at 10.00 under the default method, marked up in red.
    EXPECT_EQ(f.trading.cell(4, 0).suffix, QStringLiteral("↑"));
    EXPECT_EQ(f.trading.cell(4, 0).suffixColour, TradingColour::Red);
    EXPECT_EQ(f.trading.cell(4, 2).text, QStringLiteral("   10.00"));
    EXPECT_EQ(f.trading.cell(4, 3).text, QStringLiteral("  10"));
    EXPECT_EQ(f.trading.cell(4, 3).colour, TradingColour::Yellow);
    // Day 4 (row 2): sold at 10.50 for 105000 - 149 - 315, against 100142.
    EXPECT_EQ(f.trading.cell(2, 0).suffix, QStringLiteral("↓"));
    EXPECT_EQ(f.trading.cell(2, 4).text, QStringLiteral("   10.50"));
    EXPECT_EQ(f.trading.cell(2, 4).colour, TradingColour::Red);   // above day 3's close
    EXPECT_EQ(f.trading.cell(2, 5).text, QStringLiteral("  10"));
    EXPECT_EQ(f.trading.cell(2, 1).text, QStringLiteral("  4394.0"));
    EXPECT_EQ(f.trading.cell(0, 1).text, QStringLiteral("    4394"));
    // Nothing traded: blank, not zero.
    EXPECT_EQ(f.trading.cell(3, 1).text, QString());
    EXPECT_EQ(f.trading.cell(3, 2).text, QString());
}

TEST(TradingTable, LineStateAndTrendColumns)
{
    Fixture f;
    f.load(taiwanLoad());
    // Day 3: close 10.2 over decision 10.1, under navigation 10.3.
    EXPECT_EQ(f.trading.cell(3, 6).text, QStringLiteral("   10.10"));
    EXPECT_EQ(f.trading.cell(3, 6).colour, TradingColour::Red);    // above day 2's close of 10
    EXPECT_EQ(f.trading.cell(3, 7).text, QStringLiteral("   10.30"));
    EXPECT_EQ(f.trading.cell(3, 8).text, QStringLiteral("中空短多"));
    // Day 5: close 10.5 over both lines.
    EXPECT_EQ(f.trading.cell(1, 8).text, QStringLiteral("中多短多"));
    // Day 0: no older bar, so no comparison colour; close on both lines.
    EXPECT_EQ(f.trading.cell(6, 6).colour, TradingColour::White);
    EXPECT_EQ(f.trading.cell(6, 8).text, QStringLiteral("中多短多"));
    // The long/short value: no energies yet, so closeMinusDecision / close x 100.
    EXPECT_EQ(f.trading.cell(3, 9).text, QStringLiteral("  0.98"));
    EXPECT_EQ(f.trading.cell(3, 9).colour, TradingColour::Fuchsia);
    EXPECT_EQ(f.trading.cell(2, 9).colour, TradingColour::Aqua);
    EXPECT_EQ(f.trading.cell(6, 9).colour, TradingColour::Gray);
}

TEST(TradingTable, MethodChangeRecalculatesWithoutRebuilding)
{
    Fixture f;
    f.load(taiwanLoad());
    const int rebuilds = f.trading.rebuilds();
    f.trading.setMethod(GainCalcMethod{0});
    EXPECT_EQ(f.trading.rebuilds(), rebuilds);
    EXPECT_EQ(f.trading.cell(4, 3).text, QStringLiteral("   7"));
    EXPECT_EQ(f.trading.cell(2, 5).text, QStringLiteral("   7"));
    EXPECT_NE(f.trading.cell(0, 1).text, QStringLiteral("    4394"));
}

TEST(TradingTable, NothingIsComputedBeforeALoadOrForAnotherInstrument)
{
    Fixture f;
    f.trading.setMethod(GainCalcMethod{1});
    EXPECT_FALSE(f.trading.loaded());
    EXPECT_EQ(f.trading.recalculations(), 0);
    EXPECT_EQ(f.trading.cell(0, 1).text, QString());

    QByteArray other = taiwanLoad();
    other.replace(0, 4, "2317");
    EXPECT_EQ(f.load(other).status, BarFormStatus::Ignored);
    EXPECT_FALSE(f.trading.loaded());

    // A load of fewer bars leaves no rows of the longer series behind.
    f.load(taiwanLoad());
    const int32_t t = dayTime(2024, 2, 1);
    f.load(binaryForm("2330", "2", 2, {{t, 10, 10.5, 9.5, 10, 100, "0;10;9;;"}, {0, 10, 10, 10, 10, 0, "0;10;9;;"}}));
    EXPECT_EQ(f.trading.rowCount(), 2);
    EXPECT_EQ(f.trading.cell(1, 0).text, QStringLiteral("24/02/01"));
    EXPECT_EQ(f.trading.cell(2, 0).text, QString());
}
