// Arbitrary bytes through the server's request reader. The first byte chooses
// the piece size the stream is fed in (0: all at once); the rest is the
// stream. The reader must stay within its bounds, and the requests it found,
// framed again and read back in one piece, must come out unchanged.
#include "core/link/request_frame.h"
#include "core/link/request_reader.h"

#include <QByteArray>
#include <algorithm>
#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using qdx::fuzz::check;

namespace {

bool hasMarker(const QByteArray& bytes)
{
    return bytes.contains(char(qdx::kTextRequestMarker)) || bytes.contains(char(qdx::kBinaryRequestMarker));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype piece = data[0];
    const QByteArrayView stream(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const qsizetype maxHeld = 4 + qdx::kMaxBinaryRequestInput + 12 + 2;

    qdx::RequestReader reader;
    std::vector<qdx::Request> requests;
    if (piece == 0) {
        reader.feed(stream, requests);
    } else {
        for (qsizetype i = 0; i < stream.size(); i += piece) {
            reader.feed(stream.sliced(i, std::min(piece, stream.size() - i)), requests);
            check(reader.bufferedBytes() <= maxHeld);
        }
    }
    check(reader.bufferedBytes() <= maxHeld);

    QByteArray again;
    for (const auto& r : requests) {
        if (r.binary) {
            check(r.payload.size() <= qdx::kMaxBinaryRequestPayload);
            const auto frame = qdx::buildBinaryRequest(r.command, r.payload);
            check(frame.has_value());
            again += *frame;
        } else {
            check(r.payload.size() <= qdx::kMaxTextRequestPayload);
            check(!hasMarker(r.payload));
            again += qdx::buildTextRequest(r.command, r.payload);
        }
    }
    qdx::RequestReader second;
    std::vector<qdx::Request> reread;
    second.feed(again, reread);
    check(reread.size() == requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        check(reread[i].binary == requests[i].binary);
        check(reread[i].command == requests[i].command);
        check(reread[i].payload == requests[i].payload);
    }
    check(second.bufferedBytes() == 0);
    check(second.counters().skippedBytes == 0);
    return 0;
}
