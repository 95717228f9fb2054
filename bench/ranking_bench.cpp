// The strategy ranking: one simulation over 50,000 transactions (a table run
// makes one per strategy and swing setting, paced 50 ms apart, so each must
// stay well under that), and a 93-day history of 50 strategies arriving as
// the service's frames, parsed, expanded and filed up to its totals, against
// a copy of the same frame bytes.
#include "flash_rows.h"
#include "core/flash/hf_simulation.h"
#include "core/flash/transaction_store.h"
#include "core/strategy/history_table.h"
#include "core/strategy/rank_frame_parser.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <cstring>
#include <vector>

using namespace qdx;

namespace {

void BM_RankingSimulation50k(benchmark::State& state)
{
    TransactionStore store;
    store.setInstrument(bench::benchStock());
    store.appendForTest(bench::benchRows(50'000), 100, 2, 15 * 3600);
    HfSimulator simulator(bench::benchSetup(), HfInstrument::of(bench::benchStock(), QString()), 0);
    for (auto _ : state) {
        simulator.run(store.mutableRows());
        benchmark::DoNotOptimize(simulator.summary().realized);
    }
    state.counters["messages"] = double(simulator.messages().size());
}
BENCHMARK(BM_RankingSimulation50k)->Unit(benchmark::kMillisecond);

const QDate kFirstDay(2024, 1, 1);
constexpr int kDays = 93;

// One frame per day, 50 strategies each, then the end.
QByteArray historyFrames()
{
    QByteArray stream;
    for (int d = 0; d < kDays; ++d) {
        QByteArray text = "D" + kFirstDay.addDays(d).toString("yyyyMMdd").toLatin1() + ';';
        for (int m = 1; m <= 50; ++m)
            text += "M" + QByteArray::number(m) + ",P" + QByteArray::number((m * 37 + d * 11) % 200 - 100) + ".25,C"
                    + QByteArray::number(m % 9) + ",S3;";
        stream += *rankReplyFrame(text);
    }
    return stream + *rankReplyFrame("D0;");
}

void BM_HistoryFill93x50(benchmark::State& state)
{
    const QByteArray stream = historyFrames();
    for (auto _ : state) {
        RankFrameParser parser;
        HistoryTable table;
        table.reset(kFirstDay, kFirstDay.addDays(kDays - 1), 1, 50);
        for (const QByteArray& text : parser.feed(stream))
            table.apply(text);
        benchmark::DoNotOptimize(table.share());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
}
BENCHMARK(BM_HistoryFill93x50)->Unit(benchmark::kMillisecond);

void BM_HistoryFillMemcpy(benchmark::State& state)
{
    const QByteArray stream = historyFrames();
    std::vector<char> copy(std::size_t(stream.size()));
    for (auto _ : state) {
        std::memcpy(copy.data(), stream.constData(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_HistoryFillMemcpy);

} // namespace
