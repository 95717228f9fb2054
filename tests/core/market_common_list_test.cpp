// Reply type 200: common stock lists (sub-type 2), spot market names (3) and
// exchanges (6).
#include "core/market/common_stock_list.h"
#include "core/market/spot_market_names.h"
#include "core/market/stock_table.h"
#include "core/market/stock_table_reply.h"
#include "core/market/sub_typed_list.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::market_test;

namespace {

// Fixture whose table holds four records, one kind 1 (600000), two kind 2 (000001, 000002) and one
// kind 4 (CU2409). Stored codes begin with a prefix byte taken from kind and market, so these read
// back as "1600000", "Q000001", "Q000002" and the byte 0x90 followed by CU2409.
class CommonListTest : public testing::Test {
protected:
    void SetUp() override
    {
        LoadStockTableReply(table, nullptr,
                            longPart(4, 1, 0, {longRecord(1, 1, "600000", gb("浦发银行")),
                                               longRecord(2, 1, "000001", gb("平安银行")),
                                               longRecord(2, 1, "000002", gb("万科")),
                                               longRecord(4, 0, "CU2409", "CU")}),
                            false, optionsFor(Region::China));
    }

    // Expects the common stock list alternative. On any other result the failure is recorded with
    // the payload text, and an empty reply is returned so the test keeps running instead of
    // throwing in std::get.
    CommonStockListReply parsed(const QByteArray& payload)
    {
        const auto list = parseSubTypedList(payload);
        EXPECT_TRUE(list && std::holds_alternative<CommonStockListReply>(*list)) << payload.data();
        return list && std::holds_alternative<CommonStockListReply>(*list)
                   ? std::get<CommonStockListReply>(*list) : CommonStockListReply{};
    }

    StockTable table;
    // One instance per test, so each apply in a test sees the lists and member totals left by
    // earlier applies.
    CommonStockLists lists;
};

} // namespace

