// Tick replies: values, capacity, replace and merge, and what malformed or
// foreign replies leave behind.
#include "core/ticks/tick_series.h"
#include "ticks_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using namespace tick_test;

// Every test gets the instrument table from ticks_test_support and a fresh, empty series.
class TickReplyTest : public ::testing::Test {
protected:
    void SetUp() override { fillTickTable(table); }
    StockTable table;
    TickSeries series;
};

TEST_F(TickReplyTest, ReplaceReadsValuesAndFillsTheFirstSlots)
{
    // W = 240 sets the capacity and X = 3 ticks fill slots 0 to 2. The change is last minus close,
    // 10.20 - 10.00 = 0.2.
    const TickReplyResult r = applyTickReply(series, largeReply("0600000", 240, 3,
                                                                {tick(0, 10.1, 5), tick(1, 10.3, 7), tick(2, 10.2, 9)}),
                                             table);
    EXPECT_EQ(r.status, TickReplyStatus::Applied);
    EXPECT_TRUE(r.replaced);
    EXPECT_TRUE(series.hasData);
    ASSERT_EQ(series.capacity(), 240);
    EXPECT_DOUBLE_EQ(series.slots[1].price, 10.3);
    EXPECT_EQ(series.slots[2].volume, 9);
    EXPECT_FALSE(series.slots[3].filled());   // X < W leaves the rest empty
    EXPECT_EQ(series.lastPricedSlot(), 2);
    const TickQuote& q = series.quote;
    EXPECT_EQ(q.decimals, 2);
    EXPECT_DOUBLE_EQ(q.previousClose(), 10.0);
    EXPECT_DOUBLE_EQ(q.value(kQuoteLast), 10.2);
    EXPECT_DOUBLE_EQ(q.value(kQuoteChange), 0.2);
    // Level 5 is the last of the five bid and five ask pairs in largeValues.
    EXPECT_DOUBLE_EQ(q.value(bidPriceField(5)), 10.15);
    EXPECT_DOUBLE_EQ(q.value(askVolumeField(5)), 550);
    EXPECT_DOUBLE_EQ(q.value(kQuoteLimitUp), 11.0);
    EXPECT_DOUBLE_EQ(q.value(kQuoteAverage), 10.05);
    // Kind 1 of market 1: amounts come in hundreds.
    EXPECT_DOUBLE_EQ(q.value(kQuoteAmount), 12300);
    // Changed values light up; the close and the limits never do.
    EXPECT_EQ(q.flash[kQuoteLast], kFlashStart);
    EXPECT_EQ(q.flash[kQuotePrevClose], 0);
    EXPECT_EQ(q.flash[kQuoteLimitUp], 0);
    EXPECT_EQ(q.flash[kQuoteOpenInterest], 0);
}

