// What the demo server answers to a stock name list's visible rows: per-row
// quotes the terminal's list reads back to the day bars' prices, for the
// rows asked for only, until the window stops them.
#include "row_quote_feed.h"

#include "core/link/protocol_numbers.h"
#include "core/namelist/name_list_model.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

SimSeconds at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

class RowQuoteFeedTest : public ::testing::Test {
protected:
    const Instrument& instrument(const QByteArray& code) const { return *universe_.find(code); }

    NameListModel listOf(const std::vector<QByteArray>& codes) const
    {
        std::vector<STOCK_NAME> stocks;
        for (const QByteArray& code : codes)
            stocks.push_back(stockRecordOf(instrument(code)));
        NameListModel model;
        model.setList(stocks);
        model.setViewport(0, int(codes.size()));
        return model;
    }

    InstrumentUniverse universe_{false, 1};
    MarketSimulator market_{1, false};
    const SimSeconds trading_ = at(2026, 12, 14, 10, 30, 10);   // a Monday morning session
};

TEST_F(RowQuoteFeedTest, TheListReadsTheDayBarsPricesForTheRowsAskedFor)
{
    const std::vector<QByteArray> codes = {"1600000", "0000001", "1600036"};
    NameListModel list = listOf(codes);
    const std::optional<QByteArray> rows = list.setQuoteMode(true);
    ASSERT_TRUE(rows);
    RowQuoteFeed feed(market_, universe_, 1);
    // The terminal's own request text, behind its window's tag; an unknown
    // row is left out of the answer.
    const FeedAnswer answer = feed.request("3;" + *rows + "1,999999;", trading_);
    EXPECT_EQ(answer.logText, "tag=3 rows=4 known=3");
    ASSERT_EQ(answer.replies.size(), 1u);
    EXPECT_EQ(answer.replies[0].type, toByte(ReplyType::QuoteUpdates));
    const QByteArray& payload = answer.replies[0].payload;
    ASSERT_EQ(payload.front(), '\x02');
    EXPECT_EQ(list.applyQuotes(QByteArrayView(payload).sliced(1)).applied, 3);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(codes[std::size_t(i)].constData());
        const MarketDaySeries days = market_.daySeries(instrument(codes[std::size_t(i)]), trading_);
        ASSERT_GE(days.bars.size(), 3u);
        const DayBar& today = days.bars[days.bars.size() - 2];
        const DayBar& yesterday = days.bars[days.bars.size() - 3];
        const ROW_QUOTE& q = list.quote(i);
        EXPECT_DOUBLE_EQ(q.latest, today.close);
        EXPECT_DOUBLE_EQ(q.open, today.open);
        EXPECT_DOUBLE_EQ(q.high, today.high);
        EXPECT_DOUBLE_EQ(q.low, today.low);
        EXPECT_DOUBLE_EQ(q.reference, yesterday.close);
        // Shares have limits, the index none.
        EXPECT_EQ(q.upperLimit > 0, i != 1);
    }
}

TEST_F(RowQuoteFeedTest, QuotesFollowTheMarketUntilTheWindowStopsThem)
{
    RowQuoteFeed feed(market_, universe_, 1);
    EXPECT_TRUE(feed.poll(trading_).empty());
    feed.request("0;1,600000;", trading_);
    feed.request("1;1,600036;", trading_);
    EXPECT_TRUE(feed.poll(trading_).empty());   // nothing moved yet
    EXPECT_EQ(feed.poll(trading_ + 600).size(), 2u);

    feed.request("0;", trading_);                // list-quote mode off in window 0
    feed.clearContent("ClearContent;1;");        // window 1 closed
    EXPECT_FALSE(feed.hasSubscriptions());
    EXPECT_TRUE(feed.poll(trading_ + 1200).empty());

    // Malformed requests ask for nothing.
    for (const char* text : {"", "x;1,600000;", "-1;1,600000;", "0;600000;1,;,600000;"})
        EXPECT_TRUE(feed.request(text, trading_).replies.empty()) << text;
}

} // namespace
} // namespace qdx
