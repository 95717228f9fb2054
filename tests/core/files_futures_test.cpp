// Futures coefficient tables and history grids.
#include "core/files/futures_history.h"
#include "core/files/futures_tables.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {
// A synthesis row has 13 comma fields: time, two weights, composite, overRiseFall, two price
// texts, four energies, volume text and composite text. "4e1" shows that energies accept exponent
// form and read it as 40.
const QByteArray kSynthesisRow = "1700000000,10,20,30,-40,up,flat,1.5,-2.25,3,4e1,vol,comp";
} // namespace

TEST(FuturesTables, SynthesisRowsInFieldOrder)
{
    // A synthesis table is a row count followed by ';'-ended rows, with no contract code. The
    // second row here has time -1.
    const auto table = parseFuturesSynthesis("2;" + kSynthesisRow + ";-1,0,0,5,6,a,b,0,0,0,0,c,d;");
    ASSERT_TRUE(table.has_value());
    EXPECT_TRUE(table->contract.isEmpty());
    ASSERT_EQ(table->rows.size(), 2);
    const FuturesRow& row = table->rows[0];
    EXPECT_EQ(row.time, 1700000000);
    EXPECT_EQ(row.weight1, 10);
    EXPECT_EQ(row.weight2, 20);
    EXPECT_EQ(row.composite, 30);
    EXPECT_EQ(row.overRiseFall, -40);
    EXPECT_EQ(row.priceText1, "up");
    EXPECT_EQ(row.priceText2, "flat");
    EXPECT_DOUBLE_EQ(row.retailEnergy, 1.5);
    EXPECT_DOUBLE_EQ(row.solidEnergy, -2.25);
    EXPECT_DOUBLE_EQ(row.largeEnergy, 3);
    EXPECT_DOUBLE_EQ(row.mainEnergy, 40);
    EXPECT_EQ(row.volumeText, "vol");
    EXPECT_EQ(row.compositeText, "comp");
    EXPECT_TRUE(row.signalText.isEmpty());
    EXPECT_EQ(table->rows[1].time, -1);   // the forecast row
}

TEST(FuturesTables, ContractTablesCarryTheirCodeAndASignalText)
{
    // A contract table starts with its code, and each row has a fourteenth field, the signal text.
    // Fields after the signal text are ignored.
    const auto table = parseFuturesContract("A004;1;" + kSynthesisRow + ",buy now,ignored;");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->contract, "A004");
    ASSERT_EQ(table->rows.size(), 1);
    EXPECT_EQ(table->rows[0].signalText, "buy now");
    // A contract row without its signal text is incomplete.
    EXPECT_TRUE(parseFuturesContract("A004;1;" + kSynthesisRow + ";")->rows.isEmpty());
}

TEST(FuturesTables, RowCountIsCappedByTheRowsPresent)
{
    struct Case {
        const char* name;
        QByteArray payload;
        std::optional<qsizetype> rows;
    };
    // The rows read are the smaller of the count and the valid rows present. A negative,
    // non-numeric or empty count refuses the whole table. A row with a missing field, an integer
    // above int range, NaN or infinity is dropped and the table kept, so "bad row then good" keeps
    // one row.
    const Case cases[] = {
        {"count below rows", "1;" + kSynthesisRow + ";" + kSynthesisRow + ";", 1},
        {"count above rows", "1000000000;" + kSynthesisRow + ";", 1},
        {"zero", "0;" + kSynthesisRow + ";", 0},
        {"count only", "5", 0},
        {"negative", "-1;" + kSynthesisRow + ";", std::nullopt},
        {"not a number", "x;" + kSynthesisRow + ";", std::nullopt},
        {"empty", "", std::nullopt},
        {"missing field", "1;1,2,3,4,5,a,b,1,2,3,4,v;", 0},
        {"integer overflow", "1;9999999999,2,3,4,5,a,b,1,2,3,4,v,c;", 0},
        {"nan energy", "1;1,2,3,4,5,a,b,nan,2,3,4,v,c;", 0},
        {"infinite energy", "1;1,2,3,4,5,a,b,1e400,2,3,4,v,c;", 0},
        {"bad row then good", "2;x;" + kSynthesisRow + ";", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = parseFuturesSynthesis(c.payload);
        ASSERT_EQ(table.has_value(), c.rows.has_value());
        if (table)
            EXPECT_EQ(table->rows.size(), *c.rows);
    }
}

TEST(FuturesTables, TextsAreCutToTheirFields)
{
    const QByteArray longText(200, 't');
    // Each 200-character text is cut: the two price texts and the volume text to 31 characters,
    // the composite text to 47 and the signal text to 127.
    const auto table = parseFuturesContract("B001;1;1,2,3,4,5," + longText + "," + longText + ",1,2,3,4,"
                                            + longText + "," + longText + "," + longText + ";");
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->rows.size(), 1);
    const FuturesRow& row = table->rows[0];
    EXPECT_EQ(row.priceText1.size(), 31);
    EXPECT_EQ(row.priceText2.size(), 31);
    EXPECT_EQ(row.volumeText.size(), 31);
    EXPECT_EQ(row.compositeText.size(), 47);
    EXPECT_EQ(row.signalText.size(), 127);
}

