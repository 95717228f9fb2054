// Day bars at full size: the binary and the tagged full loads of the largest
// payload the link delivers (about 140 KB expanded), parsed and applied to a
// series, against a memcpy of the same bytes; and the day cache of 10,000
// bars saved and loaded, against writing and reading the same bytes raw.
#include "core/bars/day_binary_form.h"
#include "core/bars/day_cache.h"
#include "core/bars/day_tagged_form.h"
#include "core/link/reply_payload.h"
#include "core/market/stock_table.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

constexpr int32_t kFirstDay = 946684800;   // 2000-01-01

// The one instrument used by both fixtures. Its code 1600000 is the code the binary payload starts
// with and the code the cache load asks for.
qdx::STOCK_NAME benchStock()
{
    qdx::STOCK_NAME s;
    s.setCode("1600000");
    s.setRawCode("600000");
    s.setName("BENCH");
    s.kind = 1;
    s.market = 1;
    s.decimals = 2;
    s.priceScale = 100;
    return s;
}

struct Fixture {
    // The table lives inside the fixture, so the pointers that context takes into it stay valid
    // for as long as the static fixture does.
    qdx::StockTable table;
    qdx::SeriesContext context;
    QByteArray binary;   // routing tag 0
    QByteArray tagged;   // routing tag 10, first byte 10

    Fixture()
    {
        table.startTable(1);
        table.append(benchStock());
        table.markLoaded();
        context.shown = &table.at(0);
        context.table = &table;

        // A fixed seed keeps both payloads identical on every run.
        std::mt19937 random(7);
        // Prices run from 800000 to 839999. Divided by 100 they always print as seven characters,
        // for example 8123.45.
        auto price = [&] { return 800000 + int(random() % 40000); };
        const qsizetype limit = qdx::kMaxExpandedPayload;

        // Binary bars: fixed part and four short texts, about 70 bytes each.
        QByteArray bars;
        int n = 0;
        // Bars are added until the next one would push the payload past the limit, with 14 bytes
        // kept for the header, or until the count reaches 65535, the most a uint16 holds. n ends
        // as the number of bars appended.
        for (;; ++n) {
            // Bytes 0 to 3 hold the time, 4 to 35 four doubles, and 36 to 39 a random integer
            // below 1,000,000. The buffer is cut to those 40 bytes before the texts. Each bar is
            // 40 + 26 = 66 bytes, because every price text is seven characters.
            QByteArray bar(44, Qt::Uninitialized);
            char* p = bar.data();
            qToLittleEndian<int32_t>(kFirstDay + n * 86400, p);
            for (int k = 0; k < 4; ++k)
                qToLittleEndian<double>(price() / 100.0, p + 4 + 8 * k);
            qToLittleEndian<int32_t>(int32_t(random() % 1000000), p + 36);
            bar.truncate(40);
            bar += QByteArray::number(price() / 100.0, 'f', 2) + ';' + QByteArray::number(price() / 100.0, 'f', 2)
                + ';' + QByteArray::number(price() / 100.0, 'f', 2) + ";B;";
            if (14 + bars.size() + bar.size() > limit || n == 65535)
                break;
            bars += bar;
        }
        // The header is the code, the decimals and ';', then the bar count as a little-endian
        // uint16 in its last two bytes.
        binary = "1600000;2;";
        binary += QByteArray(2, '\0');
        qToLittleEndian<uint16_t>(uint16_t(n), binary.data() + binary.size() - 2);
        binary += bars;

        // Tagged bars: every item of the form, about 100 bytes each.
        QByteArray items;
        int m = 0;
        for (;; ++m) {
            QByteArray bar(4, Qt::Uninitialized);
            qToLittleEndian<int32_t>(kFirstDay + m * 86400, bar.data());
            // The N value is a price-sized integer. The ten letters that follow take values from
            // -1000 to 999, and V to Z take values from -100000 to 99999.
            const int k = price();
            bar += "N" + QByteArray::number(k);
            for (const char* letter : {"O", "H", "L", "A", "B", "D", "E", "F", "G", "T"})
                bar += QByteArray(",") + letter + QByteArray::number(int(random() % 2000) - 1000);
            bar += ",P" + QByteArray::number((random() % 10000) / 100.0, 'f', 2) + ",SB";
            for (const char* letter : {"V", "W", "X", "Y", "Z"})
                bar += QByteArray(",") + letter + QByteArray::number(int(random() % 200000) - 100000);
            bar += ';';
            // The same fitting rule as the binary bars, with 32 bytes kept for the header. m ends
            // as the count written into it.
            if (32 + items.size() + bar.size() > limit)
                break;
            items += bar;
        }
        tagged = QByteArray(1, char(qdx::kDayTaggedFull)) + "1,600000,2," + QByteArray::number(m) + ';' + items;
    }
};

const Fixture& fixture()
{
    static const Fixture f;
    return f;
}

