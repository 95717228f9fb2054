// The offline forms of the stock table: the binary file of 76-byte records
// and the legacy text (reply type 3, StockName.dat).
#include "core/market/legacy_stock_table.h"
#include "core/market/stock_table.h"
#include "core/market/stock_table_file.h"
#include "core/market/stock_table_reply.h"
#include "core/market/watch_lists.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::market_test;

namespace {

// Ten records with codes "2310" to "2319", serialised into a 760-byte file image.
QByteArray imageOfTen()
{
    QList<STOCK_NAME> records;
    for (int i = 0; i < 10; ++i)
        records.append(record("23" + QByteArray::number(10 + i)));
    return stockTableFileImage(std::span<const STOCK_NAME>(records.data(), std::size_t(records.size())));
}

} // namespace

TEST(StockTableFile, NamesFollowTheRegion)
{
    EXPECT_EQ(stockTableFileName(Region::China), "ChinaSNameNew.dat");
    EXPECT_EQ(stockTableFileName(Region::Taiwan), "SNameNew.dat");
}

TEST(StockTableFile, SizeMustBeANonEmptyMultipleOf76)
{
    struct Case { qsizetype size; bool taken; int count; };
    const Case cases[] = {{760, true, 10}, {761, false, 0}, {759, false, 0}, {76, true, 1}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        StockTable table;
        // The one-record table lets each refused case show that the previous table is left
        // untouched.
        fillTable(table, {record("9999")});
        QByteArray image = imageOfTen();
        // resize either cuts the image or pads it with zero bytes. 761 and 759 are not whole
        // records, while 76 keeps only the first record.
        image.resize(c.size, '\0');
        const auto result = LoadStockTableFile(table, nullptr, image, optionsFor(Region::Taiwan));
        EXPECT_EQ(result.status == StockLoadStatus::Applied, c.taken);
        EXPECT_EQ(result.applied, c.count);
        EXPECT_EQ(table.count(), c.taken ? c.count : 1);
    }
}

TEST(StockTableFile, SavedTableLoadsBackAndRelinksWatchLists)
{
    StockLoadOptions options = optionsFor(Region::China);
    // keepFileImage makes the reply load also return the bytes it would save: three records of 76
    // bytes here.
    options.keepFileImage = true;
    StockTable online;
    const auto saved = LoadStockTableReply(
        online, nullptr,
        longPart(3, 1, 0, {longRecord(2, 1, "000002", gb("万科")), longRecord(2, 1, "000001", gb("平安")),
                           longRecord(4, 0, "CU2409", "CU")}),
        false, options);
    ASSERT_EQ(saved.fileImage.size(), 3 * 76);

    WatchLists watch;
    const QList<QByteArray> codes = {"Q000001"};
    watch.setGroup(3, "G", codes);
    StockTable offline;
    // Watch group 3 holds only "Q000001". Loading the file links that slot to the table record,
    // which carries the name padded to eight bytes as the long form stores it.
    const auto result = LoadStockTableFile(offline, &watch, saved.fileImage, optionsFor(Region::China));
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(offline.isLoaded());
    EXPECT_EQ(codesOf(offline.records()), codesOf(online.records()));   // the run sort again
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(offline.at(i), online.at(i));
    EXPECT_TRUE(offline.futuresList().isEmpty());   // the file builds no kind lists
    EXPECT_EQ(watch.group(3).slots[0].nameBytes(), gb("平安") + "    ");
}

// Six of the ten records are damaged. Records 0 to 2 are refused, and records 3 to 5 are repaired
// and kept, giving 7 applied and 3 skipped.
TEST(StockTableFile, RecordsAreCheckedLikeServerData)
{
    QByteArray image = imageOfTen();
    const auto put = [&](int recordIndex, std::size_t offset, QByteArrayView bytes) {
        image.replace(recordIndex * 76 + qsizetype(offset), bytes.size(), bytes.toByteArray());
    };
    put(0, STOCK_NAME::kCodeOffset, QByteArray("../x\0", 5));       // a path, not a code
    put(1, STOCK_NAME::kDecimalsOffset, "\x20");                      // 32 decimals
    put(2, STOCK_NAME::kRawCodeOffset, QByteArray("a/b\0", 4));
    // The 16-byte code with no terminator is kept as its first 15 bytes; with records 0 to 2
    // dropped, this record becomes table.at(0).
    put(3, STOCK_NAME::kCodeOffset, QByteArray(16, '7'));            // no terminator
    put(4, STOCK_NAME::kPriceScaleOffset, QByteArray(4, '\0'));      // scale follows decimals
    put(5, STOCK_NAME::kSignalStateOffset, "\x63");
    StockTable table;
    const auto result = LoadStockTableFile(table, nullptr, image, optionsFor(Region::Taiwan));
    EXPECT_EQ(result.applied, 7);
    EXPECT_EQ(result.skipped, 3);
    EXPECT_EQ(str(table.at(0).codeBytes()), std::string(15, '7'));
    // table.at(1) is record 4: its zeroed scale is rebuilt from decimals 2 as 100.
    EXPECT_EQ(table.at(1).priceScale, 100u);
    // table.at(2) is record 5, whose out-of-range state 99 is reset to 0.
    EXPECT_EQ(table.at(2).signalState, 0);
}

TEST(LegacyStockTable, RecordsEndWithADot)
{
    StockTable table;
    // Fields are code,name,kind,market,decimals and each record ends at '.'. "1101,missing,96,0"
    // has only four fields, ".." leaves an empty record, and the trailing "8888" text has no
    // closing dot.
    const auto result = LoadLegacyStockTable(
        table, nullptr,
        "2330," + big5("台積電") + ",96,0,2.2317,HH,96,0,2.1101,missing,96,0..8888,TAIL,96,0,2",
        optionsFor(Region::Taiwan));
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.applied, 2);
    EXPECT_EQ(result.skipped, 2);   // the record missing a field and the empty one
    EXPECT_EQ(codesOf(table.records()), (std::vector<std::string>{"2330", "2317"}));
    EXPECT_EQ(table.at(0).nameBytes(), big5("台積電"));   // no padding in this form
    EXPECT_EQ(table.FindStockByCode("8888"), nullptr);      // no '.' after it: not a record
}

TEST(LegacyStockTable, ReplacesTheTableAndItsKindLists)
{
    StockTable table;
    // Part 0 of two leaves a multi-part load in progress, with a futures record already in the
    // table.
    LoadStockTableReply(table, nullptr, longPart(2, 2, 0, {longRecord(4, 0, "CU2409", "CU")}), false,
                        optionsFor(Region::China));
    // The legacy text replaces both the records and the futures list, and drops the pending
    // multi-part state.
    LoadLegacyStockTable(table, nullptr, "Q000001,A,2,1,2.", optionsFor(Region::China));
    EXPECT_EQ(codesOf(table.records()), (std::vector<std::string>{"Q000001"}));
    EXPECT_TRUE(table.futuresList().isEmpty());
    // The interrupted multi-part load cannot be continued afterwards.
    EXPECT_EQ(LoadStockTableReply(table, nullptr, longPart(2, 2, 1, {longRecord(4, 0, "CU2410", "CU")}),
                                  false, optionsFor(Region::China)).status,
              StockLoadStatus::Ignored);
    // A text without any record leaves the table alone.
    EXPECT_EQ(LoadLegacyStockTable(table, nullptr, "2330,A,96,0,2", optionsFor(Region::China)).status,
              StockLoadStatus::Ignored);
    EXPECT_EQ(table.count(), 1);
}
