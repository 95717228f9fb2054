// Every mark and row the charts draw occurs in the demo market: over a seeded
// year, the terminal's own parsers and derivations, applied to the bytes the
// server sends, show each display code of the day chart and each minute code
// and breakout of the minute chart, for a stock, a futures contract and a
// currency pair of each region.
#include "day_bar_payloads.h"
#include "market_simulator.h"
#include "minute_bar_payloads.h"

#include "core/bars/day_payload.h"
#include "core/bars/bar_math.h"
#include "core/bars/minute_forms.h"
#include "core/market/stock_table.h"
#include "core/signals/breakouts.h"
#include "core/signals/day_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace qdx {
namespace {

SimSeconds at(int year, int month, int day, int hour, int minute)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60;
}

struct MarkCase {
    const char* what;
    bool taiwan;
    uint16_t kind;
    const char* rawCode;
    double lowestRange;    // a year's highest high over its lowest low, at least
    double highestRange;   // and at most
    int minutePeriod;      // a period whose bars move enough for the minute breakouts
};

// A stock, a futures contract and a currency pair of each region; the
// ranges a year of such an instrument plausibly spans.
const MarkCase kCases[] = {
    {"china stock", false, kKindShanghai, "600000", 1.15, 3.0, 5},
    {"china futures", false, kKindFutures, "01cu2407", 1.1, 2.2, 5},
    {"china forex", false, kKindForeign, "USDJPY", 1.03, 1.6, 60},
    {"taiwan stock", true, kKindListed, "2330", 1.15, 3.0, 5},
    {"taiwan futures", true, kKindTaiwanIndex, "A001", 1.1, 2.2, 5},
    {"taiwan forex", true, kKindForeign, "USDJPY", 1.03, 1.6, 60},
};

// The demo clock's default day: a year of days ends here.
SimSeconds yearEnd() { return at(2026, 12, 10, 20, 0); }

struct DayCounts {
    std::map<char, int> display;     // day display codes after the terminal's derivation
    int derivedAdds = 0;             // 'b' or 's' shown for a plain 'B' or 'S' the server sent
    int positiveRef = 0;             // signal bars whose price range starts at the reference price
    int negativeRef = 0;             // signal bars whose reference price is negative
    double yearlyRange = 0;          // highest high / lowest low

    int breakouts() const
    {
        const auto of = [this](char code) { return display.count(code) ? display.at(code) : 0; };
        return of('U') + of('D');
    }
};

// The universe and stock table of one region, as the terminal holds them,
// and one instrument of it on show.
class Terminal {
public:
    Terminal(bool taiwan, uint16_t kind, const char* rawCode, bool showcase = false)
        : universe_(taiwan, 1, 0, showcase), market_(1, taiwan)
    {
        for (const Instrument& candidate : universe_.instruments())
            if (candidate.kind == kind && candidate.rawCode == rawCode)
                instrument_ = &candidate;
        std::vector<STOCK_NAME> records;
        for (const Instrument& each : universe_.instruments())
            records.push_back(stockRecordOf(each));
        table_.startTable(static_cast<int>(records.size()));
        for (const STOCK_NAME& record : records)
            table_.append(record);
        table_.markLoaded();
        if (instrument_)
            shown_ = stockRecordOf(*instrument_);
        context_.region = taiwan ? Region::Taiwan : Region::China;
        context_.shown = &shown_;
        context_.table = &table_;
    }

    const Instrument* instrument() const { return instrument_; }
    Region region() const { return context_.region; }

    // The day series after the server's binary load, codes derived.
    DaySeries daySeries(SimSeconds now)
    {
        DaySeries series;
        const MarketDaySeries sent = market_.daySeries(*instrument_, now);
        EXPECT_EQ(applyDayPayload(series, WindowMessage::Data, 0, binaryDayForm(*instrument_, sent.bars), context_)
                      .status,
                  BarFormStatus::Applied);
        DeriveDayCodes(series.bars(), series.codes(), context_.region);
        return series;
    }

    // The minute series after the server's full load, breakouts marked.
    MinuteSeries minuteSeries(int period, SimSeconds now, int count)
    {
        MinuteSeries series(period);
        const MarketMinuteSeries sent = market_.minuteSeries(*instrument_, period, now, count);
        EXPECT_EQ(applyMinuteForm(MinuteForm::Full, series, minuteFullForm(*instrument_, period, sent.bars), context_)
                      .status,
                  BarFormStatus::Applied);
        MarkBreakouts(series.bars(), context_.region);
        return series;
    }

    // The display codes of the last 250 trading days.
    DayCounts dayCounts(SimSeconds now)
    {
        const DaySeries series = daySeries(now);
        DayCounts out;
        double high = 0;
        double low = 1e300;
        const int days = series.count() - 1;   // without the placeholder
        for (int i = std::max(0, days - 250); i < days; ++i) {
            const K_DAY_BAR& bar = series[i];
            const char display = series.codes()[static_cast<size_t>(i)].display;
            ++out.display[display];
            const char sent = bar.stateCode();
            if ((display == 'b' && sent == 'B') || (display == 's' && sent == 'S'))
                ++out.derivedAdds;
            if (display == 'A' || display == 'B' || display == 'S' || display == 'P') {
                out.positiveRef += bar.refPrice > 0 ? 1 : 0;
                out.negativeRef += bar.refPrice < 0 ? 1 : 0;
            }
            high = std::max(high, bar.high);
            low = std::min(low, bar.low);
        }
        out.yearlyRange = low > 0 ? high / low : 0;
        return out;
    }

private:
    InstrumentUniverse universe_;
    MarketSimulator market_;
    const Instrument* instrument_ = nullptr;
    StockTable table_;
    STOCK_NAME shown_;
    SeriesContext context_;
};