TEST_F(CommonListTest, MembersAreResolvedByKindAndRawCodeUpToCount)
{
    struct Case { int count; std::vector<std::string> codes; };
    // The payload has nine member entries, and four of them resolve: 1,600000, 2,000001, 4,CU2409
    // and 2,000002. The entry 2,600000 has no kind 2 record, 9,000001 has no kind 9, "x,1" has no
    // numeric kind and "2" has no comma. The count caps resolved members only. A count of 9 keeps
    // all four, 2 keeps the first two found even with a failed entry between them, and 0 or a
    // negative count keeps none.
    const Case cases[] = {
        {9, {"1600000", "Q000001", "\x90" "CU2409", "Q000002"}},
        {2, {"1600000", "Q000001"}},   // the missing ones do not count
        {0, {}},
        {-4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const auto reply = parsed("2;" + QByteArray::number(c.count) + ",BK01," + gb("银行")
                                  + ";1,600000;2,600000;9,000001;2,000001;x,1;4,CU2409;2;2,000002;");
        // apply returns the index of the list it filled, or nothing when no slot can take it.
        const auto index = lists.apply(reply, table, Region::China);
        ASSERT_TRUE(index);
        EXPECT_EQ(codesOf(lists.memberRecords(*index, table).stocks), c.codes);
    }
    EXPECT_EQ(lists.used(), 1);   // same title each time: one list refilled
}

TEST_F(CommonListTest, TitlesGetTheirOtherScriptAndKeysAreCopied)
{
    // A China reply arrives in GB. The title is kept as received, as GB and converted to Big5, and
    // the key is copied unchanged into all three key fields.
    const auto china = lists.apply(parsed("2;1,KEY," + gb("银行") + ";1,600000"), table, Region::China);
    const COMMON_STOCK_LIST& c = lists.at(*china);
    EXPECT_EQ(c.titleReceived, gb("银行"));
    EXPECT_EQ(c.titleGb, gb("银行"));
    EXPECT_EQ(c.titleBig5, big5("銀行"));
    EXPECT_EQ(c.keyReceived, "KEY");
    EXPECT_EQ(c.keyTaiwan, "KEY");
    EXPECT_EQ(c.keyChina, "KEY");
    // displayTitle picks the Big5 form for Taiwan and the GB form for China, and decodes it to a
    // QString.
    EXPECT_EQ(c.displayTitle(Region::Taiwan), QString::fromUtf8("銀行"));
    EXPECT_EQ(c.displayTitle(Region::China), QString::fromUtf8("银行"));

    // From Taiwan the title arrives in Big5 and the GB form is derived from it. A reply with no
    // member entries still yields a list.
    const auto taiwan = lists.apply(parsed("2;1,K," + big5("電子") + ";"), table, Region::Taiwan);
    EXPECT_EQ(lists.at(*taiwan).titleGb, gb("电子"));
    EXPECT_EQ(lists.at(*taiwan).titleBig5, big5("電子"));
}

TEST_F(CommonListTest, OverlongKeyOrTitleIsNotStored)
{
    // A 32-byte key or a 64-byte title is blanked at parse time, not cut down. 31 and 63 bytes are
    // the longest values kept.
    const auto reply = parsed("2;1," + QByteArray(32, 'k') + "," + QByteArray(64, 't') + ";1,600000");
    EXPECT_TRUE(reply.key.isEmpty());
    EXPECT_TRUE(reply.title.isEmpty());
    const auto limits = parsed("2;1," + QByteArray(31, 'k') + "," + QByteArray(63, 't') + ";");
    EXPECT_EQ(limits.key.size(), 31);
    EXPECT_EQ(limits.title.size(), 63);
}

TEST_F(CommonListTest, FiveHundredListsAtMost)
{
    // Each new title takes the next free index, so the i-th apply returns i.
    for (int i = 0; i < kMaxCommonStockLists; ++i)
        ASSERT_EQ(lists.apply(parsed("2;1,K,T" + QByteArray::number(i) + ";1,600000"), table,
                              Region::China), i);
    // Once every slot is used, a new title gets no index and the used count stays at the maximum.
    EXPECT_FALSE(lists.apply(parsed("2;1,K,NEW;1,600000"), table, Region::China));
    EXPECT_EQ(lists.used(), kMaxCommonStockLists);
    // A known title is still refilled.
    EXPECT_EQ(lists.apply(parsed("2;1,K,T7;2,000001"), table, Region::China), 7);
    // The refill replaces T7's members instead of adding to them.
    EXPECT_EQ(codesOf(lists.memberRecords(7, table).stocks), (std::vector<std::string>{"Q000001"}));
}

// A flood of lists, each naming the same stocks over and over up to the
// largest count: the members kept over all lists stay within the total, the
// first lists are whole and the rest are cut short, and every kept member
// still reads back from the table.
TEST_F(CommonListTest, AFloodOfListsStaysWithinTheTotal)
{
    // The same reply is reused for every list. Both its count and its member count are at the
    // table's record limit, cycling through the four resolvable refs, so one list alone could take
    // kMaxRecords members.
    CommonStockListReply reply;
    reply.count = StockTable::kMaxRecords;
    const CommonStockListMember cycle[] = {{1, "600000"}, {2, "000001"}, {2, "000002"}, {4, "CU2409"}};
    for (int i = 0; i < StockTable::kMaxRecords; ++i)
        reply.members.append(cycle[i % 4]);
    for (int i = 0; i < kMaxCommonStockLists; ++i) {
        reply.title = "T" + QByteArray::number(i);
        ASSERT_EQ(lists.apply(reply, table, Region::China), i);
    }
    EXPECT_EQ(lists.used(), kMaxCommonStockLists);
    // The member total across all lists is capped. Lists fill in order until
    // kMaxCommonListMembersTotal is reached, and later lists keep nothing.
    EXPECT_EQ(lists.totalMembers(), kMaxCommonListMembersTotal);
    qsizetype kept = 0;
    for (int i = 0; i < lists.used(); ++i)
        kept += qsizetype(lists.at(i).members.size());
    EXPECT_EQ(kept, kMaxCommonListMembersTotal);
    // whole is the number of full lists the total allows. List whole-1 must be full, list whole
    // empty, and every list from whole on is counted as cut short.
    const int whole = kMaxCommonListMembersTotal / StockTable::kMaxRecords;
    EXPECT_EQ(lists.at(whole - 1).members.size(), std::size_t(StockTable::kMaxRecords));
    EXPECT_TRUE(lists.at(whole).members.empty());
    EXPECT_EQ(lists.listsCutShort(), quint64(kMaxCommonStockLists - whole));
    // The last slot of the last full list is read back through the table, and its cycle entry is
    // CU2409.
    const STOCK_NAME* last = lists.member(whole - 1, StockTable::kMaxRecords - 1, table);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->codeBytes(), QByteArrayView("\x90" "CU2409"));

    // Refilling a list gives its room back first.
    reply.title = "T0";
    reply.members = {cycle[1]};
    ASSERT_EQ(lists.apply(reply, table, Region::China), 0);
    // Refilling T0 first returns its kMaxRecords members to the pool and then takes one back, so
    // the total drops by kMaxRecords minus 1.
    EXPECT_EQ(lists.totalMembers(), kMaxCommonListMembersTotal - StockTable::kMaxRecords + 1);
    reply.title = "T" + QByteArray::number(whole);
    reply.members = {cycle[0], cycle[3]};
    // The room freed by T0 lets list whole, empty until now, hold two members.
    ASSERT_EQ(lists.apply(reply, table, Region::China), whole);
    EXPECT_EQ(codesOf(lists.memberRecords(whole, table).stocks),
              (std::vector<std::string>{"1600000", "\x90" "CU2409"}));
}

