// The demo server's transactions agree with its minute bars, parse back in
// the terminal's store, and grow by live appends as minutes complete.
#include "transaction_feed.h"

#include "core/flash/hf_simulation.h"
#include "core/flash/transaction_store.h"
#include "core/link/protocol_numbers.h"

#include <gtest/gtest.h>
#include <cmath>

namespace qdx {
namespace {

// Seconds since the day-number origin, as the tick tests count them.
SimSeconds at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

class TransactionFeedTest : public ::testing::Test {
protected:
    const Instrument& instrument() const { return *universe_.find("1600000"); }
    InstrumentUniverse universe_{false, 1};
    MarketSimulator market_{1, false};
    const SimSeconds monday_ = at(2026, 12, 14, 10, 0, 10);
};

TEST_F(TransactionFeedTest, EveryMinuteTradesFromItsOpenThroughItsRangeToItsClose)
{
    const TransactionDay day = transactionDayOf(market_, instrument(), monday_);
    const MarketMinuteSeries bars = market_.minuteSeries(instrument(), 1, monday_, 300);
    ASSERT_FALSE(day.transactions.empty());
    // Transaction prices are integers at day.decimals places; with 2 decimals 10.25 becomes 1025,
    // and llround keeps 10.25 * 100 from truncating to 1024.
    const double scale = std::pow(10.0, day.decimals);
    const auto units = [&](double p) { return std::llround(p * scale); };
    int matched = 0;
    for (std::size_t t = 0; t < day.transactions.size();) {
        // One minute's trades: those up to the end of the minute of the first.
        const qint64 end = day.transactions[t].time - day.transactions[t].time % 60 + 60;
        std::size_t next = t;
        while (next < day.transactions.size() && day.transactions[next].time < end)
            ++next;
        const auto bar = std::find_if(bars.bars.begin(), bars.bars.end(), [&](const MinuteBar& b) { return b.time == end; });
        ASSERT_NE(bar, bars.bars.end()) << end;
        // Each minute must carry between 2 and 16 trades: at least one at the open and one at the
        // close.
        ASSERT_GE(next - t, 2u);
        ASSERT_LE(next - t, 16u);
        EXPECT_EQ(day.transactions[t].price, units(bar->open));
        EXPECT_EQ(day.transactions[next - 1].price, units(bar->close));
        // High starts at 0 and low at the largest value, so the first (positive) price replaces
        // both.
        qint64 high = 0, low = std::numeric_limits<qint64>::max();
        int turns = 0;
        for (std::size_t k = t; k < next; ++k) {
            high = std::max(high, day.transactions[k].price);
            low = std::min(low, day.transactions[k].price);
            if (k > t)
                EXPECT_GE(day.transactions[k].time, day.transactions[k - 1].time);
            // Counts reversals between consecutive price steps; a step of zero is neither rising
            // nor falling, so a reversal across a flat price is not counted.
            if (k > t + 1) {
                const qint64 before = day.transactions[k - 1].price - day.transactions[k - 2].price;
                const qint64 now = day.transactions[k].price - day.transactions[k - 1].price;
                turns += (before > 0 && now < 0) || (before < 0 && now > 0) ? 1 : 0;
            }
        }
        EXPECT_EQ(high, units(bar->high));
        EXPECT_EQ(low, units(bar->low));
        EXPECT_LE(turns, 2);   // open to one extreme, to the other, to the close
        ++matched;
        t = next;
    }
    // 09:30 to 10:00 in Shanghai: thirty complete minutes.
    EXPECT_EQ(matched, 30);
    // The Shanghai close, 15:00, is 54000 seconds into the day.
    EXPECT_EQ(day.sessionEnd, 15 * 3600);
}

TEST_F(TransactionFeedTest, TheLatestPageGivesTheDefaultStrategySignals)
{
    // The flash chart's markers need score differences of the default
    // strategy number (20) within the 500 transactions a chart loads first.
    // The simulation trades the futures-like kinds: of the first 24, at
    // least a quarter signal on an ordinary afternoon.
    TransactionFeed feed(market_, universe_);
    const SimSeconds afternoon = at(2026, 12, 14, 14, 30, 30);
    int simulated = 0;
    int withSignals = 0;
    for (const Instrument& instrument : universe_.instruments()) {
        const STOCK_NAME stock = stockRecordOf(instrument);
        const HfInstrument traded = HfInstrument::of(stock, QString());
        // Only kinds that produce signals are simulated, and the loop stops after 24 of them.
        if (!traded.producesSignals())
            continue;
        if (simulated == 24)
            break;
        // Asks for the latest page: a start of -1 and a count of 500, the number a flash chart
        // loads first.
        const FeedAnswer latest = feed.request("2;1;" + QByteArray::number(instrument.kind) + ';' + instrument.rawCode
                                                   + ";-1;500;;",
                                               afternoon);
        ASSERT_EQ(latest.replies.size(), 1u) << instrument.rawCode.constData();
        TransactionStore store;
        store.setInstrument(stock);
        ASSERT_EQ(store.apply(latest.replies[0].payload).status, TransactionApplyStatus::Applied);
        // A default setup is the default strategy; any message from the run counts as a signal.
        HfSimulator simulator(DECITION_SETUP{}, traded, store.sessionEnd());
        simulator.run(store.mutableRows());
        ++simulated;
        withSignals += simulator.messages().isEmpty() ? 0 : 1;
    }
    ASSERT_GT(simulated, 0);
    // Multiplying instead of dividing keeps the quarter exact: 24 simulated need at least 6 with
    // signals.
    EXPECT_GE(withSignals * 4, simulated);
}

TEST_F(TransactionFeedTest, RequestsAnswerWithTheLatestPageOrAnOlderOne)
{
    TransactionFeed feed(market_, universe_);
    const SimSeconds afternoon = at(2026, 12, 14, 14, 0, 30);
    const TransactionDay day = transactionDayOf(market_, instrument(), afternoon);
    const int total = int(day.transactions.size());
    // More than 500 transactions, so the latest page cannot hold the whole day.
    ASSERT_GT(total, 500);

    STOCK_NAME stock = stockRecordOf(instrument());
    TransactionStore store;
    store.setInstrument(stock);
    const FeedAnswer latest = feed.request("2;1;1;600000;-1;500;;", afternoon);
    ASSERT_EQ(latest.replies.size(), 1u);
    EXPECT_EQ(latest.replies[0].type, toByte(ReplyType::Transactions));
    const TransactionApply full = store.apply(latest.replies[0].payload);
    ASSERT_EQ(full.status, TransactionApplyStatus::Applied);
    EXPECT_EQ(full.kind, TransactionReplyKind::FullLoad);
    // The latest page starts 500 rows before the end, yet the store's size is the whole day, so
    // the earlier rows wait for older pages.
    EXPECT_EQ(full.first, total - 500);
    EXPECT_EQ(store.size(), total);
    EXPECT_GT(store.limitUp(), store.referencePrice());

    // Start 0 and count 100 ask for the oldest 100 transactions.
    const FeedAnswer older = feed.request("2;1;1;600000;0;100;;", afternoon);
    ASSERT_EQ(older.replies.size(), 1u);
    const TransactionApply page = store.apply(older.replies[0].payload);
    ASSERT_EQ(page.status, TransactionApplyStatus::Applied);
    EXPECT_EQ(page.kind, TransactionReplyKind::OlderPage);
    // The edges of both pages; prices come back divided by 100, the two decimals this instrument
    // uses.
    for (int i : {0, 99, total - 500, total - 1}) {
        SCOPED_TRACE(i);
        const SimTransaction& sent = day.transactions[std::size_t(i)];
        EXPECT_EQ(store.rows()[std::size_t(i)].time, uint32_t(sent.time));
        EXPECT_DOUBLE_EQ(store.rows()[std::size_t(i)].price, double(sent.price) / 100);
    }

    // Live: a minute later that minute's transactions follow as an append.
    const std::vector<FeedReply> live = feed.poll(afternoon + 60);
    // One minute later exactly one append arrives, starting at the old total.
    ASSERT_EQ(live.size(), 1u);
    const TransactionApply append = store.apply(live[0].payload);
    ASSERT_EQ(append.status, TransactionApplyStatus::Applied);
    EXPECT_EQ(append.kind, TransactionReplyKind::NewTransactions);
    EXPECT_EQ(append.first, total);
    const TransactionDay later = transactionDayOf(market_, instrument(), afternoon + 60);
    // The append must hold exactly what the day gained in that minute, which is at least two
    // trades.
    EXPECT_EQ(append.applied, int(later.transactions.size()) - total);
    EXPECT_GE(append.applied, 2);
    // A second later no new minute has completed, so there is nothing to send.
    EXPECT_TRUE(feed.poll(afternoon + 61).empty());
    // The last row's cumulative volume must equal the sum of every transaction's volume for the
    // day so far.
    EXPECT_DOUBLE_EQ(store.rows().back().cumulative, [&] {
        double sum = 0;
        for (const SimTransaction& t : later.transactions)
            sum += double(t.volume);
        return sum;
    }());
}

TEST_F(TransactionFeedTest, MalformedRequestsGetNoAnswer)
{
    TransactionFeed feed(market_, universe_);
    // A code outside the universe, kind 9, a non-numeric first field, a start of -2, an empty
    // count and a count of 999999 are each refused.
    for (const QByteArray text : {"2;1;1;699999;-1;500;;", "2;1;9;600000;-1;500;;", "x;1;1;600000;-1;500;;",
                                  "2;1;1;600000;-2;500;;", "2;1;1;600000;-1;;", "2;1;1;600000;-1;999999;;"}) {
        SCOPED_TRACE(text.constData());
        const FeedAnswer answer = feed.request(text, monday_);
        EXPECT_TRUE(answer.replies.empty());
        EXPECT_EQ(answer.logWord, "UNKNOWN");
    }
    EXPECT_FALSE(feed.hasSubscriptions());
}

} // namespace
} // namespace qdx
