// The demo server's tick charts: what a request gets, that the terminal's
// parser reads it, that the ticks agree with the day bars, and the merges
// that follow while the market trades.
#include "tick_feed.h"

#include "core/link/protocol_numbers.h"
#include "core/market/stock_table.h"
#include "core/ticks/tick_series.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

// Seconds since the day-number origin; 10:00:10 adds 36010 seconds to the start of the day.
SimSeconds at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

class TickFeedTest : public ::testing::Test {
protected:
    // Fills the stock table with one record per instrument, sized up front and marked loaded, so
    // the terminal-side parsers can look up the stocks that replies name.
    void SetUp() override
    {
        table_.startTable(int(universe_.instruments().size()));
        for (const Instrument& instrument : universe_.instruments())
            table_.append(stockRecordOf(instrument));
        table_.markLoaded();
    }
    const Instrument& find(const char* code) { return *universe_.find(code); }

    InstrumentUniverse universe_{false, 1};
    MarketSimulator market_{1, false};
    StockTable table_;
    const SimSeconds monday_ = at(2026, 12, 14, 10, 0, 10);   // half an hour into the day
};

TEST_F(TickFeedTest, SlotsAreTheMinutesOfTheSessions)
{
    const TradingCalendar china(MarketHours::ChinaStocks);
    struct Case { int second; int slot; };
    // China trades 09:30 to 11:30 and 13:00 to 15:00, one slot per minute: 09:30 is slot 0, 11:29
    // is 119, the lunch break gives -1, 13:00 continues at 120, 14:59 is 239 and 15:00 is outside,
    // giving 240 slots in all.
    const Case cases[] = {{9 * 3600 + 30 * 60, 0}, {11 * 3600 + 29 * 60, 119}, {12 * 3600, -1},
                          {13 * 3600, 120}, {14 * 3600 + 59 * 60, 239}, {15 * 3600, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        EXPECT_EQ(tickSlotOfSecond(china, c.second), c.slot);
    }
}

TEST_F(TickFeedTest, ARequestGetsTheDaySoFarAndTheLastTickIsTheDayClose)
{
    TickFeed feed(market_, universe_);
    // The same stock asked for in both code forms, the kind split off by a comma or written in
    // front, must get the same answer.
    for (const QByteArray request : {"1,600000;3;", "1600000;3;"}) {
        const FeedAnswer answer = feed.tickRequest(request, monday_);
        ASSERT_EQ(answer.replies.size(), 1u);
        EXPECT_EQ(answer.replies[0].type, toByte(ReplyType::Ticks));
        EXPECT_EQ(answer.logWord, "TICKS");

        TickSeries series;
        const TickReplyResult r = applyTickReply(series, answer.replies[0].payload, table_);
        EXPECT_EQ(r.status, TickReplyStatus::Applied);
        EXPECT_EQ(series.capacity(), 240);
        EXPECT_EQ(series.lastPricedSlot(), 30);   // 09:30 .. 10:00 traded, 10:00 forming
        // Today's bar is second from the end of the day series and yesterday's third, so the
        // chart's last price, high, volume and previous close can be checked against them.
        const MarketDaySeries days = market_.daySeries(find("1600000"), monday_);
        const DayBar& today = days.bars[days.bars.size() - 2];
        const DayBar& yesterday = days.bars[days.bars.size() - 3];
        EXPECT_DOUBLE_EQ(series.slots[30].price, today.close);
        EXPECT_DOUBLE_EQ(series.quote.value(kQuoteLast), today.close);
        EXPECT_DOUBLE_EQ(series.quote.value(kQuoteHigh), today.high);
        EXPECT_DOUBLE_EQ(series.quote.previousClose(), yesterday.close);
        EXPECT_EQ(series.quote.value(kQuoteTotalVolume), today.volume);
    }
}

TEST_F(TickFeedTest, LiveUpdatesMergeTheNewestSlots)
{
    TickFeed feed(market_, universe_);
    TickSeries series;
    // A request also subscribes the stock; polling at the same moment finds nothing new to send.
    applyTickReply(series, feed.tickRequest("1600000;2;", monday_).replies[0].payload, table_);
    EXPECT_TRUE(feed.poll(monday_).empty());   // the market has not moved

    // Two minutes later: the forming slot 30 finished, 31 done, 32 forming.
    const std::vector<FeedReply> replies = feed.poll(monday_ + 125);
    // 125 seconds later it is 10:02:15, so there is one reply each for the finished slot 30, the
    // done slot 31 and the forming slot 32, in that order.
    ASSERT_EQ(replies.size(), 3u);
    std::vector<int> merged;
    for (const FeedReply& reply : replies) {
        const TickReplyResult r = applyTickReply(series, reply.payload, table_);
        EXPECT_EQ(r.status, TickReplyStatus::Applied);
        merged.push_back(r.mergedSlot);
    }
    EXPECT_EQ(merged, (std::vector<int>{30, 31, 32}));
    const MarketDaySeries days = market_.daySeries(find("1600000"), monday_ + 125);
    // The forming slot's price must equal today's close as the day bars give it at the same
    // moment.
    EXPECT_DOUBLE_EQ(series.slots[32].price, days.bars[days.bars.size() - 2].close);

    // Far behind, or a new day: the whole day again.
    const std::vector<FeedReply> later = feed.poll(monday_ + 3600);
    // An hour later the chart is 60 slots behind, so a single reply replaces the whole day instead
    // of merging slots.
    ASSERT_EQ(later.size(), 1u);
    EXPECT_TRUE(applyTickReply(series, later[0].payload, table_).replaced);

    // Clearing window tag 2 drops the one subscription this test made.
    feed.clearContent("ClearContent;2;");
    EXPECT_FALSE(feed.hasSubscriptions());
}

TEST_F(TickFeedTest, SmallRequestsFillBothHalves)
{
    TickFeed feed(market_, universe_);
    // The window tag comes first here; the answer is two replies, one for each half of the small
    // chart.
    const FeedAnswer answer = feed.smallTickRequest("4;1,000001;", monday_);
    ASSERT_EQ(answer.replies.size(), 2u);
    TickSeries halves[2];
    for (const FeedReply& reply : answer.replies) {
        EXPECT_EQ(reply.type, toByte(ReplyType::SmallTickChart));
        EXPECT_EQ(smallTickTarget(reply.payload)->windowTag, 4);
        EXPECT_EQ(applySmallTickReply(halves, reply.payload, table_).status, TickReplyStatus::Applied);
    }
    // The second half holds the requested stock and the first half a different one, both filled up
    // to the same minute.
    EXPECT_EQ(halves[1].stock().rawCodeBytes(), QByteArrayView("000001"));
    EXPECT_NE(halves[0].stock().codeBytes(), halves[1].stock().codeBytes());
    EXPECT_EQ(halves[0].lastPricedSlot(), 30);
}

TEST_F(TickFeedTest, UnknownOrMalformedRequestsGetNoAnswer)
{
    TickFeed feed(market_, universe_);
    // An empty request, one with no fields, a non-numeric field, a code outside the universe and a
    // field of 999 each get no reply.
    for (const QByteArray request : {"", "1600000", "1600000;x;", "9,999999;1;", "1600000;999;"}) {
        SCOPED_TRACE(request.constData());
        EXPECT_TRUE(feed.tickRequest(request, monday_).replies.empty());
    }
    EXPECT_TRUE(feed.smallTickRequest("x;1,000001;", monday_).replies.empty());
    // Rejected requests must leave no subscription behind.
    EXPECT_FALSE(feed.hasSubscriptions());
}

} // namespace
} // namespace qdx