// The same amount 123 becomes 123 × 10000 for kind 1 in market 0, and 123 × 100 for kind 1 in
// market 1 and for the kind 5 contract.
TEST_F(TickReplyTest, AmountMultiplierFollowsKindAndMarket)
{
    struct Case { const char* code; double amount; };
    const Case cases[] = {{"0000001", 1230000}, {"0600000", 12300}, {"\x94" "AG", 12300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TickSeries s;
        applyTickReply(s, largeReply(c.code, 240, 0, {}), table);
        EXPECT_DOUBLE_EQ(s.quote.value(kQuoteAmount), c.amount);
    }
}

// A full-day replace of 200 ticks, then a merge that may change only slot 119.
TEST_F(TickReplyTest, MergeWritesOnlySlotXMinusOne)
{
    std::vector<TICK_SLOT> day;
    for (int k = 0; k < 200; ++k)
        day.push_back(tick(k, 10 + k * 0.001));
    applyTickReply(series, largeReply("0600000", 240, 200, day), table);
    const std::vector<TICK_SLOT> before = series.slots;
    const TICK_SLOT* data = series.slots.data();

    // W = 1 makes the reply a merge of one tick into slot X - 1, here 119.
    const TickReplyResult r = applyTickReply(series, largeReply("0600000", 1, 120, {tick(119, 12.5, 77)}), table);
    EXPECT_EQ(r.status, TickReplyStatus::Applied);
    EXPECT_FALSE(r.replaced);
    EXPECT_EQ(r.mergedSlot, 119);
    // The buffer pointer is unchanged, so a merge never reallocates and earlier pointers into the
    // slots stay valid.
    EXPECT_EQ(series.slots.data(), data);   // kept, not reallocated
    for (int i = 0; i < 240; ++i) {
        if (i == 119)
            continue;
        ASSERT_EQ(series.slots[std::size_t(i)], before[std::size_t(i)]) << i;
    }
    EXPECT_DOUBLE_EQ(series.slots[119].price, 12.5);
    EXPECT_EQ(series.slots[119].volume, 77);
}

// Capacity is 10 after this replace. Each merge case would write slot -1, slot 10, a negative
// count or about a billion slots, and each writes nothing.
TEST_F(TickReplyTest, SlotsOutsideTheCapacityAreNeverWritten)
{
    applyTickReply(series, largeReply("0600000", 10, 2, {tick(0, 10), tick(1, 10.1)}), table);
    const std::vector<TICK_SLOT> before = series.slots;
    struct Case { int w; int x; const char* why; };
    const Case cases[] = {
        {1, 0, "merge into slot -1"},
        {1, 11, "merge past the end"},
        {0, -3, "negative count"},
        {1, 1 << 30, "huge count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const TickReplyResult r = applyTickReply(series, largeReply("0600000", c.w, c.x, {tick(5, 99)}), table);
        EXPECT_EQ(r.status, TickReplyStatus::Partial);
        EXPECT_EQ(r.slotsWritten, 0);
        EXPECT_EQ(series.slots, before);
    }
    // A replace announcing more slots than the day holds keeps its new,
    // empty capacity and writes nothing.
    const TickReplyResult r = applyTickReply(series, largeReply("0600000", 4, 9, {tick(0, 10)}), table);
    EXPECT_EQ(r.status, TickReplyStatus::Partial);
    EXPECT_EQ(series.capacity(), 4);
    EXPECT_EQ(series.lastPricedSlot(), -1);
}

// Each refused reply must leave the 240 slots and the last price as they were.
TEST_F(TickReplyTest, MalformedAndForeignRepliesAreRefused)
{
    applyTickReply(series, largeReply("0600000", 240, 1, {tick(0, 10)}), table);
    const double last = series.quote.value(kQuoteLast);
    struct Case { QByteArray payload; QByteArrayView expected; TickReplyStatus status; };
    QList<QByteArray> nan = largeValues();
    // Index 5 of the value list is the last price.
    nan[5] = "nan";
    const Case cases[] = {
        {largeReply("9999999", 240, 1, {tick(0, 50)}), {}, TickReplyStatus::Ignored},        // not in the table
        {largeReply("0000001", 240, 1, {tick(0, 50)}), "0600000", TickReplyStatus::Ignored}, // not expected
        {QByteArray(), {}, TickReplyStatus::Ignored},
        {";", {}, TickReplyStatus::Ignored},
        {largeReply("0600000", 240, 1, {}, nan), {}, TickReplyStatus::Malformed},
        {largeReply("0600000", 100000, 1, {tick(0, 50)}), {}, TickReplyStatus::Malformed},   // W above a day of seconds
        {"0600000;" + largeValues().join(QByteArrayView(",")) + ";99999999999;1;", {}, TickReplyStatus::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.left(20).toStdString());
        EXPECT_EQ(applyTickReply(series, c.payload, table, c.expected).status, c.status);
        EXPECT_EQ(series.capacity(), 240);
    }
    EXPECT_DOUBLE_EQ(series.quote.value(kQuoteLast), last);
}

// Six values are decimals, close, open, high, low and last. No count follows, so the series gets
// no slots.
TEST_F(TickReplyTest, ShortRepliesKeepWhatWasRead)
{
    // The value list stops after the last price: those values are kept, the
    // change is not recomputed and no slot is touched.
    const QList<QByteArray> values = largeValues().mid(0, 6);
    const TickReplyResult r = applyTickReply(series, "0600000;" + values.join(','), table);
    EXPECT_EQ(r.status, TickReplyStatus::Partial);
    EXPECT_DOUBLE_EQ(series.quote.value(kQuoteLast), 10.2);
    EXPECT_DOUBLE_EQ(series.quote.value(kQuoteChange), 0);
    EXPECT_EQ(series.capacity(), 0);

    // Ticks cut short: the whole ones are read.
    QByteArray cut = largeReply("0600000", 240, 3, {tick(0, 10.1), tick(1, 10.2), tick(2, 10.3)});
    // Chopping 5 bytes cuts into the third tick, so only the two whole ticks are written.
    cut.chop(5);
    const TickReplyResult c = applyTickReply(series, cut, table);
    EXPECT_EQ(c.status, TickReplyStatus::Partial);
    EXPECT_EQ(c.slotsWritten, 2);
    EXPECT_TRUE(series.hasData);
}

// The tick's own bytes contain ';', ',' and NUL, yet both slots come back intact. Ticks are
// therefore read by size, not split at separators.
TEST_F(TickReplyTest, TicksMayHoldSeparatorsAndNulBytes)
{
    TICK_SLOT odd = tick(0, 10.0);
    odd.time = 0x3B003B3B;   // ';' and NUL bytes
    odd.volume = 0x2C3B002C;
    applyTickReply(series, largeReply("0600000", 240, 2, {odd, tick(1, 10.2)}), table);
    EXPECT_EQ(series.slots[0].time, 0x3B003B3Bu);
    EXPECT_EQ(series.slots[0].volume, 0x2C3B002C);
    EXPECT_DOUBLE_EQ(series.slots[1].price, 10.2);
}

// Wire prices are floats. 1234.56f holds a little more than 1234.56, which shows as 1234.56006 at
// five decimals, while 12.3f rounds back to 12.3 and a negative price reads as 0.
TEST_F(TickReplyTest, WirePricesAreRoundedToFiveDecimals)
{
    struct Case { float wire; double stored; };
    const Case cases[] = {{12.3f, 12.3}, {0.1f, 0.1}, {1234.56f, 1234.56006}, {-1.0f, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        TICK_SLOT slot = tick(0, 0);
        slot.price = c.wire;
        const auto read = readWireTick(wire(slot));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->price, c.stored);
    }
    // Nineteen zero bytes do not read as a tick.
    EXPECT_FALSE(readWireTick(QByteArray(19, '\0')));
}

// A value set by hand shows that switching instrument resets the quote row instead of carrying
// values over.
TEST_F(TickReplyTest, AnotherInstrumentClearsTheQuoteRow)
{
    applyTickReply(series, largeReply("0600000", 240, 1, {tick(0, 10)}), table);
    series.quote.values[kQuoteTotalBid] = 5;
    const TickReplyResult r = applyTickReply(series, largeReply("0000001", 240, 1, {tick(0, 10)}), table);
    EXPECT_TRUE(r.newInstrument);
    EXPECT_EQ(series.stock().codeBytes(), QByteArrayView("0000001"));
    EXPECT_DOUBLE_EQ(series.quote.value(kQuoteTotalBid), 0);
}

// A half of 0 fills halves[0] and the half 7 fills halves[1]; each half keeps its own instrument.
TEST_F(TickReplyTest, SmallRepliesGoIntoTheHalfTheyName)
{
    TickSeries halves[2];
    EXPECT_EQ(applySmallTickReply(halves, smallReply(3, 0, "0000001", 240, 2, {tick(0, 10), tick(1, 10.1)}), table).status,
              TickReplyStatus::Applied);
    EXPECT_EQ(applySmallTickReply(halves, smallReply(3, 7, "0600000", 240, 1, {tick(0, 9.9)}), table).status,
              TickReplyStatus::Applied);
    EXPECT_EQ(halves[0].stock().codeBytes(), QByteArrayView("0000001"));
    EXPECT_EQ(halves[1].stock().codeBytes(), QByteArrayView("0600000"));
    EXPECT_EQ(halves[0].lastPricedSlot(), 1);
    EXPECT_DOUBLE_EQ(halves[1].slots[0].price, 9.9);
    // Small replies carry the amount as it is.
    EXPECT_DOUBLE_EQ(halves[0].quote.value(kQuoteAmount), 123);
    EXPECT_DOUBLE_EQ(halves[0].quote.value(kQuoteChange), 0.2);

    // The window tag is the leading number; a non-numeric tag or no separator gives no target.
    const auto target = smallTickTarget("12;0;x");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->windowTag, 12);
    EXPECT_FALSE(smallTickTarget("a;0;x"));
    EXPECT_FALSE(smallTickTarget("3"));
}

} // namespace
} // namespace qdx
