// What a session answers to chart requests and what it pushes as the
// simulated market moves.
#include "day_bar_payloads.h"
#include "core/link/protocol_numbers.h"
#include "market_feed.h"

#include "core/bars/day_payload.h"
#include "core/link/reply_route.h"
#include "core/market/stock_table.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace qdx {
namespace {

SimSeconds at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::vector<uint8_t> typesOf(const std::vector<FeedReply>& replies)
{
    std::vector<uint8_t> types;
    for (const FeedReply& reply : replies)
        types.push_back(reply.type);
    return types;
}

// "first byte" of each reply 109, 0 for other types.
std::vector<int> formsOf(const std::vector<FeedReply>& replies)
{
    std::vector<int> forms;
    for (const FeedReply& reply : replies)
        forms.push_back(reply.type == toByte(ReplyType::DayUpdates) ? static_cast<uint8_t>(reply.payload[0]) : 0);
    return forms;
}

qint32 i32At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Bar count and first bar time of a binary day load: "code;decimals;" u16 n, bars.
std::pair<int, qint32> binaryLoadHead(const QByteArray& payload)
{
    const qsizetype header = payload.indexOf(';', payload.indexOf(';') + 1) + 1;
    return {qFromLittleEndian<quint16>(payload.constData() + header), i32At(payload, header + 2)};
}

// Bar count and first bar time of a tagged or comma form after its first byte.
std::pair<int, qint32> textFormHead(const QByteArray& payload)
{
    const qsizetype end = payload.indexOf(';');
    const QList<QByteArray> header = payload.mid(1, end - 1).split(',');
    return {header.back().toInt(), i32At(payload, end + 1)};
}

class MarketFeedTest : public ::testing::Test {
protected:
    MarketFeed feed(FeedOptions options = {}) { return MarketFeed(market_, universe_, options); }

    InstrumentUniverse universe_{false, 1};
    MarketSimulator market_{1, false};
    const SimSeconds monday_ = at(2026, 12, 14, 10, 0, 10);
};

TEST_F(MarketFeedTest, ADayRequestGetsTheLoadOfItsForm)
{
    struct Case {
        DayLoadForm form;
        std::vector<uint8_t> types;
        std::vector<int> forms;
    };
    const Case cases[] = {
        {DayLoadForm::Binary, {2, 14, 9}, {0, 0, 0}},
        {DayLoadForm::Letter, {109, 14, 109}, {100, 0, 20}},
        {DayLoadForm::Tagged, {109, 109}, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form));
        MarketFeed f = feed({c.form});
        // Both request shapes name the same instrument.
        for (const QByteArray request : {"1,600000;3;", "1600000;3;"}) {
            const FeedAnswer answer = f.dayRequest(request, monday_);
            EXPECT_EQ(typesOf(answer.replies), c.types);
            EXPECT_EQ(formsOf(answer.replies), c.forms);
            EXPECT_EQ(answer.logWord, "DAY");
            EXPECT_TRUE(answer.logText.startsWith("3 1600000 bars=301")) << answer.logText.constData();
        }
    }
    const FeedAnswer binary = feed().dayRequest("1,600000;0;", monday_);
    EXPECT_EQ(binaryLoadHead(binary.replies[0].payload).first, kDayLoadBars + 1);
    EXPECT_TRUE(binary.replies[1].payload.startsWith("1600000;"));
    EXPECT_EQ(binary.replies[1].payload.count(';'), kDayLoadBars + 2);   // the code and one item per bar
    EXPECT_TRUE(binary.replies[2].payload.startsWith("1600000,"));
}

