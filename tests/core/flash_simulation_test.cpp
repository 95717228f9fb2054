// The flash chart's high-frequency simulation on small hand-made
// transaction lists, one rule per case, and a golden day whose summary was
// worked out by hand before the code ran it.
#include "core/flash/hf_simulation.h"
#include "core/flash/transaction_store.h"
#include "core/text/text_mode.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace qdx {
namespace {

// A midnight in Unix seconds. Each row's time is this plus the tick's second of the day.
constexpr uint32_t kDay = 1704153600;   // 2024-01-02 00:00 UTC
// 09:00:00 as a second of the day (32400).
constexpr int kNine = 9 * 3600;

struct Tick {
    // A negative value marks a row that was never loaded, and rowsOf turns it into time 0.
    int secondOfDay;
    double price;
};

// Every test stock has the same code, two decimals and a price scale of 100. Only kind and market
// vary, and the signal-eligibility cases depend on those two.
STOCK_NAME stockOf(uint16_t kind, uint8_t market)
{
    STOCK_NAME stock;
    stock.setCode("600000");
    stock.setRawCode("600000");
    stock.kind = kind;
    stock.market = market;
    stock.decimals = 2;
    stock.priceScale = 100;
    return stock;
}

// Rows as the store makes them (changes against the previous loaded price).
std::vector<TRANSACTION_ROW> rowsOf(const std::vector<Tick>& ticks, double reference = 10.00,
                                    const STOCK_NAME& stock = stockOf(3, 0))
{
    // The store fills in each row's change against the previous loaded price, starting from the
    // reference. The rows are then copied out so the simulator can mark them.
    TransactionStore store;
    store.setInstrument(stock);
    std::vector<TRANSACTION_ROW> rows;
    for (const Tick& t : ticks) {
        TRANSACTION_ROW row;
        row.time = t.secondOfDay < 0 ? 0 : kDay + uint32_t(t.secondOfDay);
        row.price = t.price;
        rows.push_back(row);
    }
    store.appendForTest(rows, reference, 2, 0);
    return {store.rows().begin(), store.rows().end()};
}

// Ticks one second apart from 09:00:00.
std::vector<Tick> rising(std::initializer_list<double> prices, int start = kNine)
{
    std::vector<Tick> ticks;
    // Each price gets the next second, so the ticks run one second apart.
    for (double p : prices)
        ticks.push_back({start++, p});
    return ticks;
}

DECITION_SETUP setupWith(int n)
{
    // Only the strategy number is set. Every other option keeps its default, so each stop, swing
    // or sampling rule is off unless a case turns it on.
    DECITION_SETUP setup;
    setup.strategyNo = n;
    return setup;
}

QStringList messageTexts(const HfSimulator& sim)
{
    QStringList out;
    for (const HfMessage& m : sim.messages())
        out << m.text;
    return out;
}

class FlashSimulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = currentTextMode();
        setCurrentTextMode(TextMode::Big5);
    }
    void TearDown() override { setCurrentTextMode(saved_); }
    TextMode saved_ = TextMode::Big5;
};

