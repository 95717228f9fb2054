// The minute signal list for the profit study, read back by the terminal's
// own study: built from the same bars as the minute chart, split into
// continued payloads, every kind of signal present, and the trades paired
// as the reference position traded them.
#include "market_simulator.h"
#include "minute_profit_payloads.h"

#include "core/studies/minute_profit_model.h"
#include "core/market/stock_name.h"

#include <gtest/gtest.h>

#include <set>

namespace qdx {
namespace {

SimSeconds at(int year, int month, int day, int hour, int minute)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60;
}

MinuteBar bar(qint32 time, double close, double navigation, const char* state)
{
    MinuteBar b;
    b.time = time;
    b.open = b.high = b.low = b.close = close;
    b.high += 1;
    b.navigation = navigation;
    for (std::size_t i = 0; state[i] != 0 && i + 1 < b.state.size(); ++i)
        b.state[i] = state[i];
    return b;
}

// The list text after its sub-type, as the terminal's list reply hands it on.
QByteArray listText(const QByteArray& payload)
{
    EXPECT_TRUE(payload.startsWith("10;"));
    return payload.mid(3);
}

TEST(MinuteProfitPayloadsTest, ReversalsCloseAndReopenAtThePreviousNavigation)
{
    Instrument instrument{1, 0, 0, 2, "600000", "\x30" "600000", "name"};
    const std::vector<MinuteBar> bars{
        bar(600, 10.00, 9.50, ""),
        bar(1200, 10.40, 10.00, "B"),     // long at 9.50
        bar(1800, 9.70, 10.10, "LSS"),    // long closed at 10.00, short opened at 10.00
        bar(2400, 9.20, 9.90, "PB"),      // short closed at the close 9.20
        bar(3000, 9.40, 9.80, "S"),       // short at 9.90
        bar(-1, 9.60, 9.70, ""),          // forecast: closes at 9.60
    };
    const std::vector<QByteArray> payloads = minuteProfitPayloads(instrument, 5, bars, 2);
    ASSERT_EQ(payloads.size(), 3u);
    EXPECT_TRUE(payloads[1].startsWith("10;1;600000;5;6;2;"));

    STOCK_NAME stock = stockRecordOf(instrument);
    MinuteProfitModel model;
    model.setInstrument(stock);
    model.setRequestedPeriod(5);
    for (const QByteArray& payload : payloads)
        model.apply(listText(payload));
    ASSERT_TRUE(model.complete());
    // Newest first: the forecast row on top.
    const QString states[] = {"  ", "空", "空平", "空", "多平", "多"};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(model.cell(row, ProfitColumn::State), states[row]) << row;
    EXPECT_EQ(model.cell(5, ProfitColumn::Price), "9.50");
    EXPECT_EQ(model.cell(4, ProfitColumn::Price), "10.00");
    EXPECT_EQ(model.trades(), 3);
    // Long 9.50 -> 10.00, short 10.00 -> 9.20, short 9.90 -> 9.60.
    EXPECT_NEAR(model.total(), 0.50 + 0.80 + 0.30, 1e-9);
    EXPECT_EQ(model.cell(2, ProfitColumn::Trade), "  0.80");
    EXPECT_EQ(model.cell(2, ProfitColumn::Total), "  1.30");
}

TEST(MinuteProfitPayloadsTest, SimulatedListsAreCompleteAndCarryEverySignalKind)
{
    for (const bool taiwan : {false, true}) {
        SCOPED_TRACE(taiwan);
        InstrumentUniverse universe(taiwan, 1);
        MarketSimulator simulator(1, taiwan);
        const SimSeconds now = at(2024, 6, 14, 14, 0);
        std::set<QByteArray> states;
        int lists = 0;
        int trades = 0;
        for (const Instrument& instrument : universe.instruments()) {
            if (lists == 12)
                break;
            ++lists;
            const MarketMinuteSeries series = simulator.minuteSeries(instrument, 10, now);
            const std::vector<QByteArray> payloads = minuteProfitPayloads(instrument, 10, series.bars);
            MinuteProfitModel model;
            model.setInstrument(stockRecordOf(instrument));
            model.setRequestedPeriod(10);
            for (std::size_t i = 0; i < payloads.size(); ++i) {
                const SignalListStatus status = model.apply(listText(payloads[i]));
                EXPECT_EQ(status, i + 1 == payloads.size() ? SignalListStatus::Complete : SignalListStatus::Partial)
                    << instrument.code.toHex().constData();
            }
            ASSERT_TRUE(model.complete());
            // The forecast bar is the newest record.
            EXPECT_EQ(model.cell(0, ProfitColumn::Time), "--:--");
            for (int row = 0; row < model.rowCount(); ++row)
                states.insert(model.cell(row, ProfitColumn::State).toUtf8());
            trades += model.trades();
        }
        EXPECT_GT(trades, lists);
        for (const char* state : {"多", "空", "多平", "空平"})
            EXPECT_TRUE(states.count(state)) << state;
    }
}

} // namespace
} // namespace qdx
