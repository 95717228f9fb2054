// Stock table replies 237 (short form) and 238 (long form): codes, names,
// multi-part loads, refused headers and records, and the completion steps.
#include "core/market/stock_table_reply.h"
#include "core/market/stock_table.h"
#include "core/market/stock_table_file.h"
#include "core/market/watch_lists.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::market_test;

namespace {

StockLoadResult loadLong(StockTable& table, const QByteArray& payload,
                         const StockLoadOptions& options = optionsFor(Region::China),
                         WatchLists* watchLists = nullptr)
{
    // The false argument selects the long form (238) rather than the short form (237).
    return LoadStockTableReply(table, watchLists, payload, false, options);
}

// A complete two-record China table.
void loadSmallTable(StockTable& table)
{
    // Kind 1 and kind 2 with market 1 give the codes "1600000" and "Q000001"; a total of 2 in one
    // part completes the load.
    ASSERT_TRUE(loadLong(table, longPart(2, 1, 0, {longRecord(1, 1, "600000", gb("浦发银行")),
                                                   longRecord(2, 1, "000001", gb("平安银行"))}))
                    .completed);
}

} // namespace

// The China code puts one prefix byte before the raw code. The cases show that byte chosen by kind
// and rising with the market: kind 1 with market 0 gives '0', and kind 2 with market 1 gives 'Q'
// where market 0 gives 'P'. Taiwan uses the raw code as the code, and both regions keep the raw
// code separately.
TEST(StockTableReply, LongFormCodeIsPrefixPlusRawInChinaAndRawInTaiwan)
{
    struct Case { int kind; int market; const char* raw; QByteArray china; };
    const Case cases[] = {
        {2, 1, "000001", "Q000001"},
        {1, 0, "000001", "0000001"},
        {3, 1, "IF2406", "qIF2406"},
        {4, 2, "CU2409", "\x92" "CU2409"},
        {5, 3, "AU9999", "\x97" "AU9999"},
        {176, 1, "EURUSD", "\xB1" "EURUSD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        // Each region loads the same record into a fresh table, so the two code forms are compared
        // from identical input.
        for (Region region : {Region::China, Region::Taiwan}) {
            StockTable table;
            loadLong(table, longPart(1, 1, 0, {longRecord(c.kind, c.market, c.raw, "NAME5678")}),
                     optionsFor(region));
            ASSERT_EQ(table.count(), 1);
            const STOCK_NAME& r = table.at(0);
            EXPECT_EQ(r.codeBytes(), region == Region::China ? c.china : QByteArray(c.raw));
            EXPECT_EQ(r.rawCodeBytes(), c.raw);
            EXPECT_EQ(r.kind, c.kind);
            EXPECT_EQ(r.market, c.market);
        }
    }
}

TEST(StockTableReply, LongFormFieldsAndShortNamesPaddedToEight)
{
    StockLoadOptions options = optionsFor(Region::Taiwan);
    // classTexts and groupTexts are the lists from which each record's group number is derived.
    options.classTexts = {big5("電子零組件"), big5("金融保險"), big5("其他")};
    options.groupTexts = {big5("金融"), big5("電子")};
    StockTable table;
    const auto result = loadLong(table, longPart(5, 1, 0, {
        longRecord(96, 12, "2330", big5("台積"), 2, 1),    // 4-byte name
        longRecord(96, 0, "2882", big5("國泰金控"), 3, 2),  // 8 bytes: unchanged
        longRecord(128, 0, "5483", "AB", 0, 3),            // class without a group
        longRecord(160, 0, "TSE", "", 0, 9),               // class beyond the list
        longRecord(168, 0, "STW", "STW INDEX FUT", 4, 0),
    }), options);
    EXPECT_EQ(result.applied, 5);
    ASSERT_EQ(table.count(), 5);

    struct Expect { QByteArray name; int decimals; unsigned scale; int classNo; int group; };
    // Decimals set priceScale to ten to that power, so 2 gives 100 and 4 gives 10000. Names
    // shorter than eight bytes are padded with spaces; longer ones stay as sent. The group is the
    // 1-based position in groupTexts of the text matching the class text: class 1 (電子零組件) gets 電子,
    // group 2, and class 2 (金融保險) gets 金融, group 1. Class 3 matches no group and class 9 has no
    // class text, so both get 0.
    const Expect expected[] = {
        {big5("台積") + "    ", 2, 100, 1, 2},
        {big5("國泰金控"), 3, 1000, 2, 1},
        {"AB      ", 0, 1, 3, 0},
        {"        ", 0, 1, 9, 0},
        {"STW INDEX FUT", 4, 10000, 0, 0},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const STOCK_NAME& r = table.at(i);
        EXPECT_EQ(r.nameBytes(), expected[i].name);
        EXPECT_EQ(r.decimals, expected[i].decimals);
        EXPECT_EQ(r.priceScale, expected[i].scale);
        EXPECT_EQ(r.classNo, expected[i].classNo);
        EXPECT_EQ(r.classGroupNo, expected[i].group);
        // Every record loaded here starts with signal state 0.
        EXPECT_EQ(r.signalState, 0);
    }
    // Taiwan accepts market 12 for kind 96, whereas in China a kind-1 market above 7 is refused.
    EXPECT_EQ(table.at(0).market, 12);
}

TEST(StockTableReply, LongFormSkipsRecordsItCannotHoldSafely)
{
    struct Case { const char* why; QByteArray record; Region region; };
    // The China code needs one byte for the prefix, so a 15-byte raw code fails there, while
    // Taiwan refuses only at 16 bytes. Codes containing '/', '\\' or a space are refused in either
    // region.
    const Case cases[] = {
        {"missing name field", "1,0,0,2,600000", Region::China},
        {"kind not in the table", longRecord(7, 0, "600000", "X"), Region::China},
        {"market outside kind 1", longRecord(1, 8, "600000", "X"), Region::China},
        {"market outside kind 4", longRecord(4, 4, "CU2409", "X"), Region::China},
        {"market outside kind 176", longRecord(176, 3, "EURUSD", "X"), Region::China},
        {"Taiwan kind in China mode", longRecord(96, 0, "2330", "X"), Region::China},
        {"decimals 9", longRecord(1, 0, "600000", "X", 9), Region::China},
        {"decimals -1", longRecord(1, 0, "600000", "X", -1), Region::China},
        {"class 256", longRecord(1, 0, "600000", "X", 2, 256), Region::China},
        {"kind not a number", "x,0,0,2,600000,X", Region::China},
        {"empty raw code", longRecord(1, 0, "", "X"), Region::China},
        {"15-byte raw code has no room for the prefix", longRecord(1, 0, QByteArray(15, '1'), "X"),
         Region::China},
        {"16-byte raw code", longRecord(96, 0, QByteArray(16, '1'), "X"), Region::Taiwan},
        {"backslash in the code", longRecord(96, 0, "a\\b", "X"), Region::Taiwan},
        {"slash in the code", longRecord(96, 0, "a/b", "X"), Region::Taiwan},
        {"space in the code", longRecord(96, 0, "23 30", "X"), Region::Taiwan},
        {"record over 127 bytes", longRecord(96, 0, "2330", QByteArray(120, 'n')), Region::Taiwan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StockTable table;
        // Each bad record is followed by a good kind-2 record, so a skip must drop only the bad
        // one and go on loading the rest of the part.
        const auto result = loadLong(
            table, longPart(2, 1, 0, {c.record, longRecord(2, 0, "000002", "KEPT")}),
            optionsFor(c.region));
        EXPECT_EQ(result.status, StockLoadStatus::Applied);
        EXPECT_EQ(result.skipped, 1);
        ASSERT_EQ(table.count(), 1);
        EXPECT_EQ(table.at(0).rawCodeBytes(), "000002");
    }

    // The limits themselves are accepted.
    StockTable table;
    // These are the accepted limits: kind 1 with market 7, a 14-byte raw code that makes a 15-byte
    // China code, and decimals 8 giving a scale of 100,000,000. The 40-byte name in the second
    // record is cut to 31 bytes.
    loadLong(table, longPart(2, 1, 0, {longRecord(1, 7, QByteArray(14, '1'), QByteArray(31, 'n'), 8),
                                       longRecord(2, 0, "000002", QByteArray(40, 'n'))}));
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(table.at(0).codeBytes().size(), 15);
    EXPECT_EQ(table.at(0).priceScale, 100'000'000u);
    EXPECT_EQ(table.at(1).nameBytes(), QByteArray(31, 'n'));   // long names are cut, not refused
}

TEST(StockTableReply, TwoPartLoadFinishesOnlyWithTheLastPart)
{
    WatchLists watch;
    const QList<QByteArray> codes = {"Q000001", "\x90" "CU2409"};
    // The second code is the China code for CU2409 with kind 4 and market 0, so it can link only
    // once part 1 arrives.
    watch.setGroup(0, gb("自选"), codes);
    StockTable table;
    const auto options = optionsFor(Region::China);

    // Part 0 of 2 appends its records at once, so lookups find them. The table is still not marked
    // loaded, the kind lists stay empty and the watch slots stay unlinked until the last part.
    const auto first = loadLong(table, longPart(4, 2, 0, {longRecord(2, 1, "000001", gb("平安")),
                                                          longRecord(3, 1, "IF2406", "IF")}),
                                options, &watch);
    EXPECT_EQ(first.status, StockLoadStatus::Applied);
    EXPECT_FALSE(first.completed);
    EXPECT_EQ(codesOf(table.records()), (std::vector<std::string>{"Q000001", "qIF2406"}));
    EXPECT_FALSE(table.isLoaded());
    EXPECT_TRUE(table.futuresIndexList().isEmpty());
    EXPECT_TRUE(watch.group(0).slots[0].nameBytes().isEmpty());   // not linked yet
    ASSERT_NE(table.FindStockByCode("Q000001"), nullptr);           // lookups see part 0

    const auto second = loadLong(table, longPart(4, 2, 1, {longRecord(4, 0, "CU2409", "CU"),
                                                           longRecord(5, 0, "AU9999", "AU")}),
                                 options, &watch);
    EXPECT_TRUE(second.completed);
    EXPECT_EQ(second.applied, 2);
    EXPECT_EQ(table.count(), 4);
    EXPECT_TRUE(table.isLoaded());
    // Both watch codes now match records: slot 0 takes the padded name and slot 1 the futures
    // kind, while slot 2 stays empty.
    EXPECT_EQ(second.watchSlotsLinked, 2);
    EXPECT_EQ(watch.group(0).slots[0].nameBytes(), gb("平安") + "    ");
    EXPECT_EQ(watch.group(0).slots[1].kind, 4);
    EXPECT_TRUE(watch.group(0).slots[2].isEmptySlot());
    // Completion sorts records into kind lists: kind 3 into the futures index list, kind 4 into
    // futures and kind 5 into spot.
    EXPECT_EQ(codesOf(table.futuresIndexList().stocks), (std::vector<std::string>{"qIF2406"}));
    EXPECT_EQ(codesOf(table.futuresList().stocks), (std::vector<std::string>{"\x90" "CU2409"}));
    EXPECT_EQ(codesOf(table.spotList().stocks), (std::vector<std::string>{"\x94" "AU9999"}));
}

TEST(StockTableReply, RefusedHeadersChangeNothing)
{
    const QByteArray record = longRecord(2, 0, "000009", "NEW");
    struct Case { const char* why; QByteArray payload; };
    // Header fields are total, parts and index. A numeric field of eleven characters or a lone '-'
    // is not read as a number, and a later part is refused when no load is in progress.
    const Case cases[] = {
        {"total 0", longPart(0, 1, 0, {record})},
        {"negative total", longPart(-3, 1, 0, {record})},
        {"total over the cap", longPart(1'000'000'000, 1, 0, {record})},
        {"no parts", longPart(1, 0, 0, {record})},
        {"part index beyond the parts", longPart(2, 2, 2, {record})},
        {"negative part index", longPart(2, 2, -1, {record})},
        {"later part without part 0", longPart(2, 2, 1, {record})},
        {"header without the index", "2,1," + record},
        {"index without its comma", "2,1,0"},
        {"number with a sign only", "-,1,0," + record},
        {"number too long", "00000000001,1,0," + record},
        {"empty payload", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StockTable table;
        // Each case starts from a complete table, so the checks show that a refused header neither
        // clears it nor marks it unloaded.
        loadSmallTable(table);
        const auto before = codesOf(table.records());
        const auto result = loadLong(table, c.payload);
        EXPECT_EQ(result.status, StockLoadStatus::Ignored);
        EXPECT_FALSE(result.completed);
        EXPECT_EQ(codesOf(table.records()), before);
        EXPECT_TRUE(table.isLoaded());
    }
}

TEST(StockTableReply, OnlyTheNextPartOfTheSameTableIsAppended)
{
    const QByteArray record = longRecord(2, 0, "000009", "NEW");
    struct Case { const char* why; QByteArray payload; bool shortForm; };
    const Case cases[] = {
        {"part skipped", longPart(6, 3, 2, {record}), false},
        {"another total", longPart(7, 3, 1, {record}), false},
        {"another part count", longPart(6, 4, 1, {record}), false},
        {"other form", shortPart(6, 3, 1, {"Q000009,N,2,0,2"}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StockTable table;
        // Part 0 of three with total 6 starts a load. Any part other than index 1 with the same
        // total, part count and form is refused and leaves the single record.
        loadLong(table, longPart(6, 3, 0, {longRecord(2, 0, "000001", "A")}));
        EXPECT_EQ(LoadStockTableReply(table, nullptr, c.payload, c.shortForm,
                                      optionsFor(Region::China)).status,
                  StockLoadStatus::Ignored);
        EXPECT_EQ(table.count(), 1);
        // The load in progress goes on with its real next part.
        EXPECT_EQ(loadLong(table, longPart(6, 3, 1, {record})).applied, 1);
        EXPECT_EQ(loadLong(table, longPart(6, 3, 1, {record})).status, StockLoadStatus::Ignored);
    }
}

TEST(StockTableReply, PartZeroStartsOverAndAPartStopsAtTotal)
{
    StockTable table;
    loadSmallTable(table);
    // A new part 0 discards the complete table and starts again. With a total of 2, the part's
    // third record is not appended.
    const auto result = loadLong(table, longPart(2, 1, 0, {longRecord(2, 0, "000003", "A"),
                                                           longRecord(2, 0, "000004", "B"),
                                                           longRecord(2, 0, "000005", "C")}));
    EXPECT_EQ(result.applied, 2);
    EXPECT_EQ(codesOf(table.records()), (std::vector<std::string>{"P000003", "P000004"}));
    EXPECT_EQ(table.FindStockByCode("0600000"), nullptr);   // the old table is gone
}

TEST(StockTableReply, StocksOnlyBuildKeepsExchangeStocks)
{
    // The LM variant's config sets stocksOnly, which drops the kind-4 futures record and keeps
    // kinds 1 and 2.
    AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::LM), TextMode::Gb);
    const StockLoadOptions options = StockLoadOptions::from(config);
    ASSERT_TRUE(options.stocksOnly);
    StockTable table;
    const auto result = loadLong(table, longPart(3, 1, 0, {longRecord(1, 1, "600000", "A"),
                                                           longRecord(4, 0, "CU2409", "F"),
                                                           longRecord(2, 1, "000001", "B")}),
                                 options);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(codesOf(table.records()), (std::vector<std::string>{"1600000", "Q000001"}));
    EXPECT_TRUE(table.futuresList().isEmpty());
}

TEST(StockTableReply, ChinaSortsRunsAfterSavingTheArrivalOrder)
{
    StockLoadOptions options = optionsFor(Region::China);
    options.keepFileImage = true;
    StockTable table;
    // The arrival order is Q000002, Q000001, 1600001, 1600000, Q000000. Sorting within runs of the
    // same leading byte orders the two Q records and the two '1' records; the last Q forms a run
    // of its own and stays last.
    const auto result = loadLong(table, longPart(5, 1, 0, {
        longRecord(2, 1, "000002", "B"), longRecord(2, 1, "000001", "A"),
        longRecord(1, 1, "600001", "D"), longRecord(1, 1, "600000", "C"),
        longRecord(2, 1, "000000", "E")}), options);
    // Runs of one leading byte are sorted; runs keep their order.
    EXPECT_EQ(codesOf(table.records()), (std::vector<std::string>{
        "Q000001", "Q000002", "1600000", "1600001", "Q000000"}));
    EXPECT_EQ(table.at(0).nameBytes(), "A       ");
    EXPECT_EQ(table.FindStockByCode("Q00000")->nameBytes(), "A       ");   // index follows the sort

    ASSERT_EQ(result.fileImage.size(), 5 * 76);
    // The saved image is made before the sort, so its first record is still Q000002.
    EXPECT_EQ(result.fileImage.left(7), "Q000002");

    // Taiwan keeps the arrival order.
    StockTable taiwan;
    // Taiwan does not sort, so 2330 stays before 1101.
    loadLong(taiwan, longPart(2, 1, 0, {longRecord(96, 0, "2330", "B"), longRecord(96, 0, "1101", "A")}),
             optionsFor(Region::Taiwan));
    EXPECT_EQ(codesOf(taiwan.records()), (std::vector<std::string>{"2330", "1101"}));
}

TEST(StockTableReply, ShortFormTakesCodesAsSent)
{
    StockLoadOptions options = optionsFor(Region::China);
    options.stocksOnly = true;   // the short form filters nothing
    StockTable table;
    // Short-form records are code,name,kind,market,decimals separated by 0x01, and the code is
    // used as sent, with no prefix and no raw code. The four-field record, the one with decimals 9
    // and the path-like "../x" are refused; the 40-byte name is kept but cut to 31 bytes.
    const auto result = LoadStockTableReply(
        table, nullptr,
        shortPart(6, 1, 0, {"Q000001," + gb("平安") + ",2,1,2", "\x90" "CU2409,CU,4,0,0",
                            "missing,field,1,0", "Q000002,B,2,1,9", "../x,P,2,1,2", "2330," + QByteArray(40, 'n') + ",96,0,2"}),
        true, options);
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.applied, 3);
    EXPECT_EQ(result.skipped, 3);
    // Sorted by runs in China mode: "2330" stays in its own run.
    EXPECT_EQ(codesOf(table.records()), (std::vector<std::string>{"Q000001", "\x90" "CU2409", "2330"}));
    EXPECT_EQ(table.at(0).nameBytes(), gb("平安"));      // not padded
    EXPECT_TRUE(table.at(0).rawCodeBytes().isEmpty());
    EXPECT_EQ(table.at(2).nameBytes().size(), 31);
    // The short form still builds kind lists: the kind-4 record goes into the futures list.
    EXPECT_EQ(codesOf(table.futuresList().stocks), (std::vector<std::string>{"\x90" "CU2409"}));
}