// Each case runs one setup over a few ticks. The ranking reads as strategy number n, the result A
// including any open position valued at the last price, and the message count N. For example,
// "n3,A+0.02,N1" is a long opened at 10.03 and still open at 10.05, because the junk amount "0,02"
// never parses.
TEST_F(FlashSimulation, RulesOnHandMadeDays)
{
    DECITION_SETUP lossReverse = setupWith(3);
    lossReverse.stopLoss.enabled = true;
    lossReverse.stopLoss.reverse = true;
    lossReverse.stopLoss.setAmountText("0.03");
    DECITION_SETUP lossFlat = lossReverse;
    lossFlat.stopLoss.reverse = false;
    DECITION_SETUP profitReseed = setupWith(3);
    profitReseed.stopProfit.enabled = true;
    profitReseed.stopProfit.reseed = true;
    profitReseed.stopProfit.reseedFactor = 0.5;
    profitReseed.stopProfit.setAmountText("0.02");
    DECITION_SETUP profitKeep = profitReseed;
    profitKeep.stopProfit.reseed = false;
    DECITION_SETUP profitJunkAmount = profitReseed;
    profitJunkAmount.stopProfit.setAmountText("0,02");

    struct Case {
        const char* name;
        DECITION_SETUP setup;
        std::vector<Tick> ticks;
        int sessionEnd;
        STOCK_NAME stock;
        QStringList messages;
        QString ranking;
        double longScore, shortScore;
    };
    // The session-end cases use an end of 54000 s. Ticks starting 1203 s before it open on the
    // third tick, 1201 s before the end. Ticks starting 1202 s before it reach their third tick at
    // 1200 s and open nothing. The tick at 53100 sits exactly 900 s before the end and forces the
    // close at 10.05, which is +0.03 on the 10.02 entry.
    const Case cases[] = {
        {"opening then reversal", setupWith(2), rising({10.00, 10.01, 10.02, 10.01, 10.00}), 0, stockOf(3, 0),
         {"多開10.02", "多平 -0.02", "空開10.00"}, "n2,A-0.02,N3", 0, 0},
        {"stop-loss with reverse closes and opens on one transaction", lossReverse,
         rising({10.00, 10.01, 10.02, 10.03, 10.00}), 0, stockOf(3, 0),
         {"多開10.03", "多平 -0.03", "空開10.00"}, "n3,A-0.03,N3", 0, 0},
        {"stop-loss without reverse ends flat and keeps the scores", lossFlat,
         rising({10.00, 10.01, 10.02, 10.03, 10.00}), 0, stockOf(3, 0),
         {"多開10.03", "多平 -0.03 10.00"}, "n3,A-0.03,N2", 0, 1},
        {"stop-profit re-seeds the scores from the closed long", profitReseed,
         rising({10.00, 10.01, 10.02, 10.03, 10.05}), 0, stockOf(3, 0),
         {"多開10.03", "多平 +0.02 10.05"}, "n3,A+0.02,N2", 1.5, 3},
        {"stop-profit without re-seed keeps the scores", profitKeep,
         rising({10.00, 10.01, 10.02, 10.03, 10.05}), 0, stockOf(3, 0),
         {"多開10.03", "多平 +0.02 10.05"}, "n3,A+0.02,N2", 1, 0},
        {"an amount that is no number never fires", profitJunkAmount,
         rising({10.00, 10.01, 10.02, 10.03, 10.05}), 0, stockOf(3, 0),
         {"多開10.03"}, "n3,A+0.02,N1", 1, 0},
        {"1,201 s before the end a position still opens", setupWith(2),
         rising({10.00, 10.01, 10.02}, 54000 - 1203), 54000, stockOf(3, 0), {"多開10.02"}, "n2,A+0.00,N1", 0, 0},
        {"1,200 s before the end none opens and the scores stay", setupWith(2),
         rising({10.00, 10.01, 10.02}, 54000 - 1202), 54000, stockOf(3, 0), {}, "n2,A+0.00,N0", 2, 0},
        {"900 s before the end the open position is closed once", setupWith(2),
         {{52000, 10.00}, {52001, 10.01}, {52002, 10.02}, {53099, 10.04}, {53100, 10.05}, {53101, 10.06},
          {53102, 10.07}},
         54000, stockOf(3, 0), {"多開10.02", "強平清倉10.05(多平+0.03)"}, "n2,A+0.03,N2", 4, 0},
        {"an evening session ignores the session end", setupWith(2),
         rising({10.00, 10.01, 10.02}, 21 * 3600), 5 * 3600, stockOf(3, 0), {"多開10.02"}, "n2,A+0.00,N1", 0, 0},
        {"a day session past the end opens nothing", setupWith(2),
         rising({10.00, 10.01, 10.02}, 10 * 3600), 5 * 3600, stockOf(3, 0), {}, "n2,A+0.00,N0", 2, 0},
        {"a kind without signals on a sub-market gets none", setupWith(2),
         rising({10.00, 10.01, 10.02}), 0, stockOf(1, 1), {}, "n2,A+0.00,N0", 2, 0},
        {"any kind on market 0 gets signals", setupWith(2),
         rising({10.00, 10.01, 10.02}), 0, stockOf(1, 0), {"多開10.02"}, "n2,A+0.00,N1", 0, 0},
    };
    // A session end of 0 in most cases leaves openings and closings unaffected by the time of day,
    // as the cases with 0 show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TRANSACTION_ROW> rows = rowsOf(c.ticks, 10.00, c.stock);
        // The instrument name is left empty here. It only appears in the live cue texts.
        HfSimulator sim(c.setup, HfInstrument::of(c.stock, QString()), c.sessionEnd);
        sim.run(rows);
        EXPECT_EQ(messageTexts(sim), c.messages);
        EXPECT_EQ(sim.summary().ranking, c.ranking);
        EXPECT_DOUBLE_EQ(sim.longScore(), c.longScore);
        EXPECT_DOUBLE_EQ(sim.shortScore(), c.shortScore);
    }
}

