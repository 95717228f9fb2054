// The bar forms not covered by the full-load benchmarks, parsed from the
// demo market's own payloads grown to the largest size the link delivers
// (about 140 KB expanded): the letter full load, the comma history page, the
// day energy list and the minute signal list. Each is reported in bytes per
// second; BM_BarFormMemcpy copies the same payloads for the ratio.
#include "day_bar_payloads.h"
#include "market_simulator.h"
#include "minute_bar_payloads.h"

#include "core/bars/day_payload.h"
#include "core/bars/minute_forms.h"
#include "core/link/reply_payload.h"
#include "core/market/stock_table.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace qdx {
namespace {

enum BarForm { kLetter, kComma, kEnergy, kSignals, kFormCount };

// The generated days repeated, each copy later than the one before, then
// cut to the most days whose form still fits the expansion limit; the
// placeholder stays last.
template <typename Encode>
std::vector<DayBar> largestFitting(const std::vector<DayBar>& days, Encode encode)
{
    const std::vector<DayBar> trading(days.begin(), days.end() - 1);
    const qint32 span = trading.back().time - trading.front().time + 86400;
    std::vector<DayBar> many;
    for (int copy = 0; copy < 12; ++copy)
        for (DayBar bar : trading) {
            bar.time += copy * span;
            many.push_back(bar);
        }
    auto withPlaceholder = [&](size_t n) {
        std::vector<DayBar> out(many.begin(), many.begin() + qsizetype(n));
        out.push_back(days.back());
        return out;
    };
    size_t low = 1, high = many.size();
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (encode(withPlaceholder(mid)).size() + 1 <= kMaxExpandedPayload)
            low = mid;
        else
            high = mid - 1;
    }
    return withPlaceholder(low);
}

struct Fixture {
    InstrumentUniverse universe{false, 1};
    MarketSimulator simulator{1, false};
    StockTable table;
    STOCK_NAME shown;
    SeriesContext context;
    QByteArray payloads[kFormCount];
    DaySeries newerDay;        // what the comma page is prepended to
    DaySeries loadedDay;       // what the energy list applies to
    MinuteSeries loadedMinute{1}; // what the signal list applies to (1-minute bars)

    Fixture()
    {
        const Instrument* instrument = universe.find(QByteArray("1600000"));
        table.startTable(1);
        table.append(stockRecordOf(*instrument));
        table.markLoaded();
        shown = table.at(0);
        context.shown = &shown;
        context.table = &table;
        const SimSeconds now = dayNumberOf(2026, 3, 18) * kSecondsPerDay + 10 * 3600;

        const std::vector<DayBar> generated = simulator.daySeries(*instrument, now).bars;
        const auto letter = largestFitting(generated, [&](const std::vector<DayBar>& d) {
            return letterDayForm(*instrument, d, int(d.size()), 0);
        });
        payloads[kLetter] = dayUpdatePayload(kDayFullLetter, letterDayForm(*instrument, letter, int(letter.size()), 0));
        const auto energy = largestFitting(generated, [&](const std::vector<DayBar>& d) {
            return dayEnergyList(*instrument, d);
        });
        payloads[kEnergy] = dayEnergyList(*instrument, energy);
        applyDayPayload(loadedDay, WindowMessage::Data, 0, binaryDayForm(*instrument, energy), context);
        // The page goes in front of a series that holds only days after it.
        auto older = largestFitting(generated, [&](const std::vector<DayBar>& d) {
            return commaDayForm(*instrument, d);
        });
        older.pop_back();
        std::vector<DayBar> newest{older.back(), generated.back()};
        newest.front().time += 86400;
        payloads[kComma] = dayUpdatePayload(kDayOlderComma, commaDayForm(*instrument, older));
        applyDayPayload(newerDay, WindowMessage::Data, 0, binaryDayForm(*instrument, newest), context);

        // Minute bars of many days, as many as one full load holds.
        std::vector<MinuteBar> minutes;
        for (int day = 0; minutes.size() < 1500; ++day) {
            const auto series = simulator.minuteSeries(*instrument, 1, now - day * kSecondsPerDay);
            minutes.insert(minutes.begin(), series.bars.begin(), series.bars.end() - 1);
        }
        applyMinuteForm(MinuteForm::Full, loadedMinute, minuteFullForm(*instrument, 1, minutes), context);
        payloads[kSignals] = minuteSignalList(*instrument, 1, minutes);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_BarForm(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto form = static_cast<BarForm>(state.range(0));
    const QByteArray& payload = f.payloads[form];
    for (auto _ : state) {
        switch (form) {
        case kLetter: {
            DaySeries series;
            benchmark::DoNotOptimize(applyDayPayload(series, WindowMessage::Data, 10, payload, f.context));
            break;
        }
        case kComma: {
            state.PauseTiming();
            DaySeries series = f.newerDay;
            state.ResumeTiming();
            benchmark::DoNotOptimize(applyDayPayload(series, WindowMessage::Data, 10, payload, f.context));
            break;
        }
        case kEnergy:
            benchmark::DoNotOptimize(
                applyDayPayload(f.loadedDay, WindowMessage::DataDayEnergy, 0, payload, f.context));
            break;
        default:
            benchmark::DoNotOptimize(applyMinuteForm(MinuteForm::SignalList, f.loadedMinute, payload, f.context));
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * payload.size());
    state.counters["payload_bytes"] = double(payload.size());
}
BENCHMARK(BM_BarForm)->DenseRange(kLetter, kSignals)->ArgName("form");

void BM_BarFormMemcpy(benchmark::State& state)
{
    const QByteArray& payload = fixture().payloads[state.range(0)];
    QByteArray copy(payload.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(copy.data(), payload.constData(), size_t(payload.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * payload.size());
}
BENCHMARK(BM_BarFormMemcpy)->DenseRange(kLetter, kSignals)->ArgName("form");

} // namespace
} // namespace qdx