TEST(FuturesTables, ContractCodeMustBeACode)
{
    // The code may be neither empty nor 16 characters long, and a code without its count is
    // refused.
    EXPECT_FALSE(parseFuturesContract(";1;").has_value());
    EXPECT_FALSE(parseFuturesContract(QByteArray(16, 'A') + ";1;").has_value());
    EXPECT_FALSE(parseFuturesContract("A001").has_value());
}

TEST(FuturesTables, SlotsByContractIgnoringCase)
{
    // Only five contracts have slots, matched without case: 0000 is 0, A001 is 1, A004 is 2, A007
    // is 3 and B001 is 4. A002 and an empty code have none.
    EXPECT_EQ(futuresSlotForContract("0000"), 0);
    EXPECT_EQ(futuresSlotForContract("A001"), 1);
    EXPECT_EQ(futuresSlotForContract("a004"), 2);
    EXPECT_EQ(futuresSlotForContract("A007"), 3);
    EXPECT_EQ(futuresSlotForContract("b001"), 4);
    EXPECT_FALSE(futuresSlotForContract("A002").has_value());
    EXPECT_FALSE(futuresSlotForContract("").has_value());
}

TEST(FuturesHistory, GridFromHeaderAndRows)
{
    // A history payload is contract, column count, row count and then rows, and the title row is
    // the first of the three counted rows. Short rows are padded with empty cells, and long ones
    // are cut to the column count.
    const auto history = parseFuturesHistory("A001;3;3;Time,新倉量,平倉量;09:00,3;10:00,0,1,extra;");
    ASSERT_TRUE(history.has_value());
    EXPECT_EQ(history->contract, "A001");
    EXPECT_EQ(history->columns, 3);
    ASSERT_EQ(history->rows.size(), 3);
    EXPECT_EQ(history->rows[0][1], "新倉量");
    EXPECT_EQ(history->rows[1], (QList<QByteArray>{"09:00", "3", ""}));   // padded
    EXPECT_EQ(history->rows[2], (QList<QByteArray>{"10:00", "0", "1"}));  // extra cell dropped
}

TEST(FuturesHistory, DeclaredCountsAreCappedBeforeAllocating)
{
    struct Case {
        const char* name;
        QByteArray payload;
        std::optional<int> columns;
        qsizetype rows;
    };
    QByteArray manyRows;
    for (int i = 0; i < 3000; ++i)
        manyRows += "a,b;";
    // Declared counts are cut before use. Columns are capped at kFuturesHistoryMaxColumns, and
    // rows at both the rows present and kFuturesHistoryMaxRows. Rows are further limited so that
    // rows times columns stays within kFuturesHistoryMaxCells, so 64 columns over 3000 rows gives
    // kFuturesHistoryMaxCells / 64 rows. Zero columns yields no rows, zero rows keeps the column
    // count, and a bad header refuses the payload.
    const Case cases[] = {
        {"huge counts, one row", "A001;2000000000;2000000000;a,b;", kFuturesHistoryMaxColumns, 1},
        {"rows above actual", "A001;2;50;a,b;c,d;", 2, 2},
        {"rows below actual", "A001;2;1;a,b;c,d;", 2, 1},
        {"row cap", "A001;2;1000000;" + manyRows, 2, kFuturesHistoryMaxRows},
        {"cell cap", "A001;64;1000000;" + manyRows, 64, kFuturesHistoryMaxCells / 64},
        {"zero columns", "A001;0;5;a;b;", 0, 0},
        {"zero rows", "A001;5;0;a;b;", 5, 0},
        {"negative", "A001;-1;5;a;", std::nullopt, 0},
        {"not a number", "A001;x;5;a;", std::nullopt, 0},
        {"header cut short", "A001;2", std::nullopt, 0},
        {"contract too long", QByteArray(16, 'A') + ";2;2;a;", std::nullopt, 0},
        {"empty", "", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto history = parseFuturesHistory(c.payload);
        ASSERT_EQ(history.has_value(), c.columns.has_value());
        if (!history)
            continue;
        EXPECT_EQ(history->columns, *c.columns);
        EXPECT_EQ(history->rows.size(), c.rows);
        // However rows were cut or padded, every row must end up exactly columns cells wide.
        for (const auto& row : history->rows)
            ASSERT_EQ(row.size(), history->columns);
    }
}
