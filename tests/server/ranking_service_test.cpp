// The demo ranking service: its per-day results agree with the terminal's
// own simulation over the transactions the flash chart gets, its request
// reading is bounded, and each fault mode reaches the terminal's ranking
// link as the failure it stands for.
#include "ranking_results.h"
#include "ranking_service.h"
#include "transaction_feed.h"

#include "core/flash/hf_simulation.h"
#include "core/flash/transaction_store.h"
#include "core/strategy/history_table.h"
#include "core/strategy/ranking_link.h"
#include "core/strategy/today_ranking_run.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace qdx {
namespace {

SimSeconds at(int year, int month, int day, int hour, int minute)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60;
}

// The B and E fields give a range from 7 to 14 December 2026. The s and e values match the 10 and
// 50 that table.reset receives below.
const QByteArray kWeekRequest = "Ua,X1,G600000,S0,s10,e50,T0,B20261207,E20261214,P0,L0,R0";

class RankingServiceTest : public ::testing::Test {
protected:
    InstrumentUniverse universe_{false, 1};
    MarketSimulator market_{1, false};
    // now_ falls on the request's last day, so that day's result is what today's flash chart would
    // compute.
    const SimSeconds now_ = at(2026, 12, 14, 14, 30);
};

TEST_F(RankingServiceTest, ADaysResultIsTheFlashChartsRankingAnswer)
{
    const std::optional<RankingQuery> query = parseRankingQuery(kWeekRequest);
    ASSERT_TRUE(query);
    // One text per trading day in the range, six here, followed by the terminator "D0;", which
    // makes seven.
    const QList<QByteArray> texts = rankingReplyTexts(market_, universe_, *query, now_);
    // Monday to Friday and the following Monday, then the end.
    ASSERT_EQ(texts.size(), 7);
    // Each day's text starts with D and the date written as year, month and day digits.
    EXPECT_TRUE(texts[0].startsWith("D20261207;M10,P"));
    EXPECT_EQ(texts.last(), "D0;");

    // Today's flash chart: every transaction of the day loaded, strategy 20.
    const Instrument& instrument = *universe_.find("1600000");
    // This rebuilds the flash chart's work. All of today's transactions are stored from index 0 to
    // their count in one reply. Then the simulator runs over the stored rows with a default setup
    // block.
    const TransactionDay day = transactionDayOf(market_, instrument, now_);
    TransactionStore store;
    store.setInstrument(stockRecordOf(instrument));
    ASSERT_TRUE(store.apply(transactionReply(1, instrument, day, 0, int(day.transactions.size()))).stored());
    HfSimulator simulator(DECITION_SETUP{}, HfInstrument::of(stockRecordOf(instrument), QString()), store.sessionEnd());
    simulator.run(store.mutableRows());
    const std::optional<RankingAnswer> answer = parseRankingAnswer(simulator.summary().ranking);
    ASSERT_TRUE(answer);

    HistoryTable table;
    // The table is reset to the query's range and the same 10 and 50 bounds. It is finished only
    // after the "D0;" terminator has been applied.
    table.reset(query->start, query->end, 10, 50);
    for (const QByteArray& text : texts)
        table.apply(text);
    ASSERT_TRUE(table.finished());
    ASSERT_EQ(table.days().size(), 6);
    EXPECT_EQ(table.days().last(), QDate(2026, 12, 14));
    const auto row = std::find_if(table.rows().begin(), table.rows().end(),
                                  [](const HistoryRow& r) { return r.strategy == 20; });
    ASSERT_NE(row, table.rows().end());
    // Strategy 20's last day must carry the flash chart's profit and its trade count as lots.
    EXPECT_NEAR(row->days.back().profit, answer->profit, 1e-9);
    EXPECT_EQ(row->days.back().lots, int(answer->trades));
}

TEST_F(RankingServiceTest, RequestsAreReadWithinBounds)
{
    // Every optional field is set. The test expects S7 to give a swing factor of 0.7 and T15 a
    // 15-second sampling. P, L and R switch on stop loss with reverse and stop profit. The amount
    // keeps its text "1.5".
    const auto q = parseRankingQuery("Ux,X1,G600000,S7,s20,e20,T15,B20240102,E20240131,P3,L1.5,R1");
    ASSERT_TRUE(q);
    const DECITION_SETUP block = rankingBlockOf(*q);
    EXPECT_TRUE(block.swingOn);
    EXPECT_DOUBLE_EQ(block.swingFactor, 0.7);
    EXPECT_EQ(block.samplingSeconds, 15);
    EXPECT_TRUE(block.stopLoss.enabled && block.stopLoss.reverse && block.stopProfit.enabled);
    EXPECT_EQ(block.stopLoss.amountBytes(), "1.5");
    // The rejected requests are: e51, s greater than e, a 92-day range, S10, a seven-digit date, a
    // missing G field, a bare word and empty text.
    for (const char* bad : {"Ux,X1,G600000,S0,s10,e51,T0,B20240102,E20240131,P0,L0,R0",
                            "Ux,X1,G600000,S0,s30,e20,T0,B20240102,E20240131,P0,L0,R0",
                            "Ux,X1,G600000,S0,s10,e50,T0,B20240101,E20240402,P0,L0,R0",   // 92 days
                            "Ux,X1,G600000,S10,s10,e50,T0,B20240102,E20240131,P0,L0,R0",
                            "Ux,X1,G600000,S0,s10,e50,T0,B2024010,E20240131,P0,L0,R0",
                            "Ux,X1,S0,s10,e50,T0,B20240102,E20240131,P0,L0,R0", "Live", ""})
        EXPECT_FALSE(parseRankingQuery(bad)) << bad;
    // An unknown instrument has no data.
    EXPECT_EQ(rankingReplyTexts(market_, universe_, *parseRankingQuery("Ux,X1,G999999,S0,s10,e50,T0,B20261207,"
                                                                        "E20261214,P0,L0,R0"),
                                now_),
              QList<QByteArray>{"D99999999;"});
}

