// Every bar payload the demo market produces, parsed by the terminal's own
// bar forms, gives back the bars the market generated: one instrument of
// each kind in both regions, day and minute series, full loads, history
// pages, energy and signal lists, profit figures and live tails.
#include "day_bar_payloads.h"
#include "market_simulator.h"
#include "minute_bar_payloads.h"

#include "core/bars/bar_text.h"
#include "core/bars/day_payload.h"
#include "core/bars/minute_forms.h"
#include "core/market/stock_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qdx {
namespace {

SimSeconds at(int year, int month, int day, int hour, int minute)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60;
}

// Region flag, kind and raw code; SetUp asserts that this pair exists in the instrument universe
// for that region.
struct KindCase {
    bool taiwan;
    uint16_t kind;
    const char* rawCode;
};

// Eleven cases, six in China and five in Taiwan; kind 176 appears in both.
const KindCase kKinds[] = {
    {false, 1, "600000"},  {false, 2, "000001"}, {false, 3, "IF2406"}, {false, 4, "01cu2407"},
    {false, 5, "NF001"},   {false, 176, "XAUUSD"}, {true, 96, "2330"},  {true, 128, "5347"},
    {true, 160, "A001"},   {true, 168, "STWN1"},  {true, 176, "USDJPY"},
};

// Prices travel as integers in price units in the text forms.
void expectPrice(double parsed, double generated, const char* what, int index)
{
    // The tolerance is relative above 1 and absolute below: for 12.34 it is 1.234e-8, for 0.5 it
    // is 1e-9.
    EXPECT_NEAR(parsed, generated, 1e-9 * std::max(1.0, std::fabs(generated))) << what << " of bar " << index;
}

class BarRoundTrip : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override
    {
        // Builds the universe and simulator for the case's region, finds the instrument, loads a
        // stock table holding a record for every instrument in it, and points the series context
        // at the shown record and the table, which are members, so the context is valid only while
        // the fixture lives.
        const KindCase& c = GetParam();
        universe_ = std::make_unique<InstrumentUniverse>(c.taiwan, 1);
        simulator_ = std::make_unique<MarketSimulator>(1, c.taiwan);
        // The last matching instrument wins.
        for (const Instrument& candidate : universe_->instruments())
            if (candidate.kind == c.kind && candidate.rawCode == c.rawCode)
                instrument_ = &candidate;
        ASSERT_NE(instrument_, nullptr);
        std::vector<STOCK_NAME> records;
        for (const Instrument& each : universe_->instruments())
            records.push_back(stockRecordOf(each));
        // The table is sized before the appends and marked loaded only after all of them.
        table_.startTable(static_cast<int>(records.size()));
        for (const STOCK_NAME& record : records)
            table_.append(record);
        table_.markLoaded();
        shown_ = stockRecordOf(*instrument_);
        context_.region = c.taiwan ? Region::Taiwan : Region::China;
        context_.shown = &shown_;
        context_.table = &table_;
    }

    // A Wednesday morning while every market trades.
    SimSeconds now() const { return at(2026, 3, 18, 10, 30); }

    // Compares the series with bars from index from onward; direction and energies are compared
    // only when the form under test carries them.
    void expectDayBars(const DaySeries& series, const std::vector<DayBar>& bars, int from, bool direction,
                       bool energies)
    {
        ASSERT_EQ(series.count(), static_cast<int>(bars.size()) - from);
        for (int i = 0; i < series.count(); ++i) {
            const K_DAY_BAR& got = series[i];
            const DayBar& want = bars[static_cast<size_t>(from + i)];
            EXPECT_EQ(got.time, want.time) << i;
            expectPrice(got.close, want.close, "close", i);
            expectPrice(got.decision, want.decision, "decision", i);
            expectPrice(got.navigation, want.navigation, "navigation", i);
            // 86399 is the last second of a day, so the placeholder with time 0 skips open, high,
            // low and volume.
            if (want.time > 86399) {   // the placeholder carries only the forecast lines
                expectPrice(got.open, want.open, "open", i);
                expectPrice(got.high, want.high, "high", i);
                expectPrice(got.low, want.low, "low", i);
                EXPECT_EQ(got.volume, want.volume) << i;
            }
            EXPECT_EQ(got.stateCode(), want.state[0]) << i;
            // closeMinusDecision is derived on parsing, so it is checked against the parsed
            // values.
            EXPECT_NEAR(got.closeMinusDecision, got.close - got.decision, 1e-9) << i;
            if (direction)
                expectPrice(got.direction, want.direction, "direction", i);
            if (energies) {
                EXPECT_EQ(got.mainForce, want.mainForce) << i;
                EXPECT_EQ(got.retail, want.retail) << i;
                EXPECT_NEAR(got.mainRatio, want.mainRatio, 1e-9) << i;
                EXPECT_NEAR(got.invEnergy, want.invEnergy, 1e-9) << i;
            }
        }
    }

    std::unique_ptr<InstrumentUniverse> universe_;
    std::unique_ptr<MarketSimulator> simulator_;
    const Instrument* instrument_ = nullptr;
    StockTable table_;
    STOCK_NAME shown_;
    SeriesContext context_;
};

