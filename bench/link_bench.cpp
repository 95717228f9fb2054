// The receive path of the data link on a recorded mix of replies: unscramble,
// frame, expand, route. Compared with bare decompression of the same payloads
// (target: the whole path at least 0.7x the bare decompression rate).
#include "core/codec/byte_scrambler.h"
#include "core/link/reply_frame.h"
#include "core/link/reply_payload.h"
#include "core/link/reply_route.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

struct Mix {
    struct Item {
        uint8_t type;
        QByteArray packed;
        qsizetype plainSize;
        bool zlib;
    };
    std::vector<Item> items;
    QByteArray wire;        // every frame, scrambled as the server sends them
    qint64 plainBytes = 0;

    Mix()
    {
        std::mt19937 random(7);
        auto text = [&](qsizetype size) {
            QByteArray out;
            while (out.size() < size) {
                out += QByteArray::number(600000 + int(random() % 900)) + ',';
                out += QByteArray::number(int(random() % 10000) / 100.0, 'f', 2) + ',';
                out += QByteArray::number(int(random() % 100000)) + ";";
            }
            out.truncate(size);
            return out;
        };
        // Per 100 frames: heartbeats, small lists, medium bars, two large tables.
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 60; ++i)
                add(5, "1", false);
            for (int i = 0; i < 25; ++i)
                add(2, text(2'000), i % 2 == 0);
            for (int i = 0; i < 13; ++i)
                add(16, text(12'000), i % 3 == 0);
            add(238, text(60'000), false);
            add(238, text(60'000), true);
        }
    }

    void add(uint8_t type, const QByteArray& plain, bool zlib)
    {
        const auto packed = qdx::compressReplyPayload(
            type, plain, zlib ? qdx::PayloadCompression::Zlib : qdx::PayloadCompression::Lzo);
        QByteArray frame = qdx::encodeReplyFrame(type, *packed);
        qdx::scrambleDown(std::as_writable_bytes(std::span(frame.data(), size_t(frame.size()))),
                          qdx::kDemoScrambleKeys.link);
        wire += frame;
        items.push_back({type, *packed, plain.size(), packed->startsWith('x')});
        plainBytes += plain.size();
    }
};

const Mix& mix()
{
    static const Mix m;
    return m;
}

void BM_LinkReceivePath(benchmark::State& state)
{
    const Mix& m = mix();
    // The link keeps its parser and its payload buffer for its lifetime.
    qdx::ReplyParser parser;
    qdx::ReplyExpander expander;
    std::vector<qdx::ReplyFrame> frames;
    qint64 routed = 0;
    for (auto _ : state) {
        QByteArray bytes = m.wire;
        qdx::unscrambleDown(std::as_writable_bytes(std::span(bytes.data(), size_t(bytes.size()))),
                            qdx::kDemoScrambleKeys.link);
        // Reads arrive in socket-sized pieces; each piece's frames are handed
        // on before the next read, as the link does.
        for (qsizetype at = 0; at < bytes.size(); at += 32'768) {
            frames.clear();
            parser.feed(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(32'768, bytes.size() - at)),
                        0, frames);
            for (const auto& frame : frames) {
                const auto payload = expander.expand(frame.type, frame.payload);
                if (payload && qdx::routeForReply(frame.type).destination != qdx::ReplyDestination::Ignored)
                    routed += payload->size();
            }
        }
        benchmark::DoNotOptimize(routed);
    }
    state.SetBytesProcessed(state.iterations() * m.plainBytes);
}
BENCHMARK(BM_LinkReceivePath)->Unit(benchmark::kMillisecond);

void BM_LinkBareDecompression(benchmark::State& state)
{
    const Mix& m = mix();
    std::vector<unsigned char> out(140'000);
    for (auto _ : state) {
        for (const auto& item : m.items) {
            if (!qdx::replyTypeIsCompressed(item.type)) {
                benchmark::DoNotOptimize(item.packed.data());
                continue;
            }
            if (item.zlib) {
                uLongf length = out.size();
                uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(item.packed.data()),
                           uLong(item.packed.size()));
            } else {
                lzo_uint length = out.size();
                lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(item.packed.data()),
                                      lzo_uint(item.packed.size()), out.data(), &length, nullptr);
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * m.plainBytes);
}
BENCHMARK(BM_LinkBareDecompression)->Unit(benchmark::kMillisecond);

} // namespace