// Members are positions in the table they were resolved against: once the
// table is loaded again they are not read, and the lists are dropped.
TEST_F(CommonListTest, AReloadedTableLeavesNoMemberPointingAtAnotherRecord)
{
    // Member 0 resolves to table record 0 (600000) and member 1 to table record 2 (000002).
    const auto index = lists.apply(parsed("2;9,K,T;1,600000;2,000002;"), table, Region::China);
    ASSERT_TRUE(index);
    ASSERT_TRUE(lists.member(*index, 1, table));
    // dropStale returns false and keeps every list while the table is the one they were resolved
    // against.
    EXPECT_FALSE(lists.dropStale(table));

    // The same records in another order: position 1 now holds another stock.
    LoadStockTableReply(table, nullptr,
                        longPart(3, 1, 0, {longRecord(2, 1, "000002", gb("万科")),
                                           longRecord(2, 1, "000001", gb("平安银行")),
                                           longRecord(1, 1, "600000", gb("浦发银行"))}),
                        false, optionsFor(Region::China));
    // After the reload no member reads back, even though the table still has a record at each old
    // position. So no member is reported as some other stock.
    EXPECT_FALSE(lists.member(*index, 0, table));
    EXPECT_FALSE(lists.member(*index, 1, table));
    EXPECT_TRUE(lists.memberRecords(*index, table).isEmpty());
    // Only now are the lists dropped, and the member total goes back to zero with them.
    EXPECT_TRUE(lists.dropStale(table));
    EXPECT_EQ(lists.used(), 0);
    EXPECT_EQ(lists.totalMembers(), 0);

    // Lists sent after the new table resolve against it.
    const auto again = lists.apply(parsed("2;9,K,T;1,600000;2,000002;"), table, Region::China);
    EXPECT_EQ(codesOf(lists.memberRecords(*again, table).stocks),
              (std::vector<std::string>{"1600000", "Q000002"}));
}

TEST(SubTypedList, SubTypesAndMalformedPayloads)
{
    // alternative is the index held by the parse result: 0 common stock list, 1 spot market names,
    // 2 exchanges and 3 what sub-type 10 gives.
    struct Case { QByteArray payload; int alternative; };   // -1: nothing
    // Sub-type 2 needs a numeric count, a key and a title. Sub-type 3 yields a list even when
    // empty. Sub-type 6 needs at least one record with a comma and a non-empty code. Sub-types 1,
    // 4, 5 and 7 give nothing, as do an empty payload, a payload with no semicolon, and a
    // non-numeric or negative sub-type.
    const Case cases[] = {
        {"2;3,K,T;1,600000;", 0}, {"2;3,K;", -1}, {"2;x,K,T;", -1}, {"2;", -1},
        {"3;1,SH;2,DL;", 1}, {"3;", 1},
        {"6;CF,CFFEX;", 2}, {"6;", -1}, {"6;nocomma;,noname;", -1},
        {"10;profit", 3}, {"1;x", -1}, {"4;x", -1}, {"5;x", -1}, {"7;x", -1},
        {"", -1}, {"2", -1}, {"x;2", -1}, {"-2;x", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        const auto list = parseSubTypedList(c.payload);
        EXPECT_EQ(list ? int(list->index()) : -1, c.alternative);
    }
}

TEST(SubTypedList, ExchangesSkipLongRecordsAndReplaceOnlyWhenOneArrived)
{
    // Two code bytes, a comma and 253 name bytes make 256, one byte past the longest record that
    // is kept.
    const QByteArray longRecord = "XX," + QByteArray(253, 'n');   // 256 bytes
    const auto list = parseSubTypedList("6;" + longRecord + ";CF," + gb("中金所") + ";SH,"
                                        + QByteArray(252, 'n') + ";");
    ASSERT_TRUE(list);
    const auto& exchanges = std::get<ExchangeList>(*list).exchanges;
    ASSERT_EQ(exchanges.size(), 2);
    EXPECT_EQ(exchanges[0].code, "CF");
    EXPECT_EQ(exchanges[0].name, gb("中金所"));
    // "SH," plus 252 bytes is 255 bytes, so this record stays.
    EXPECT_EQ(exchanges[1].name.size(), 252);   // a 255-byte record is kept
    // When every record is skipped, nothing is returned rather than an empty exchange list.
    EXPECT_FALSE(parseSubTypedList("6;" + longRecord + ";"));
}

TEST(SubTypedList, SpotMarketNamesByLeadingNumber)
{
    const auto list = parseSubTypedList("3;1," + gb("上海黄金") + ";;12,DL;" + QByteArray(300, 'x') + ";x");
    ASSERT_TRUE(list);
    const auto& texts = std::get<SpotMarketNames>(*list).texts;
    EXPECT_EQ(texts.size(), 3);
    // Texts are looked up by their leading number, so 1 and 12 find their names while 2, which no
    // text starts with, finds none.
    EXPECT_EQ(spotMarketName(texts, 1), gb("上海黄金"));
    EXPECT_EQ(spotMarketName(texts, 12), QByteArray("DL"));
    EXPECT_FALSE(spotMarketName(texts, 2));
}