void BM_DayBinaryFullLoad(benchmark::State& state)
{
    const Fixture& f = fixture();
    // The series is reused, so each pass is a full load over the previous one. The bars counter
    // reports the last load.
    qdx::DaySeries series;
    for (auto _ : state) {
        const qdx::BarFormResult r = qdx::applyDayBinaryForm(series, f.binary, f.context);
        benchmark::DoNotOptimize(r);
        // A form that is not applied marks the row as failed, so a fast rejection is never read as
        // parsing speed.
        if (r.status != qdx::BarFormStatus::Applied)
            state.SkipWithError("binary form not applied");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.binary.size());
    state.counters["bars"] = series.count();
}
BENCHMARK(BM_DayBinaryFullLoad)->Unit(benchmark::kMicrosecond);

void BM_DayTaggedFullLoad(benchmark::State& state)
{
    const Fixture& f = fixture();
    qdx::DaySeries series;
    for (auto _ : state) {
        const qdx::BarFormResult r = qdx::applyDayTaggedForm(series, f.tagged, f.context);
        benchmark::DoNotOptimize(r);
        if (r.status != qdx::BarFormStatus::Applied)
            state.SkipWithError("tagged form not applied");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.tagged.size());
    state.counters["bars"] = series.count();
}
BENCHMARK(BM_DayTaggedFullLoad)->Unit(benchmark::kMicrosecond);

// The floor: copying the same payload bytes once.
void BM_DayPayloadMemcpy(benchmark::State& state)
{
    // Argument 0 copies the binary payload and argument 1 copies the tagged one, so each floor
    // matches its own full-load row.
    const QByteArray& source = state.range(0) == 0 ? fixture().binary : fixture().tagged;
    QByteArray target(source.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(target.data(), source.constData(), size_t(source.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * source.size());
}
BENCHMARK(BM_DayPayloadMemcpy)->Arg(0)->Arg(1)->ArgName("tagged")->Unit(benchmark::kMicrosecond);

constexpr int kCacheBars = 10'000;

struct CacheFixture {
    QTemporaryDir dir;
    qdx::StockTable table;
    qdx::DaySeries series;
    QByteArray bytes;

    CacheFixture()
    {
        table.startTable(1);
        table.append(benchStock());
        table.markLoaded();
        series.header.stock = table.at(0);
        series.header.setDecimals(2);
        series.ResetBars(kCacheBars);
        for (int i = 0; i < kCacheBars; ++i) {
            // Every bar but the last is one day after the one before, starting at kFirstDay. The
            // last keeps time 0. Closes cycle from 10 to 109.
            series[i].time = i + 1 < kCacheBars ? kFirstDay + i * 86400 : 0;
            series[i].close = 10 + i % 100;
        }
        // The bytes the cache holds are computed once. They serve as the size for every cache
        // row's throughput and as the raw file contents, so the raw rows move exactly as many
        // bytes.
        bytes = qdx::dayCacheBytes(series);
        // The cache file is written once here, so the load benchmark finds it even when it runs
        // before or without the save benchmark.
        qdx::saveDayCache(dir.path(), series);
    }
    // The raw file sits in the same temporary directory, so both kinds of write go to the same
    // disk.
    QString rawPath() const { return dir.filePath(QStringLiteral("raw.bin")); }
};

CacheFixture& cacheFixture()
{
    // The temporary directory and its files are removed when this static is destroyed at program
    // exit.
    static CacheFixture f;
    return f;
}

void BM_DayCacheSave(benchmark::State& state)
{
    CacheFixture& f = cacheFixture();
    for (auto _ : state)
        if (!qdx::saveDayCache(f.dir.path(), f.series))
            state.SkipWithError("save failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}
BENCHMARK(BM_DayCacheSave)->Unit(benchmark::kMillisecond);

void BM_DayCacheRawWrite(benchmark::State& state)
{
    CacheFixture& f = cacheFixture();
    for (auto _ : state) {
        // QSaveFile writes to a temporary file and replaces the target on commit, the same replace
        // step a cache save is timed against.
        QSaveFile file(f.rawPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(f.bytes) != f.bytes.size() || !file.commit())
            state.SkipWithError("raw write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}
BENCHMARK(BM_DayCacheRawWrite)->Unit(benchmark::kMillisecond);

void BM_DayCacheLoad(benchmark::State& state)
{
    CacheFixture& f = cacheFixture();
    qdx::DaySeries loaded;
    for (auto _ : state) {
        const qdx::BarCacheResult r = qdx::loadDayCache(f.dir.path(), loaded, "1600000", f.table, qdx::Region::China);
        if (r.status != qdx::BarCacheLoad::Loaded)
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}
BENCHMARK(BM_DayCacheLoad)->Unit(benchmark::kMillisecond);

void BM_DayCacheRawRead(benchmark::State& state)
{
    CacheFixture& f = cacheFixture();
    {
        QFile file(f.rawPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(f.bytes);
    }
    for (auto _ : state) {
        QFile file(f.rawPath());
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("raw read failed");
        // Each pass reads the whole file into a fresh array, the raw counterpart of a cache load.
        const QByteArray content = file.readAll();
        benchmark::DoNotOptimize(content.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}
BENCHMARK(BM_DayCacheRawRead)->Unit(benchmark::kMillisecond);

} // namespace
