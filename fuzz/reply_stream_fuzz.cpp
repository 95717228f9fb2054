// Arbitrary bytes through the link's receive path after unscrambling: the
// reply parser and the payload expander. The first byte chooses the piece
// size the stream is fed in (0: all at once); the rest is the stream. Frames
// must not depend on how the stream was cut, every frame must carry 1 to
// 65,535 bytes, and the kept-buffer expander must answer exactly as a fresh
// expansion does, within the cap.
#include "core/link/reply_frame.h"
#include "core/link/reply_payload.h"

#include "fuzz_check.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <vector>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype piece = data[0];
    const QByteArrayView stream(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    qdx::ReplyParser whole;
    std::vector<qdx::ReplyFrame> wholeFrames;
    check(whole.feed(stream, 0, wholeFrames));

    qdx::ReplyParser pieces;
    std::vector<qdx::ReplyFrame> frames;
    const qsizetype step = piece == 0 ? std::max<qsizetype>(1, stream.size()) : piece;
    for (qsizetype i = 0; i < stream.size(); i += step)
        check(pieces.feed(stream.sliced(i, std::min(step, stream.size() - i)), 0, frames));

    check(frames.size() == wholeFrames.size());
    check(pieces.counters().skippedBytes == whole.counters().skippedBytes);
    check(pieces.counters().zeroLengthFrames == whole.counters().zeroLengthFrames);
    // A small cap as well as the full one, so the cap is met often.
    static qdx::ReplyExpander expander;
    static qdx::ReplyExpander smallExpander(256);
    for (size_t i = 0; i < frames.size(); ++i) {
        const qdx::ReplyFrame& frame = frames[i];
        check(frame.type == wholeFrames[i].type && frame.payload == wholeFrames[i].payload);
        check(frame.payload.size() >= 1 && frame.payload.size() <= 0xFFFF);
        const auto expanded = expander.expand(frame.type, frame.payload);
        check(expanded == qdx::expandReplyPayload(frame.type, frame.payload));
        check(!expanded || expanded->size() <= qdx::kMaxExpandedPayload);
        const auto small = smallExpander.expand(frame.type, frame.payload);
        check(small == qdx::expandReplyPayload(frame.type, frame.payload, 256));
        check(!small || small->size() <= 256);
    }
    return 0;
}
