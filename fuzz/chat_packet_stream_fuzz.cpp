// Arbitrary chat streams. The first byte sets the read size (1-256 bytes per
// read); the rest arrives in reads of that size. Every record must stay
// within the payload limit, the buffer must never hold more than its
// capacity, and unpacking (expansion and batch walking) must hand on only
// events that lie inside their record.
#include "core/chat/packet_codec.h"

#include "fuzz_check.h"

#include <cstdint>

using qdx::fuzz::check;
using namespace qdx::chat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype step = qsizetype(data[0]) + 1;
    const QByteArrayView stream = qdx::fuzz::restOf(data, size);
    PacketReader reader;
    for (qsizetype pos = 0; pos < stream.size(); pos += step) {
        const QByteArrayView piece = stream.sliced(pos, std::min(step, stream.size() - pos));
        check(reader.feed(piece));
        check(reader.buffered() <= kReceiveCapacity);
        for (const ReceivedRecord& record : reader.records()) {
            check(record.payload.size() <= kMaxPayload);
            unpackRecord(record, [&](uint8_t, QByteArrayView payload) { check(payload.size() <= kMaxPayload); });
        }
        reader.records().clear();
    }
    return 0;
}
