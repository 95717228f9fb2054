// Codec throughput. The LZO pair measures what the wrapper costs over a bare
// lzo1x_decompress_safe call on the same block (target: at least 0.95x).
#include "core/codec/byte_scrambler.h"
#include "core/codec/crc16.h"
#include "core/codec/lzo_compressor.h"
#include "core/codec/zlib_codec.h"

#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::byte>;

// Quote-like text lines, compressing to roughly half: a realistic reply body.
Bytes quoteText(size_t size)
{
    // A fixed seed gives every benchmark and every run the same bytes, so the throughput figures
    // and the LZO ratio stay comparable from run to run.
    std::mt19937 random(17);
    std::string text;
    while (text.size() < size) {
        // Each line holds four fields separated by commas and ends in CRLF. For example,
        // 600123,42.7,98231,S is about 20 bytes, and the decimal part is not zero-padded.
        text += std::to_string(600000 + random() % 700) + ",";
        text += std::to_string(10 + random() % 90) + "." + std::to_string(random() % 100) + ",";
        text += std::to_string(random() % 1000000) + ",";
        text += (random() % 3 == 0) ? "B" : "S";
        text += "\r\n";
    }
    // The loop overshoots by up to one line, so the last line is cut part-way to make the result
    // exactly size bytes.
    text.resize(size);
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    return Bytes(p, p + size);
}

struct LzoFixture {
    Bytes plain = quoteText(60 * 1024);
    Bytes packed;
    LzoFixture()
    {
        qdx::W_LZO1X_Compressor lzo(1);
        // The output is first sized to the bound for 60 KB of input, then cut to the length
        // compress reports, so packed holds only the compressed block.
        packed.resize(qdx::lzoCompressBound(plain.size()));
        size_t length = 0;
        lzo.compress(plain, packed, length);
        packed.resize(length);
    }
};

const LzoFixture& lzoFixture()
{
    // This is built once on first use, outside every timed loop, and shared by the LZO and zlib
    // benchmarks so they all expand the same text.
    static const LzoFixture fixture;
    return fixture;
}

void BM_LzoExpandBare(benchmark::State& state)
{
    const auto& f = lzoFixture();
    // It is called once before the loop, so whatever library setup it does stays out of the timed
    // part of the bare call.
    qdx::lzoLibraryReady();
    Bytes out(f.plain.size());
    for (auto _ : state) {
        // The length is in and out: it must be reset to the capacity of out on each pass, because
        // the call overwrites it with the bytes written.
        lzo_uint length = out.size();
        const int rc = lzo1x_decompress_safe(reinterpret_cast<const lzo_bytep>(f.packed.data()), f.packed.size(),
                                             reinterpret_cast<lzo_bytep>(out.data()), &length, nullptr);
        benchmark::DoNotOptimize(rc);
        benchmark::ClobberMemory();
    }
    // Throughput counts expanded bytes for every LZO and zlib row. The ratio counter is plain over
    // packed size, about 2 for this text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.plain.size()));
    state.counters["ratio"] = static_cast<double>(f.plain.size()) / static_cast<double>(f.packed.size());
}
BENCHMARK(BM_LzoExpandBare);

void BM_LzoExpandWrapper(benchmark::State& state)
{
    const auto& f = lzoFixture();
    qdx::W_LZO1X_Compressor lzo(1);
    Bytes out(f.plain.size());
    for (auto _ : state) {
        size_t length = 0;
        // The wrapper writes into the same preallocated buffer as the bare call, so the gap
        // between the two rows is the wrapper's own cost.
        benchmark::DoNotOptimize(lzo.decompress(f.packed, out, length));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.plain.size()));
}
BENCHMARK(BM_LzoExpandWrapper);

// The convenience form allocates its result each time.
void BM_LzoExpandToArray(benchmark::State& state)
{
    const auto& f = lzoFixture();
    const QByteArrayView packed(reinterpret_cast<const char*>(f.packed.data()),
                                static_cast<qsizetype>(f.packed.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(qdx::lzoExpand(packed, f.plain.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.plain.size()));
}
BENCHMARK(BM_LzoExpandToArray);

void BM_ZlibExpand(benchmark::State& state)
{
    const auto& f = lzoFixture();
    // The zlib block is compressed once, before timing, from the same 60 KB, so its expansion rate
    // lines up with the LZO rows.
    const QByteArray packed = qdx::zlibCompress(
        QByteArrayView(reinterpret_cast<const char*>(f.plain.data()), static_cast<qsizetype>(f.plain.size())));
    for (auto _ : state)
        benchmark::DoNotOptimize(qdx::zlibExpand(packed, f.plain.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.plain.size()));
}
BENCHMARK(BM_ZlibExpand);

void BM_ScrambleUp(benchmark::State& state)
{
    Bytes bytes = quoteText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // The same buffer is passed on every pass, so only the scrambling itself is timed, not
        // building the input.
        qdx::scrambleUp(bytes, qdx::kDemoScrambleKeys.link);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// Comparing the rate at 1500 bytes with the rate at 64 KB shows how much of the cost is per call
// rather than per byte.
BENCHMARK(BM_ScrambleUp)->Arg(1500)->Arg(64 * 1024);

void BM_UnscrambleDown(benchmark::State& state)
{
    Bytes bytes = quoteText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        qdx::unscrambleDown(bytes, qdx::kDemoScrambleKeys.link);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UnscrambleDown)->Arg(1500)->Arg(64 * 1024);

// A 140 KB reply, the table against the bit-at-a-time definition.
void BM_Crc16Table(benchmark::State& state)
{
    const Bytes bytes = quoteText(140 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(qdx::Crc16(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Crc16Table);

void BM_Crc16Bitwise(benchmark::State& state)
{
    const Bytes bytes = quoteText(140 * 1024);
    for (auto _ : state) {
        // This is the reference form: it starts from 0, folds each byte into the low bits, then
        // takes eight right shifts. Each shift that drops a 1 bit is followed by an XOR with the
        // constant.
        uint16_t crc = 0;
        for (std::byte b : bytes) {
            crc ^= std::to_integer<uint8_t>(b);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        }
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Crc16Bitwise);

} // namespace
