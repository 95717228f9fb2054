// What the demo server answers to a quote board: snapshots and updates that
// the terminal's board reads back to the same prices the day bars show.
#include "quote_feed.h"
#include "server_options.h"

#include "core/market/stock_name.h"
#include "core/quotes/quote_board_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qdx {
namespace {

// Builds simulated seconds from a calendar day and a time of day: the day number times the seconds
// per day, plus the seconds into that day. The optional second lets trading_ sit ten seconds past
// 10:30.
SimSeconds at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

namespace F = quote_field;

// The fixture's universe and market simulator are built with the same seed and flag. That way the
// feed's answers and the day bars the assertions read come from the same simulated prices.
class QuoteFeedTest : public ::testing::Test {
protected:
    // The result of find is dereferenced unchecked, so every code passed here must exist in the
    // universe.
    const Instrument& instrument(const QByteArray& code) const { return *universe_.find(code); }

    // A terminal board showing the instruments, every row visible.
    C_QUOTE boardOf(const std::vector<QByteArray>& codes) const
    {
        // The rows are built in the order of codes, so row i of the board matches codes[i] in the
        // assertions below.
        std::vector<STOCK_NAME> stocks;
        for (const QByteArray& code : codes)
            stocks.push_back(stockRecordOf(instrument(code)));
        C_QUOTE board;
        board.SetRows(stocks);
        board.setViewport(310, 10);
        return board;
    }

    static QByteArray request(int tag, const std::vector<QByteArray>& codes)
    {
        // Tag first, then each code, each followed by ';'. For example, tag 2 with 1600000 and
        // 0000001 gives "2;1600000;0000001;".
        QByteArray text = QByteArray::number(tag) + ';';
        for (const QByteArray& code : codes)
            text += code + ';';
        return text;
    }