// The simulator writes each row's position and entry price back into the rows it runs on. A row
// keeps its position until a later signal changes it.
TEST_F(FlashSimulation, MarksSignalsPositionsAndEntries)
{
    std::vector<TRANSACTION_ROW> rows = rowsOf(rising({10.00, 10.01, 10.02, 10.01, 10.00}));
    HfSimulator sim(setupWith(2), HfInstrument::of(stockOf(3, 0), QString()), 0);
    sim.run(rows);
    const FlashPosition F = FlashPosition::Flat, L = FlashPosition::Long, S = FlashPosition::Short;
    const FlashPosition positions[] = {F, F, L, L, S};
    const double entries[] = {0, 0, 10.02, 10.02, 10.00};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[std::size_t(i)].position, positions[i]);
        EXPECT_DOUBLE_EQ(rows[std::size_t(i)].entry, entries[i]);
    }
    EXPECT_EQ(rows[2].signal, FlashSignal::LongOpen);
    // On a reversal the opening is the transaction's signal.
    EXPECT_EQ(rows[4].signal, FlashSignal::ShortOpen);
    // The message's transaction is the index of the row that caused it, here the third row, where
    // the long opened.
    EXPECT_EQ(sim.messages()[0].transaction, 2);
    EXPECT_TRUE(sim.messages()[0].opening);
    EXPECT_FALSE(sim.messages()[1].opening);
    EXPECT_DOUBLE_EQ(sim.messages()[1].result, -0.02);
    // The row text is prefixed with that row's own time: the fifth tick is kNine + 4, so 09:00:04.
    EXPECT_EQ(sim.messageRowText(rows, 1), QStringLiteral("09:00:04 多平 -0.02"));
}

TEST_F(FlashSimulation, SwingDecaysTheScoresAtNewExtremes)
{
    // A strategy number of 50 is never reached, so no position opens and only the scores change.
    DECITION_SETUP setup = setupWith(50);
    setup.swingOn = true;
    setup.swingFactor = 0.5;
    std::vector<TRANSACTION_ROW> rows = rowsOf(rising({10.00, 10.01, 10.02, 10.01, 10.03}));
    HfSimulator sim(setup, HfInstrument::of(stockOf(3, 0), QString()), 0);
    sim.run(rows);
    // The last new high follows a fall: long 2 × 0.5, short 1 − 1 × 0.5 ÷ 2,
    // then the rise scores one more for long.
    EXPECT_DOUBLE_EQ(sim.longScore(), 2);
    EXPECT_DOUBLE_EQ(sim.shortScore(), 0.75);
    EXPECT_EQ(sim.summary().strategy, QStringLiteral("策略:50 擺蕩:5"));
}

TEST_F(FlashSimulation, ScoresOncePerSamplingInterval)
{
    // With 10-second sampling only every tenth second is scored. The first tick has no earlier
    // price, so of 21 rises only three count.
    DECITION_SETUP setup = setupWith(50);
    setup.samplingSeconds = 10;
    std::vector<Tick> ticks;
    for (int i = 0; i < 22; ++i)
        ticks.push_back({kNine + i, 10.00 + 0.01 * i});
    std::vector<TRANSACTION_ROW> rows = rowsOf(ticks);
    HfSimulator sim(setup, HfInstrument::of(stockOf(3, 0), QString()), 0);
    sim.run(rows);
    EXPECT_DOUBLE_EQ(sim.longScore(), 3);   // at 09:00:01, :11 and :21
}

// The stepped simulator starts from an empty run and is then fed one row at a time, with the range
// [i, i + 1) over the growing vector. Its messages, ranking and per-row marks must equal a single
// full run over the same rows.
TEST_F(FlashSimulation, LiveStepsMatchAFullRunAndRaiseCues)
{
    DECITION_SETUP setup = setupWith(2);
    setup.cueOn = true;
    std::vector<TRANSACTION_ROW> full = rowsOf(rising({10.00, 10.01, 10.02, 10.01, 10.00, 10.02, 10.05}));
    std::vector<TRANSACTION_ROW> live = full;
    HfSimulator whole(setup, HfInstrument::of(stockOf(3, 0), QStringLiteral("浦發")), 0);
    whole.run(full);
    HfSimulator stepped(setup, HfInstrument::of(stockOf(3, 0), QStringLiteral("浦發")), 0);
    // An empty view of the same vector, so nothing is simulated yet.
    stepped.run(std::span(live).first(0));
    QStringList cues;
    for (int i = 0; i < int(live.size()); ++i)
        cues += stepped.step(live, i, i + 1);
    EXPECT_EQ(messageTexts(stepped), messageTexts(whole));
    EXPECT_EQ(stepped.summary().ranking, whole.summary().ranking);
    for (std::size_t i = 0; i < full.size(); ++i) {
        EXPECT_EQ(live[i].position, full[i].position);
        EXPECT_DOUBLE_EQ(live[i].entry, full[i].entry);
    }
    // One cue per message, in the same order as the full run's messages.
    ASSERT_EQ(cues.size(), messageTexts(whole).size());
    EXPECT_EQ(cues.first(), QStringLiteral("自動下單，浦發 多開10.02"));
}

