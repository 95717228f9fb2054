// The market data model at full size: a 20,000-record long-form stock table
// in 4 parts (parse and completion), a 20,000-item stock-state list applied
// to it, and 20,000 code lookups. The state list must cost less than the
// table load it follows (counter state_to_load_ratio below 1); the hash and
// walk baselines show what the index saves.
#include "core/market/stock_code_index.h"
#include "core/market/stock_states.h"
#include "core/market/stock_table.h"
#include "core/market/stock_table_reply.h"
#include "core/market/watch_lists.h"
#include "core/text/code_page.h"

#include <QByteArray>
#include <QList>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Records per payload part are 20,000 / 4 = 5,000. The split uses integer division, so a count
// that does not divide evenly by kParts would drop the remainder records.
constexpr int kRecords = 20'000;
constexpr int kParts = 4;

// Built once, holding the four table parts, the state list and the lookup codes, all derived from
// one record set.
struct Universe {
    QList<QByteArray> parts;      // type 238 payloads
    QByteArray states;            // type 254 payload, one item per record, shuffled
    std::vector<QByteArray> codes;   // every China code, shuffled
    qdx::StockLoadOptions options;

    Universe()
    {
        options.region = qdx::Region::China;
        // One name, encoded once in the GB2312 code page, is shared by every record.
        const QByteArray name = qdx::encodeCodePage(QString::fromUtf8("平安银行"), qdx::CodePage::Gb2312);
        QList<QByteArray> records;
        std::vector<QByteArray> chinaCodes;
        // Adds one record as text and remembers its China code, which is the prefix byte followed
        // by the raw code. For example, add(1, 1, '1', "600000") appends "1,1,3,2,600000,<name>"
        // and the code "1600000".
        const auto add = [&](int kind, int market, char prefix, const QByteArray& raw) {
            records.append(QByteArray::number(kind) + ',' + QByteArray::number(market) + ",3,2," + raw
                           + ',' + name);
            chinaCodes.push_back(QByteArray(1, prefix) + raw);
        };
        // Grouped by prefix byte, as the server sends them.
        for (int i = 0; i < 8'000; ++i)
            add(1, 1, '1', QByteArray::number(600000 + i));
        // rightJustified pads to six digits, so i = 42 gives "000042". The five groups total 8,000
        // + 8,000 + 2,000 + 1,000 + 1,000 = 20,000 records.
        for (int i = 0; i < 8'000; ++i)
            add(2, 1, 'Q', QByteArray::number(i).rightJustified(6, '0'));
        for (int i = 0; i < 2'000; ++i)
            add(3, 1, 'q', "IF" + QByteArray::number(1000 + i));
        for (int i = 0; i < 1'000; ++i)
            add(4, 0, '\x90', "CU" + QByteArray::number(1000 + i));
        for (int i = 0; i < 1'000; ++i)
            add(5, 0, '\x94', "AU" + QByteArray::number(1000 + i));

        // Each part is "20000,4,p," followed by its 5,000 records joined by '.'. Part 0 holds
        // records 0 to 4,999, which all fall in the first prefix group.
        const int perPart = kRecords / kParts;
        for (int p = 0; p < kParts; ++p)
            parts.append(QByteArray::number(kRecords) + ',' + QByteArray::number(kParts) + ','
                         + QByteArray::number(p) + ',' + records.mid(p * perPart, perPart).join('.'));

        // The fixed seed makes the shuffle and the drawn signals the same on every run. The same
        // generator serves both, in this order.
        std::mt19937 random(11);
        std::shuffle(chinaCodes.begin(), chinaCodes.end(), random);
        codes = chinaCodes;
        for (const QByteArray& code : chinaCodes) {
            int signal = int(random() % 13);   // 0-10, 12, 13: ';' (11) ends an item
            // Draws of 11 and 12 become 12 and 13, so the value 11 is never written.
            if (signal >= 11)
                ++signal;
            // An item is one signal byte, the code, then ';'. For example, signal 3 with code
            // "1600000" gives "31600000;".
            states += char('0' + signal) + code + ';';
        }
    }

    // Applies the parts in order 0 to 3 to the given table and watch lists.
    void load(qdx::StockTable& table, qdx::WatchLists& watch) const
    {
        for (int p = 0; p < kParts; ++p)
            qdx::LoadStockTableReply(table, &watch, parts[p], false, options);
    }
};

const Universe& universe()
{
    static const Universe u;
    return u;
}

// Times five full loads outside the framework and returns the middle one. This keeps one slow run
// from skewing the ratio.
double secondsToLoadTable()
{
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        qdx::StockTable table;
        qdx::WatchLists watch;
        const auto start = std::chrono::steady_clock::now();
        universe().load(table, watch);
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    // After sorting five runs, index 5 / 2 = 2 is the median.
    return runs[runs.size() / 2];
}

// A fresh table and watch lists each iteration, so every load starts empty and their construction
// is timed too.
void BM_StockTableLongFormLoad(benchmark::State& state)
{
    const Universe& u = universe();
    for (auto _ : state) {
        qdx::StockTable table;
        qdx::WatchLists watch;
        u.load(table, watch);
        benchmark::DoNotOptimize(table.count());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_StockTableLongFormLoad)->Unit(benchmark::kMillisecond);

// The table is loaded once, and the loop re-applies the same states to it. Only the
// LoadStockStates call is timed by hand into total, which feeds the ratio.
void BM_StockStatesApply(benchmark::State& state)
{
    const Universe& u = universe();
    qdx::StockTable table;
    qdx::WatchLists watch;
    u.load(table, watch);
    int set = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        set = qdx::LoadStockStates(table, u.states).set;
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Checks the count from the last pass; it must match all 20,000 items.
    if (set != kRecords)
        state.SkipWithError("not every state found its record");
    state.SetItemsProcessed(state.iterations() * kRecords);
    // Mean apply time divided by the median load. For example, 2 ms / 8 ms gives 0.25. The five
    // loads run after the loop, so they do not enter the measured iterations.
    state.counters["state_to_load_ratio"] = (total / double(state.iterations())) / secondsToLoadTable();
}
BENCHMARK(BM_StockStatesApply)->Unit(benchmark::kMillisecond);

// Baseline: the same list applied through a plain hash of whole codes.
void BM_StockStatesHashBaseline(benchmark::State& state)
{
    const Universe& u = universe();
    qdx::StockTable table;
    qdx::WatchLists watch;
    u.load(table, watch);
    // Built before the loop, mapping whole code bytes to row index, so only the lookups are timed.
    std::unordered_map<std::string, int> byCode;
    for (int i = 0; i < table.count(); ++i)
        byCode.emplace(std::string(table.at(i).codeBytes().data(), std::size_t(table.at(i).codeBytes().size())), i);
    std::vector<uint8_t> signal(std::size_t(table.count()));
    for (auto _ : state) {
        const QByteArrayView text = u.states;
        qsizetype start = 0;
        // Splits on ';'. A last item without ';' ends at the text end. Byte 0 is the signal and
        // the rest is the code; since the text ends with ';', start then equals the size and the
        // loop stops.
        while (start < text.size()) {
            qsizetype end = text.indexOf(';', start);
            if (end < 0)
                end = text.size();
            const QByteArrayView item = text.sliced(start, end - start);
            const auto it = byCode.find(std::string(item.data() + 1, std::size_t(item.size() - 1)));
            if (it != byCode.end())
                signal[std::size_t(it->second)] = uint8_t(item[0] - '0');
            start = end + 1;
        }
        benchmark::DoNotOptimize(signal.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_StockStatesHashBaseline)->Unit(benchmark::kMillisecond);

void BM_FindStockByCode(benchmark::State& state)
{
    const Universe& u = universe();
    qdx::StockTable table;
    qdx::WatchLists watch;
    u.load(table, watch);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        // The codes are shuffled, so lookups do not follow table order.
        for (const QByteArray& code : u.codes)
            found += table.FindStockByCode(code) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    // Uses the last pass's count, where every one of the 20,000 codes must resolve.
    if (found != kRecords)
        state.SkipWithError("not every code was found");
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_FindStockByCode)->Unit(benchmark::kMillisecond);

// Baseline: the walk in table order the index replaces, on 500 of the codes.
void BM_FindStockByCodeWalk(benchmark::State& state)
{
    const Universe& u = universe();
    qdx::StockTable table;
    qdx::WatchLists watch;
    u.load(table, watch);
    // Only 500 queries, so items per second must be compared as rates with the 20,000-code indexed
    // run. A result of 0 or more counts as found.
    constexpr int kQueries = 500;
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < kQueries; ++i)
            found += qdx::scanForCode(table.records(), u.codes[std::size_t(i)]) >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_FindStockByCodeWalk)->Unit(benchmark::kMillisecond);

} // namespace