TEST_P(BarRoundTrip, DayFormsGiveBackTheGeneratedDays)
{
    const MarketDaySeries day = simulator_->daySeries(*instrument_, now());
    // More than 100 days keeps both halves of the split below non-empty.
    ASSERT_GT(day.tradingDays(), 100);
    const auto& bars = day.bars;

    // Binary full load, then the energy list and the profit figures.
    DaySeries binary;
    auto result = applyDayPayload(binary, WindowMessage::Data, 0, binaryDayForm(*instrument_, bars), context_);
    ASSERT_EQ(result.status, BarFormStatus::Applied);
    // The binary form carries no energies, so the energy list is applied before they are compared.
    applyDayPayload(binary, WindowMessage::DataDayEnergy, 0, dayEnergyList(*instrument_, bars), context_);
    expectDayBars(binary, bars, 0, false, true);
    const ProfitFigures profit = simulator_->profit(*instrument_, bars);
    applyDayPayload(binary, WindowMessage::DataProfit, 0, profitMessage(*instrument_, profit), context_);
    EXPECT_EQ(binary.profitAmount, profit.amount);
    EXPECT_EQ(binary.profitRate, profit.rate);

    // Tagged full load of the latest days, then the older days as a history page.
    const int split = static_cast<int>(bars.size()) / 2;
    const std::vector<DayBar> older(bars.begin(), bars.begin() + split);
    const std::vector<DayBar> latest(bars.begin() + split, bars.end());
    DaySeries tagged;
    result = applyDayPayload(tagged, WindowMessage::Data, 10,
                             dayUpdatePayload(kDayFullTagged, taggedDayForm(*instrument_, latest)), context_);
    ASSERT_EQ(result.status, BarFormStatus::Applied);
    // The older half arrives as a history page and goes in front of the latest half.
    result = applyDayPayload(tagged, WindowMessage::Data, 10,
                             dayUpdatePayload(kDayOlderTagged, taggedDayForm(*instrument_, older)), context_);
    ASSERT_EQ(result.status, BarFormStatus::Applied);
    expectDayBars(tagged, bars, 0, true, true);
    // The same page again changes nothing.
    applyDayPayload(tagged, WindowMessage::Data, 10,
                    dayUpdatePayload(kDayOlderTagged, taggedDayForm(*instrument_, older)), context_);
    // Reapplying the same page adds no duplicates.
    EXPECT_EQ(tagged.count(), static_cast<int>(bars.size()));

    // The comma form as a history page behind a binary load.
    DaySeries comma;
    applyDayPayload(comma, WindowMessage::Data, 0, binaryDayForm(*instrument_, latest), context_);
    result = applyDayPayload(comma, WindowMessage::Data, 10,
                             dayUpdatePayload(kDayOlderComma, commaDayForm(*instrument_, older)), context_);
    ASSERT_EQ(result.status, BarFormStatus::Applied);
    // The binary load carries no energies; the energy list of the whole series does.
    applyDayPayload(comma, WindowMessage::DataDayEnergy, 0, dayEnergyList(*instrument_, bars), context_);
    expectDayBars(comma, bars, 0, false, true);

    // The letter form.
    DaySeries letter;
    const int n = static_cast<int>(bars.size());
    // Letter form with n and 0 as its two counts; neither direction nor energies are compared for
    // it.
    result = applyDayPayload(letter, WindowMessage::Data, 10,
                             dayUpdatePayload(kDayFullLetter, letterDayForm(*instrument_, bars, n, 0)), context_);
    ASSERT_EQ(result.status, BarFormStatus::Applied);
    expectDayBars(letter, bars, 0, false, false);
}

