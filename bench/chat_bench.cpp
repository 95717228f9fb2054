// Chat packet throughput: 200 small events batched, compressed when it
// saves, and cut back into events; and a stream of 200 single packets fed in
// small reads. The receive buffer moves only its unparsed tail once per
// read, so the time per event must not grow with the events per flush.
#include "core/chat/packet_codec.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qdx::chat;

std::deque<ChatEvent> smallEvents(int count)
{
    std::deque<ChatEvent> events;
    for (int i = 0; i < count; ++i)
        events.push_back(i % 3 == 0 ? textEvent(kTypePresence, "+analyst" + QByteArray::number(i) + "@Desk")
                                    : textEvent(kTypeMessage, "C00000000 00000000 demo to anna\r\nprice of "
                                                                  + QByteArray::number(600000 + i) + "?"));
    return events;
}

void encodeAndDecode(benchmark::State& state)
{
    const int count = int(state.range(0));
    const uint8_t compression = state.range(1) ? kCompressionLzo : kCompressionNone;
    PacketEncoder encoder;
    const std::deque<ChatEvent> source = smallEvents(count);
    for (auto _ : state) {
        std::deque<ChatEvent> pending = source;
        PacketReader reader;
        int decoded = 0;
        for (const QByteArray& packet : encoder.flush(pending, compression)) {
            reader.feed(packet);
            for (const ReceivedRecord& record : reader.records())
                decoded += unpackRecord(record, [](uint8_t, QByteArrayView) {});
            reader.records().clear();
        }
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(encodeAndDecode)->Args({50, 0})->Args({200, 0})->Args({800, 0})->Args({200, 1});

// Many packets in one buffer, arriving in 100-byte reads.
void feedInSmallReads(benchmark::State& state)
{
    PacketEncoder encoder;
    QByteArray stream;
    for (const ChatEvent& e : smallEvents(int(state.range(0))))
        stream += encoder.encode(e.type, e.payload, kCompressionNone);
    for (auto _ : state) {
        PacketReader reader;
        size_t events = 0;
        for (qsizetype pos = 0; pos < stream.size(); pos += 100) {
            reader.feed(QByteArrayView(stream).sliced(pos, std::min<qsizetype>(100, stream.size() - pos)));
            events += reader.records().size();
            reader.records().clear();
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(feedInSmallReads)->Arg(200)->Arg(800);

} // namespace