TEST_F(FlashSimulation, UnloadedRowsAreSkippedNotReadAsZero)
{
    // The second row was never loaded (time 0, price 0): the third must
    // count as a rise from 10.00, not from 0, and nothing falls to 0.
    std::vector<TRANSACTION_ROW> rows = rowsOf({{kNine, 10.00}, {-1, 0}, {kNine + 2, 10.01}, {kNine + 3, 10.02}});
    // The unloaded second row is skipped, so the third row's change is measured from the first
    // row's 10.00.
    EXPECT_DOUBLE_EQ(rows[2].change, 0.01);
    HfSimulator sim(setupWith(2), HfInstrument::of(stockOf(3, 0), QString()), 0);
    sim.run(rows);
    EXPECT_EQ(messageTexts(sim), QStringList{"多開10.02"});
    EXPECT_EQ(rows[1].position, FlashPosition::Flat);
}

TEST_F(FlashSimulation, SimplifiedScriptTexts)
{
    // Only the text mode changes. The same trade gives the same messages in simplified script, and
    // TearDown restores the saved mode.
    setCurrentTextMode(TextMode::Gb);
    std::vector<TRANSACTION_ROW> rows = rowsOf(rising({10.00, 10.01, 10.02, 10.01, 10.00}));
    HfSimulator sim(setupWith(2), HfInstrument::of(stockOf(3, 0), QString()), 0);
    sim.run(rows);
    EXPECT_EQ(messageTexts(sim), (QStringList{"多开10.02", "多平 -0.02", "空开10.00"}));
    EXPECT_EQ(sim.summary().performance, QStringLiteral("高频绩效:-0.02(3)"));
    EXPECT_EQ(sim.summary().strategy, QStringLiteral("策略: 2 不摆荡"));
}

// A fixed day (tests/data/flash/golden_day.reply) and block whose outcome was
// derived by hand: open long 10.03; stop-profit 0.04 at 10.07 re-seeds long
// 1.5 / short 3; two falls make short 5 and open short 10.05; the stop-loss
// 0.05 at 10.10 closes it and reverses to long 10.10; the forced close at
// 13:15 (900 s before 13:30) ends it at 10.07. Realized +0.04 − 0.05 − 0.03.
TEST_F(FlashSimulation, GoldenDay)
{
    // The data directory macro is pasted next to the literal, so the path is formed at compile
    // time.
    QFile file(QStringLiteral(QDX_TEST_DATA_DIR "/flash/golden_day.reply"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray payload = file.readAll();
    STOCK_NAME stock = stockOf(1, 0);
    TransactionStore store;
    store.setInstrument(stock);
    // The whole reply is parsed by the store. It must be applied and give 14 rows before the
    // simulation runs.
    const TransactionApply applied = store.apply(payload);
    ASSERT_EQ(applied.status, TransactionApplyStatus::Applied);
    ASSERT_EQ(store.size(), 14);

    DECITION_SETUP setup = setupWith(3);
    setup.stopProfit.enabled = true;
    setup.stopProfit.reseed = true;
    setup.stopProfit.reseedFactor = 0.5;
    setup.stopProfit.setAmountText("0.04");
    setup.stopLoss.enabled = true;
    setup.stopLoss.reverse = true;
    setup.stopLoss.setAmountText("0.05");
    // The session end comes from the parsed reply, so the forced close at 900 s before it applies.
    HfSimulator sim(setup, HfInstrument::of(stock, QString()), store.sessionEnd());
    // mutableRows lets the run mark positions directly in the store's rows.
    sim.run(store.mutableRows());

    EXPECT_EQ(messageTexts(sim), (QStringList{"多開10.03", "多平 +0.04 10.07", "空開10.05", "空平 -0.05", "多開10.10",
                                             "強平清倉10.07(多平-0.03)"}));
    // The performance total is the realized sum +0.04 − 0.05 − 0.03 = −0.04, and the count 6 is
    // the number of messages. The ranking repeats both numbers.
    EXPECT_EQ(sim.summary().performance, QStringLiteral("高頻績效:-0.04(6)"));
    EXPECT_EQ(sim.summary().strategy, QStringLiteral("策略: 3 不擺蕩"));
    EXPECT_EQ(sim.summary().recent, QStringLiteral("近績效:+0.00"));
    EXPECT_EQ(sim.summary().ranking, QStringLiteral("n3,A-0.04,N6"));
}

} // namespace
} // namespace qdx