TEST(ChartMarksTest, AYearShowsEveryDayMarkAndPlausibleRanges)
{
    const std::string codes = "ABSPbsHFUD";
    for (const MarkCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Terminal terminal(c.taiwan, c.kind, c.rawCode);
        ASSERT_NE(terminal.instrument(), nullptr);
        const DayCounts counts = terminal.dayCounts(yearEnd());
        for (const char code : codes)
            EXPECT_GT(counts.display.count(code) ? counts.display.at(code) : 0, 0) << "display " << code;
        // Add signals the terminal derives itself from a repeated plain code.
        EXPECT_GT(counts.derivedAdds, 0);
        // Signal bars with a reference price, and without one (the price
        // suggestion from the decision price and the open).
        EXPECT_GT(counts.positiveRef, 0);
        EXPECT_GT(counts.negativeRef, 0);
        EXPECT_GE(counts.yearlyRange, c.lowestRange);
        EXPECT_LE(counts.yearlyRange, c.highestRange);
    }
}

TEST(ChartMarksTest, TaiwanBreaksOutAboutAsOftenAsChina)
{
    // The Taiwan breakout rule wants larger moves than the China rule; the
    // market's bursts are large enough for both.
    struct Pair {
        const MarkCase& china;
        const MarkCase& taiwan;
    };
    const Pair pairs[] = {{kCases[0], kCases[3]}, {kCases[1], kCases[4]}, {kCases[2], kCases[5]}};
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.taiwan.what);
        Terminal china(false, pair.china.kind, pair.china.rawCode);
        Terminal taiwan(true, pair.taiwan.kind, pair.taiwan.rawCode);
        const int chinaBreakouts = china.dayCounts(yearEnd()).breakouts();
        const int taiwanBreakouts = taiwan.dayCounts(yearEnd()).breakouts();
        EXPECT_GE(taiwanBreakouts * 2, chinaBreakouts) << chinaBreakouts << " in China";
        EXPECT_GE(chinaBreakouts * 2, taiwanBreakouts) << taiwanBreakouts << " in Taiwan";
    }
}

TEST(ChartMarksTest, MinuteSeriesShowEveryCodeAndBothBreakouts)
{
    const std::set<QByteArray> minuteCodes = {"B", "S", "LS", "PS", "LB", "PB", "LSS", "PSS", "LBB", "PBB"};
    for (const MarkCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Terminal terminal(c.taiwan, c.kind, c.rawCode);
        const MinuteSeries series = terminal.minuteSeries(c.minutePeriod, yearEnd(), 3000);
        std::set<QByteArray> seen;
        std::map<char, int> breakouts;
        for (const K_MIN_BAR& bar : series.bars()) {
            const QByteArray state(bar.state.data(), static_cast<qsizetype>(qstrnlen(bar.state.data(), 8)));
            if (!state.isEmpty())
                seen.insert(state);
            ++breakouts[bar.display];
        }
        EXPECT_EQ(seen, minuteCodes);
        EXPECT_GT(breakouts['U'], 0);
        EXPECT_GT(breakouts['D'], 0);
    }
}

TEST(ChartMarksTest, TaiwanShowcaseHasWarrantsAndBondFutures)
{
    // A warrant keeps to the warrant ticks; a bond future's settlement days
    // (a Wednesday between the 8th and the 14th of the quarter's last
    // month) carry the settlement suffix.
    Terminal warrant(true, kKindListed, "030011", true);
    ASSERT_NE(warrant.instrument(), nullptr);
    const DaySeries warrantDays = warrant.daySeries(yearEnd());
    EXPECT_TRUE(warrantDays.header.flags.warrant);
    for (int i = 0; i + 1 < warrantDays.count(); ++i) {
        const K_DAY_BAR& bar = warrantDays[i];
        for (const double price : {bar.open, bar.high, bar.low, bar.close})
            ASSERT_NEAR(FloorToTick(price, true, Region::Taiwan).price, price, 1e-9) << i;
    }

    Terminal bond(true, kKindTaiwanIndex, "A010", true);
    ASSERT_NE(bond.instrument(), nullptr);
    const DaySeries bondDays = bond.daySeries(yearEnd());
    EXPECT_TRUE(bondDays.header.flags.futures);
    EXPECT_TRUE(bondDays.header.flags.bondFutures);
    const QByteArray settles = encodeCodePage(QString::fromUtf8("結算"), CodePage::Big5);
    int settlementDays = 0;
    for (int i = 0; i + 1 < bondDays.count(); ++i) {
        const QByteArray label(bondDays[i].dateText.data(),
                               static_cast<qsizetype>(qstrnlen(bondDays[i].dateText.data(), 32)));
        const CivilDate date = civilDateOf(bondDays[i].time / kSecondsPerDay);
        const bool settlement = weekdayOf(bondDays[i].time / kSecondsPerDay) == 3 && date.day >= 8 && date.day <= 14
                                && date.month % 3 == 0;
        EXPECT_EQ(label.endsWith(settles), settlement) << label.constData();
        settlementDays += settlement ? 1 : 0;
    }
    EXPECT_GE(settlementDays, 4);

    // Without the showcase the universe is the seed's.
    Terminal plain(true, kKindListed, "030011");
    EXPECT_EQ(plain.instrument(), nullptr);
}

} // namespace
} // namespace qdx