    InstrumentUniverse universe_{false, 1};
    MarketSimulator market_{1, false};
    const SimSeconds trading_ = at(2026, 12, 14, 10, 30, 10);   // a Monday morning session
    // Codes carry one leading byte ahead of the six digits. The update records leave that byte
    // out, as the "A600000" checks below show.
    const QByteArray shanghai_ = "1600000";
    const QByteArray shenzhen_ = QByteArray(1, 'P' + 1) + "000001";
};

TEST_F(QuoteFeedTest, SnapshotAndUpdatesAgreeWithTheDayBars)
{
    // Two shares with price limits and the Shanghai composite index, whose
    // amount travels in ten thousands.
    const std::vector<QByteArray> codes = {shanghai_, shenzhen_, "0000001"};
    QuoteFeed feed(market_, universe_, 1);
    // The log reports the tag, how many codes were asked for and how many of them the universe
    // knows.
    const QuoteFeedAnswer answer = feed.quoteRequest(request(2, codes), trading_);
    EXPECT_EQ(answer.logText, "tag=2 codes=3 known=3");
    C_QUOTE board = boardOf(codes);
    EXPECT_EQ(board.ApplySnapshot(answer.snapshot), (QuoteApplyResult{3, 0, 0}));

    // Enough records for every odd form to occur: read right, they change nothing.
    C_QUOTE updated = boardOf(codes);
    QuoteApplyResult total;
    // Asking for four times kQuoteFeedOddityEvery records makes every odd form appear. Each
    // message starts with byte 0x01, which is checked and then stripped before ApplyUpdate reads
    // it.
    for (const QByteArray& message : feed.updates(4 * kQuoteFeedOddityEvery, trading_)) {
        ASSERT_EQ(message.front(), '\x01');
        const QuoteApplyResult result = updated.ApplyUpdate(QByteArrayView(message).sliced(1));
        total.applied += result.applied;
        total.malformed += result.malformed;
        total.skipped += result.skipped;
    }
    // Exactly one record is rejected, so the applied count is the requested total minus one.
    EXPECT_EQ(total.malformed, 1);   // the over-long record
    EXPECT_EQ(total.skipped, 0);
    EXPECT_EQ(total.applied, 4 * kQuoteFeedOddityEvery - 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(codes[std::size_t(i)].constData());
        const MarketDaySeries days = market_.daySeries(instrument(codes[std::size_t(i)]), trading_);
        ASSERT_GE(days.bars.size(), 3u);
        // The test takes the bar before last as today's and the one before that as yesterday's.
        // Both the snapshot and the updates must match those two bars.
        const DayBar& today = days.bars[days.bars.size() - 2];
        const DayBar& yesterday = days.bars[days.bars.size() - 3];
        // The snapshot board and the update-only board are held to the same values, so either path
        // alone must reach the day bar prices.
        for (const C_QUOTE* shown : {&board, &updated}) {
            const QUOTE_ROW& row = shown->row(i);
            EXPECT_DOUBLE_EQ(row.value(F::Last), today.close);
            EXPECT_DOUBLE_EQ(row.value(F::Open), today.open);
            EXPECT_DOUBLE_EQ(row.value(F::High), today.high);
            EXPECT_DOUBLE_EQ(row.value(F::Low), today.low);
            EXPECT_DOUBLE_EQ(row.value(F::PrevClose), yesterday.close);
            EXPECT_DOUBLE_EQ(row.value(F::Volume), today.volume);
            EXPECT_NEAR(row.value(F::Change), today.close - yesterday.close, 1e-9);
            // A-share limits: ten percent either side of the close; the index has none.
            EXPECT_NEAR(row.value(F::LimitUp), i < 2 ? yesterday.close * 1.1 : 0, 0.011);
            EXPECT_NEAR(row.value(F::LimitDown), i < 2 ? yesterday.close * 0.9 : 0, 0.011);
            EXPECT_GT(row.value(F::Bid1), 0);
            EXPECT_GT(row.value(F::Ask1), row.value(F::Bid1));
            EXPECT_GT(row.value(F::Amount), 0);
            EXPECT_EQ(row.decimals, 2);
        }
        // The amount arrives in ten thousands or hundreds; both forms give the same money.
        EXPECT_EQ(updated.row(i).value(F::Amount), board.row(i).value(F::Amount));
    }
}

TEST_F(QuoteFeedTest, UpdatesGoRoundTheInstrumentsInMessagesOfBoundedSize)
{
    QuoteFeed feed(market_, universe_, 1);
    // A fresh feed has no subscriptions, so it produces no update messages at all.
    EXPECT_TRUE(feed.updates(10, trading_).empty());   // nothing subscribed
    feed.quoteRequest(request(0, {shanghai_, "1600036", shenzhen_}), trading_);
    ASSERT_TRUE(feed.hasSubscriptions());
    // Two fewer records than the oddity interval still fit in one message. This keeps the record
    // count checked below exact.
    const std::vector<QByteArray> messages = feed.updates(kQuoteFeedOddityEvery - 2, trading_);
    ASSERT_EQ(messages.size(), 1u);
    int records = 0;
    for (const QByteArray& message : messages) {
        // mid(1) drops the leading byte. Every record ends in ';', so the split leaves an empty
        // last part, hence parts.size() - 1 records.
        const QList<QByteArray> parts = message.mid(1).split(';');
        EXPECT_TRUE(parts.back().isEmpty());
        records += int(parts.size()) - 1;
        EXPECT_LE(parts.size() - 1, kQuoteFeedRecordsPerMessage);
        // Every message names the kind of its first record.
        EXPECT_TRUE(parts[0].startsWith('E')) << parts[0].constData();
    }
    EXPECT_EQ(records, kQuoteFeedOddityEvery - 2);
    // The test expects 250 records, taken round the three instruments, to need three messages.
    EXPECT_EQ(feed.updates(250, trading_).size(), 3u);
    // A record of the same kind as the one before it leaves the kind out.
    const QList<QByteArray> first = messages[0].mid(1).split(';');
    // Records follow the request's instrument order. 600036 keeps the E1 kind of 600000, so its
    // record has no E field. 000001 switches to E2, so its record names the kind again.
    EXPECT_TRUE(first[0].startsWith("E1,A600000,B2,N"));
    EXPECT_TRUE(first[1].startsWith("A600036,")) << first[1].constData();
    EXPECT_TRUE(first[2].startsWith("E2,A000001,")) << first[2].constData();
    // A board's new request replaces its instruments; clearing its tag stops them.
    feed.quoteRequest(request(0, {shenzhen_}), trading_);
    // The second tag-0 request replaced the first, so the very next record is for the Shenzhen
    // code alone.
    EXPECT_TRUE(feed.updates(1, trading_).front().startsWith("\x01" "E2,A000001,"));
    feed.clear(0);
    EXPECT_FALSE(feed.hasSubscriptions());
}

TEST_F(QuoteFeedTest, UnknownCodesAndMalformedRequestsSubscribeNothing)
{
    QuoteFeed feed(market_, universe_, 1);
    struct Case { QByteArray text; QByteArray log; };
    // An unknown code is logged with known=0. A non-numeric tag, a negative tag or empty text is
    // not logged at all. A tag with no codes logs codes=0. None of the cases may subscribe
    // anything.
    const Case cases[] = {
        {"0;1699999;", "tag=0 codes=1 known=0"},
        {"x;1600000;", ""},
        {"-1;1600000;", ""},
        {"", ""},
        {"3;", "tag=3 codes=0 known=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.constData());
        const QuoteFeedAnswer answer = feed.quoteRequest(c.text, trading_);
        EXPECT_TRUE(answer.snapshot.isEmpty());
        EXPECT_EQ(answer.logText, c.log);
        EXPECT_FALSE(feed.hasSubscriptions());
    }
}

TEST_F(QuoteFeedTest, AClosedMarketStreamsTheSameQuoteOverAndOver)
{
    QuoteFeed feed(market_, universe_, 1);
    // 22:00 is outside the session, so two update batches taken at the same night time must be
    // byte for byte equal.
    const SimSeconds night = at(2026, 12, 14, 22, 0);
    feed.quoteRequest(request(1, {shanghai_}), night);
    const std::vector<QByteArray> first = feed.updates(1, night);
    EXPECT_EQ(feed.updates(1, night), first);
    // Once subscribed during the session, batches taken one second apart must differ.
    feed.quoteRequest(request(1, {shanghai_}), trading_);
    EXPECT_NE(feed.updates(1, trading_), feed.updates(1, trading_ + 1));
}

TEST(QuoteStreamOptions, UpdateRateIsModestByDefaultAndBounded)
{
    const auto parse = [](QStringList arguments) {
        // parseServerOptions reads the first argument as the program name, so one is prepended
        // before the real options.
        arguments.prepend(QStringLiteral("qdx-demo-server"));
        return parseServerOptions(arguments);
    };
    // The default is 20, while 0 and 10000 are accepted as given. -1, 100001, a non-number and
    // empty text all leave options unset.
    ASSERT_TRUE(parse({}).options);
    EXPECT_EQ(parse({}).options->quoteUpdatesPerSecond, 20);
    EXPECT_EQ(parse({"--quote-updates-per-second", "10000"}).options->quoteUpdatesPerSecond, 10000);
    EXPECT_EQ(parse({"--quote-updates-per-second", "0"}).options->quoteUpdatesPerSecond, 0);
    for (const char* rejected : {"-1", "100001", "x", ""}) {
        SCOPED_TRACE(rejected);
        EXPECT_FALSE(parse({"--quote-updates-per-second", rejected}).options);
    }
}

} // namespace
} // namespace qdx