TEST_F(MarketFeedTest, UnknownOrMalformedRequestsGetNoAnswer)
{
    MarketFeed f = feed();
    const struct {
        int command;
        QByteArray text;
    } cases[] = {
        {26, "1699999;0;"}, {26, "9,600000;0;"}, {26, "1600000;"}, {26, "1600000;x;"}, {26, "1600000;999;"},
        {30, "1600000;0;0;"}, {30, "1600000;0;61;"}, {30, "ZZZ;0;5;"}, {129, "2;0;"}, {129, "1;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        const FeedAnswer answer = c.command == 26   ? f.dayRequest(c.text, monday_)
                                  : c.command == 30 ? f.minuteRequest(c.text, monday_)
                                                    : f.historyRequest(c.text, monday_);
        EXPECT_TRUE(answer.replies.empty());
        EXPECT_EQ(answer.logWord, "UNKNOWN");
    }
    EXPECT_FALSE(f.hasSubscriptions());
    EXPECT_TRUE(f.poll(monday_ + 5).empty());
}

TEST_F(MarketFeedTest, OlderPagesUntilTheHistoryRunsOut)
{
    for (const DayHistoryForm form : {DayHistoryForm::Tagged, DayHistoryForm::Comma}) {
        SCOPED_TRACE(static_cast<int>(form));
        MarketFeed f = feed({DayLoadForm::Binary, form});
        EXPECT_EQ(f.historyRequest("1;2;", monday_).logText, "2 none (no day series)");
        const FeedAnswer load = f.dayRequest("1,600000;2;", monday_);
        qint32 oldest = binaryLoadHead(load.replies[0].payload).second;
        int bars = kDayLoadBars;
        int pages = 0;
        for (;;) {
            const FeedAnswer page = f.historyRequest("1;2;", monday_);
            EXPECT_EQ(page.logWord, "HISTORY");
            if (page.replies.empty()) {
                EXPECT_TRUE(page.logText.endsWith("none (history starts here)"));
                break;
            }
            ASSERT_EQ(page.replies.size(), 1u);
            EXPECT_EQ(formsOf(page.replies), std::vector<int>{form == DayHistoryForm::Comma ? 1 : 11});
            const auto [count, first] = textFormHead(page.replies[0].payload);
            EXPECT_LE(count, kDayHistoryPageBars);
            EXPECT_LT(first, oldest);   // each page is older than what the terminal holds
            oldest = first;
            bars += count;
            ASSERT_LT(++pages, 10);
        }
        // Back to the first trading day two calendar years before.
        EXPECT_EQ(oldest, dayNumberOf(2024, 1, 2) * kSecondsPerDay);
        EXPECT_EQ(bars, market_.daySeries(*universe_.find("1600000"), monday_).tradingDays());
    }
}

TEST_F(MarketFeedTest, MinuteRequestsAnswerTheFirstOrTheSecondPage)
{
    MarketFeed f = feed({DayLoadForm::Binary, DayHistoryForm::Tagged, 20});
    const FeedAnswer first = f.minuteRequest("1600000;1;10;", monday_);
    EXPECT_EQ(typesOf(first.replies), (std::vector<uint8_t>{16, 18}));
    EXPECT_TRUE(first.replies[0].payload.startsWith("1600000;10;2;"));
    EXPECT_TRUE(first.replies[1].payload.startsWith("1600000;10;"));
    const FeedAnswer second = f.minuteRequest("600000;1;20;", monday_);
    EXPECT_EQ(typesOf(second.replies), (std::vector<uint8_t>{17, 19}));
    EXPECT_EQ(second.logText, "1 1600000 20 bars=301 reply=17");
}

TEST_F(MarketFeedTest, LiveTailsWhileTheMarketTrades)
{
    MarketFeed f = feed();
    f.dayRequest("1,600000;0;", monday_);
    f.minuteRequest("1600000;0;5;", monday_);

    // The same instant again: nothing has moved.
    EXPECT_TRUE(f.poll(monday_).empty());

    std::vector<FeedReply> pushed = f.poll(monday_ + 2);
    ASSERT_EQ(typesOf(pushed), (std::vector<uint8_t>{105, 106}));
    EXPECT_EQ(pushed[0].payload.size(), 8 + 2 * kDayTailBarBytes);
    EXPECT_EQ(i32At(pushed[0].payload, 8), dayNumberOf(2026, 12, 14) * kSecondsPerDay);
    EXPECT_LT(pushed[1].payload.size(), 501);   // two bars: the forming bar and the forecast
    EXPECT_EQ(i32At(pushed[1].payload, 10), at(2026, 12, 14, 10, 5));

    // The 10:05 bar closes: it goes out with the new bar and the forecast.
    pushed = f.poll(at(2026, 12, 14, 10, 5, 1));
    ASSERT_EQ(typesOf(pushed), (std::vector<uint8_t>{105, 106}));
    EXPECT_GE(pushed[1].payload.size(), 501);
    EXPECT_EQ(i32At(pushed[1].payload, 10), at(2026, 12, 14, 10, 5));
    EXPECT_EQ(i32At(pushed[1].payload, 10 + 172), at(2026, 12, 14, 10, 10));
    EXPECT_EQ(i32At(pushed[1].payload, 10 + 2 * 172), -1);

    // Several bars later (a fast clock): the minute series is loaded again.
    pushed = f.poll(at(2026, 12, 14, 10, 31));
    EXPECT_EQ(typesOf(pushed), (std::vector<uint8_t>{105, 16, 18}));

    // The lunch break: one last update with the closed bars, then silence.
    pushed = f.poll(at(2026, 12, 14, 11, 45));
    EXPECT_EQ(typesOf(pushed), (std::vector<uint8_t>{105, 16, 18}));
    EXPECT_TRUE(f.poll(at(2026, 12, 14, 12, 30)).empty());

    // The next trading day: the last day's final values (the afternoon was
    // never pushed), the new day inserted before the placeholder, and the
    // profit figures.
    pushed = f.poll(at(2026, 12, 15, 9, 30, 5));
    EXPECT_EQ(typesOf(pushed), (std::vector<uint8_t>{105, 109, 9, 16, 18}));
    EXPECT_EQ(i32At(pushed[0].payload, 8), dayNumberOf(2026, 12, 14) * kSecondsPerDay);
    EXPECT_EQ(formsOf(pushed)[1], 12);
    EXPECT_EQ(textFormHead(pushed[1].payload), std::make_pair(2, qint32(dayNumberOf(2026, 12, 15) * kSecondsPerDay)));
    EXPECT_EQ(typesOf(f.poll(at(2026, 12, 15, 9, 30, 7))), (std::vector<uint8_t>{105, 106}));

    // Closing another window leaves this one's subscriptions; closing it stops everything.
    EXPECT_EQ(f.clearContent("ClearContent;3;").logText, "3");
    EXPECT_TRUE(f.hasSubscriptions());
    EXPECT_EQ(f.clearContent("ClearContent;0;").logText, "0");
    EXPECT_FALSE(f.hasSubscriptions());
    EXPECT_TRUE(f.poll(at(2026, 12, 15, 9, 31)).empty());
}

TEST_F(MarketFeedTest, EachDayFormUpdatesInItsOwnWay)
{
    struct Case {
        DayLoadForm form;
        std::vector<int> sameDay;   // first bytes of the pushes within a day (0: not a 109)
        std::vector<int> newDay;
    };
    const Case cases[] = {
        {DayLoadForm::Binary, {0}, {0, 12, 0}},
        {DayLoadForm::Letter, {101}, {100, 0, 20}},   // a full load: the letter form cannot insert
        {DayLoadForm::Tagged, {12}, {12, 12, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form));
        MarketFeed f = feed({c.form});
        f.dayRequest("1,600000;0;", at(2026, 12, 14, 14, 59));
        EXPECT_EQ(formsOf(f.poll(at(2026, 12, 14, 14, 59, 30))), c.sameDay);
        EXPECT_EQ(formsOf(f.poll(at(2026, 12, 15, 9, 31))), c.newDay);
    }
    // The letter form's update names the last two of the bars the terminal holds.
    MarketFeed letter = feed({DayLoadForm::Letter});
    letter.dayRequest("1,600000;0;", monday_);
    const std::vector<FeedReply> update = letter.poll(monday_ + 1);
    ASSERT_EQ(update.size(), 1u);
    EXPECT_TRUE(update[0].payload.mid(1).startsWith("1,600000,2,301,299,2;"));
}

TEST_F(MarketFeedTest, ANewDayShiftsTheSeriesOrGrowsItBySession)
{
    // What the terminal holds after the pushes of a new day: with the day
    // tail that names the new day, its oldest day goes and the length stays;
    // with the tagged insert the series grows by the new day. Either way the
    // latest day is the new one and the day before has its final values, and
    // the next older page starts right before the oldest day still held.
    const STOCK_NAME shown = stockRecordOf(*universe_.find("1600000"));
    StockTable table;
    table.startTable(static_cast<int>(universe_.instruments().size()));
    for (const Instrument& instrument : universe_.instruments())
        table.append(stockRecordOf(instrument));
    table.markLoaded();
    SeriesContext context;
    context.shown = &shown;
    context.table = &table;
    struct Case {
        bool shifts;
        std::vector<uint8_t> types;
        int growth;
    };
    const Case cases[] = {{true, {105, 105, 9}, 0}, {false, {105, 109, 9}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shifts);
        MarketFeed f = feed({DayLoadForm::Binary, DayHistoryForm::Tagged, 0, c.shifts});
        DaySeries series;
        const auto apply = [&](const FeedReply& reply) {
            const ReplyRoute route = routeForReply(reply.type);
            return applyDayPayload(series, route.message, route.tag ? int(*route.tag) : 0, reply.payload, context);
        };
        for (const FeedReply& reply : f.dayRequest("1,600000;0;", at(2026, 12, 14, 14, 59)).replies)
            apply(reply);
        const int count = series.count();
        const qint32 oldest = series[0].time;
        const qint32 secondOldest = series[1].time;

        const std::vector<FeedReply> pushed = f.poll(at(2026, 12, 15, 9, 31));
        ASSERT_EQ(typesOf(pushed), c.types);
        for (const FeedReply& reply : pushed)
            EXPECT_EQ(apply(reply).status, BarFormStatus::Applied);
        ASSERT_EQ(series.count(), count + c.growth);
        EXPECT_EQ(series[series.count() - 2].time, dayNumberOf(2026, 12, 15) * kSecondsPerDay);
        const MarketDaySeries market = market_.daySeries(*universe_.find("1600000"), at(2026, 12, 15, 9, 31));
        EXPECT_EQ(series[series.count() - 3].close, market.bars[market.bars.size() - 3].close);
        EXPECT_EQ(series[0].time, c.shifts ? secondOldest : oldest);

        const std::vector<FeedReply> page = f.historyRequest("1;0;", at(2026, 12, 15, 9, 31)).replies;
        ASSERT_EQ(page.size(), 1u);
        const qint32 before = series[0].time;
        ASSERT_EQ(apply(page[0]).status, BarFormStatus::Applied);
        const auto it = std::find_if(series.bars().begin(), series.bars().end(),
                                     [&](const K_DAY_BAR& bar) { return bar.time == before; });
        ASSERT_NE(it, series.bars().end());
        ASSERT_GT(it - series.bars().begin(), 0);
        EXPECT_LT((it - 1)->time, before);   // no day twice, none missing at the seam
        EXPECT_EQ(std::count_if(series.bars().begin(), series.bars().end(),
                                [&](const K_DAY_BAR& bar) { return bar.time == before; }),
                  1);
    }
}

TEST_F(MarketFeedTest, NothingMovesOnAWeekendOrWithAStoppedClock)
{
    MarketFeed f = feed();
    const SimSeconds saturday = at(2026, 12, 12, 10, 0);
    f.dayRequest("1,600000;0;", saturday);
    f.minuteRequest("1600000;0;1;", saturday);
    EXPECT_TRUE(f.poll(saturday + 3600).empty());
    EXPECT_TRUE(f.poll(at(2026, 12, 14, 9, 29, 59)).empty());
    EXPECT_FALSE(f.poll(at(2026, 12, 14, 9, 30, 1)).empty());
}

} // namespace
} // namespace qdx
