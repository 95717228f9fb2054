// The stock picker's type-ahead over a full China table of 6,000 stocks: one
// search per keystroke must answer well under a millisecond (the time per
// iteration below), and preparing the candidates (names decoded, initials
// looked up) is paid once per new stock table.
#include "core/market/stock_kind.h"
#include "core/picker/stock_picker_search.h"
#include "core/text/code_page.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kStocks = 6'000;

std::vector<qdx::STOCK_NAME> chinaTable()
{
    const QString characters = QStringLiteral("平安银行招商浦发中国石油化工万科地产科技电子能源医药生物"
                                              "汽车钢铁有色金融证券保险交通运输建设工业东方华夏长江");
    std::mt19937 random(7);
    std::vector<qdx::STOCK_NAME> table;
    for (int i = 0; i < kStocks; ++i) {
        const bool shanghai = i % 2 == 0;
        const int market = 1;
        qdx::STOCK_NAME record;
        const QByteArray raw = QByteArray::number(shanghai ? 600000 + i : 1 + i).rightJustified(6, '0');
        const int kind = shanghai ? qdx::kKindShanghai : qdx::kKindShenzhen;
        record.setCode(QByteArray(1, char(*qdx::chinaPrefixByte(kind, market))) + raw);
        record.setRawCode(raw);
        QString name;
        for (int c = 0; c < 4; ++c)
            name += characters.at(int(random() % unsigned(characters.size())));
        record.setName(qdx::encodeCodePage(name, qdx::CodePage::Gb2312));
        record.kind = uint16_t(kind);
        record.market = uint8_t(market);
        table.push_back(record);
    }
    return table;
}

void BM_PickerKeystroke(benchmark::State& state, const char* typed)
{
    const std::vector<qdx::STOCK_NAME> table = chinaTable();
    qdx::StockPickerSearch search(qdx::Region::China);
    search.setCandidates(table);
    const QString text = QString::fromUtf8(typed);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto results = search.run(text);
        found = results ? results->size() : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["results"] = double(found);
    state.counters["candidates"] = kStocks;
}
BENCHMARK_CAPTURE(BM_PickerKeystroke, digit, "6")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PickerKeystroke, code_ending, "0001")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PickerKeystroke, initial, "P")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PickerKeystroke, initials, "ZGSY")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PickerKeystroke, name, "银行")->Unit(benchmark::kMicrosecond);

void BM_PickerPrepareTable(benchmark::State& state)
{
    const std::vector<qdx::STOCK_NAME> table = chinaTable();
    qdx::StockPickerSearch search(qdx::Region::China);
    for (auto _ : state) {
        search.setCandidates(table);
        benchmark::DoNotOptimize(search.candidateCount());
    }
    state.counters["candidates"] = kStocks;
}
BENCHMARK(BM_PickerPrepareTable)->Unit(benchmark::kMillisecond);

} // namespace