// What the terminal's link sees of one request under a fault mode.
struct Seen {
    // The texts the link completed, in order, the last failure it reported, and how many frames it
    // dropped.
    QList<QByteArray> texts;
    std::optional<RankingLinkError> error;
    int dropped = 0;
};

Seen requestUnder(RankingFault fault, MarketSimulator& market, const InstrumentUniverse& universe)
{
    // The clock is fixed at 14:30 on the request's last day.
    SimulatedClock clock(at(2026, 12, 14, 14, 30), 0);
    RequestLog log;
    RankingService service(market, universe, clock, log, fault);
    QString error;
    // Listening on port 0 lets the system choose a free port, which port() reads back for the
    // link.
    EXPECT_TRUE(service.listen(0, error)) << error.toStdString();
    RankingLink link;
    link.setTimeouts(2000, 600);
    Seen seen;
    // Closing on the terminator or on an error text starting with 'e' ends each run. Without it, a
    // complete answer would leave the closed spy waiting.
    QObject::connect(&link, &RankingLink::textReceived, [&seen, &link](const QByteArray& text) {
        seen.texts.append(text);
        if (text == "D0;" || text.startsWith('e'))
            link.close();
    });
    QObject::connect(&link, &RankingLink::failed, [&seen](RankingLinkError e) { seen.error = e; });
    QSignalSpy closed(&link, &RankingLink::closed);
    EXPECT_TRUE(link.start({QStringLiteral("127.0.0.1"), service.port()}, kWeekRequest));
    // Every case, failures included, is expected to end in the closed signal within five seconds.
    EXPECT_TRUE(closed.wait(5000));
    seen.dropped = link.droppedFrames();
    return seen;
}

TEST_F(RankingServiceTest, FaultModesReachTheLinkAsTheirFailures)
{
    struct Case {
        RankingFault fault;
        int texts;                                  // texts the link completed
        std::optional<RankingLinkError> error;
    };
    // Garbage, Oversize and Split still deliver all seven texts. BadCrc loses one frame. Error
    // sends one error text. Disconnect ends after one text, Silence fails on receive and Refuse
    // fails on connect.
    const Case cases[] = {
        {RankingFault::None, 7, std::nullopt},
        {RankingFault::Garbage, 7, std::nullopt},
        {RankingFault::Oversize, 7, std::nullopt},
        {RankingFault::Split, 7, std::nullopt},
        {RankingFault::BadCrc, 6, std::nullopt},    // the first day is dropped
        {RankingFault::Error, 1, std::nullopt},
        {RankingFault::Disconnect, 1, RankingLinkError::Disconnect},
        {RankingFault::Silence, 0, RankingLinkError::Receive},
        {RankingFault::Refuse, 0, RankingLinkError::Connect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fault));
        const Seen seen = requestUnder(c.fault, market_, universe_);
        EXPECT_EQ(seen.texts.size(), c.texts);
        EXPECT_EQ(seen.error, c.error);
        EXPECT_EQ(seen.dropped, c.fault == RankingFault::BadCrc ? 1 : 0);
        // The dropped frame is the first day's, so what arrives first is 8 December.
        if (c.fault == RankingFault::BadCrc)
            EXPECT_TRUE(seen.texts.first().startsWith("D20261208;"));
        if (c.fault == RankingFault::Error)
            EXPECT_TRUE(seen.texts.first().startsWith("eDemo ranking service"));
    }
}

TEST_F(RankingServiceTest, TheLinkKeepsTheRequestAliveWhileWaiting)
{
    SimulatedClock clock(now_, 0);
    RequestLog log;
    // Under Silence the service never answers, so only the link's own keep-alives and timeout act.
    // The test expects two keep-alives before the failure and the link closed afterwards.
    RankingService service(market_, universe_, clock, log, RankingFault::Silence);
    QString error;
    ASSERT_TRUE(service.listen(0, error));
    RankingLink link;
    link.setTimeouts(2000, 4500);
    QSignalSpy failed(&link, &RankingLink::failed);
    ASSERT_TRUE(link.start({QStringLiteral("127.0.0.1"), service.port()}, kWeekRequest));
    ASSERT_TRUE(failed.wait(8000));
    EXPECT_EQ(link.keepAlivesSent(), 2);
    EXPECT_FALSE(link.isOpen());
}

} // namespace
} // namespace qdx
