// The minute profit study at the size of a long list: 10,000 signal records
// in one payload, parsed, labelled and paired (the target is below 5 ms),
// and the pairing alone again under another entry mode.
#include "core/studies/minute_profit_model.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 10000;
constexpr int32_t kFirstTime = 1796634300;   // a Monday morning

qdx::STOCK_NAME benchStock()
{
    qdx::STOCK_NAME s;
    s.setCode("0600000");
    s.setRawCode("600000");
    s.setName("BENCH");
    s.kind = 1;
    s.decimals = 2;
    s.priceScale = 100;
    return s;
}

// Opens and closes in turn, a few minutes apart, over many days and weeks;
// the last record is the forecast bar.
QByteArray longList()
{
    QByteArray out = "1;600000;5;" + QByteArray::number(kRecords) + ";0;";
    static const char* const states[] = {"B", "BRS", "S", "SL", "S", "SRB", "B", "BP"};
    for (int i = 0; i < kRecords; ++i) {
        const double close = 100 + (i * 37 % 200) / 10.0;
        const QByteArray price = QByteArray::number(close, 'f', 2);
        const int32_t time = i + 1 == kRecords ? -1 : kFirstTime + i * 1500;
        out += 't' + QByteArray::number(time) + ",S" + (i + 1 == kRecords ? "" : states[i % 8]) + ",O" + price
               + ",H" + QByteArray::number(close + 0.5, 'f', 2) + ",L" + QByteArray::number(close - 0.5, 'f', 2)
               + ",N" + price + ",T" + price + ",A" + price + ';';
    }
    return out;
}

void BM_MinuteProfitParseAndPair(benchmark::State& state)
{
    const QByteArray payload = longList();
    const qdx::STOCK_NAME stock = benchStock();
    for (auto _ : state) {
        qdx::MinuteProfitModel model;
        model.setInstrument(stock);
        model.setRequestedPeriod(5);
        benchmark::DoNotOptimize(model.apply(payload));
        benchmark::DoNotOptimize(model.total());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * payload.size());
}
BENCHMARK(BM_MinuteProfitParseAndPair)->Unit(benchmark::kMillisecond);

void BM_MinuteProfitRepair(benchmark::State& state)
{
    qdx::MinuteProfitModel model;
    model.setInstrument(benchStock());
    model.setRequestedPeriod(5);
    model.apply(longList());
    int mode = 0;
    for (auto _ : state) {
        mode = (mode + 1) % 3;
        model.setEntryMode(static_cast<qdx::EntryMode>(mode));
        benchmark::DoNotOptimize(model.total());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_MinuteProfitRepair)->Unit(benchmark::kMicrosecond);

} // namespace