TEST_P(BarRoundTrip, DayTailRewritesTheLatestDayAndKeepsTheCount)
{
    const MarketDaySeries morning = simulator_->daySeries(*instrument_, now());
    DaySeries series;
    applyDayPayload(series, WindowMessage::Data, 0, binaryDayForm(*instrument_, morning.bars), context_);
    const int count = series.count();

    // An hour later the series has the same number of bars, so the tail rewrites in place.
    const MarketDaySeries later = simulator_->daySeries(*instrument_, now() + 3600);
    ASSERT_EQ(later.bars.size(), morning.bars.size());
    // The last bar is the placeholder, so the latest real day is the one before it.
    const DayBar& latest = later.bars[later.bars.size() - 2];
    const auto result = applyDayPayload(series, WindowMessage::Data, 6,
                                        dayTailForm(*instrument_, latest, later.bars.back()), context_);
    ASSERT_EQ(result.status, BarFormStatus::Applied);
    EXPECT_EQ(series.count(), count);
    // The tail lands on the second-to-last bar, which now holds the later values while the count
    // stays the same.
    const K_DAY_BAR& got = series[count - 2];
    expectPrice(got.close, latest.close, "close", count - 2);
    expectPrice(got.high, latest.high, "high", count - 2);
    EXPECT_EQ(got.volume, latest.volume);
    EXPECT_EQ(got.mainForce, latest.mainForce);
}

TEST_P(BarRoundTrip, MinuteFormsGiveBackTheGeneratedBars)
{
    constexpr int period = 5;
    const MarketMinuteSeries minute = simulator_->minuteSeries(*instrument_, period, now());
    const auto& bars = minute.bars;
    ASSERT_GT(bars.size(), 50u);
    // The series ends with the time -1 forecast bar.
    ASSERT_EQ(bars.back().time, -1);

    MinuteSeries series(period);
    auto result = applyMinuteForm(MinuteForm::Full, series, minuteFullForm(*instrument_, period, bars), context_);
    ASSERT_EQ(result.status, BarFormStatus::Applied);
    // The signal list fills the signal texts and energies of bars already loaded by the full form.
    result = applyMinuteForm(MinuteForm::SignalList, series, minuteSignalList(*instrument_, period, bars), context_);
    ASSERT_EQ(result.status, BarFormStatus::Applied);
    ASSERT_EQ(series.count(), static_cast<int>(bars.size()));

    // For kind 5 the large holders are added to the main force and shown as zero: with 4 and 3
    // that gives 7 and 0.
    const bool folded = instrument_->kind == 5;   // spot shows large holders as main force
    for (int i = 0; i < series.count(); ++i) {
        const K_MIN_BAR& got = series[i];
        const MinuteBar& want = bars[static_cast<size_t>(i)];
        expectPrice(got.close, want.close, "close", i);
        expectPrice(got.decision, want.decision, "decision", i);
        EXPECT_EQ(barText(got.state), stateString(want.state)) << i;
        EXPECT_EQ(barText(got.valueText), want.valueText) << i;
        EXPECT_EQ(barText(got.signalText), want.signalText) << i;
        EXPECT_NEAR(got.invTendency, want.invTendency, 1e-9) << i;
        EXPECT_EQ(got.mainForce, want.mainForce + (folded ? want.largeHolder : 0)) << i;
        EXPECT_EQ(got.largeHolder, folded ? 0 : want.largeHolder) << i;
        // The time label is built from the bar time, a '/' separator and the region.
        EXPECT_EQ(barText(got.timeText), minuteTimeLabel(want.time, '/', context_.region)) << i;
    }

    // The live tail an hour later moves the series on and keeps its length.
    const MarketMinuteSeries later = simulator_->minuteSeries(*instrument_, period, now() + 3600);
    // Three bars put the payload at or above the 501-byte mark, 10 + 3 × 172 = 526 for the
    // Shanghai share's header; tail[1] is the last real bar and tail[2] the forecast.
    const std::vector<MinuteBar> tail(later.bars.end() - 3, later.bars.end());
    result = applyMinuteForm(MinuteForm::LiveTail, series, minuteTailForm(*instrument_, period, tail), context_);
    ASSERT_EQ(result.status, BarFormStatus::Applied);
    EXPECT_EQ(series.count(), static_cast<int>(bars.size()));
    // The second-to-last bar takes tail[1]'s time and close while the count stays unchanged.
    const K_MIN_BAR& current = series[series.count() - 2];
    EXPECT_EQ(barText(current.timeText), minuteTimeLabel(tail[1].time, '/', context_.region));
    expectPrice(current.close, tail[1].close, "close", series.count() - 2);
}

// Test names such as ChinaKind1 or TaiwanKind176; the region part keeps the two kind 176 cases
// apart.
std::string kindName(const ::testing::TestParamInfo<KindCase>& info)
{
    std::string name = std::string(info.param.taiwan ? "Taiwan" : "China") + "Kind" + std::to_string(info.param.kind);
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BarRoundTrip, ::testing::ValuesIn(kKinds), kindName);

} // namespace
} // namespace qdx
