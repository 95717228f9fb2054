/*
 * Wraps zlib for one-shot compression and for capped expansion. zlibExpand grows a QByteArray from
 * a guess, doubling up to the cap, and feeds inflate in chunks a uInt can count. zlibExpandInto
 * hands inflate the caller's whole buffer at once. Both own their stream through InflateStream.
 * Both use endsAtFullOutput to tell a stream that exactly fills the cap from one that would run
 * past it.
 */
#include "core/codec/zlib_codec.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace qdx {
namespace {

// The most a z_stream avail field can count. Larger input is refused, and output room is offered
// in pieces no bigger than this.
constexpr size_t kMaxChunk = std::numeric_limits<uInt>::max();

// The output starts near a typical expansion of the input and doubles, never
// beyond the capacity, so a small hostile stream cannot claim a large buffer.
size_t initialOutputSize(size_t inSize, size_t capacity)
{
    // For example, 100 input bytes give max(4096, 400) = 4096, then the cap; with a cap of 1000
    // the buffer starts at 1000.
    const size_t guess = std::max<size_t>(4096, inSize <= kMaxChunk / 4 ? inSize * 4 : kMaxChunk);
    return std::min(guess, capacity);
}

class InflateStream {
public:
    // inflateEnd runs only when inflateInit succeeded, as ok_ records.
    InflateStream() { ok_ = inflateInit(&stream_) == Z_OK; }
    ~InflateStream() { if (ok_) inflateEnd(&stream_); }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
    bool ok() const { return ok_; }
    z_stream* operator->() { return &stream_; }
    z_stream* get() { return &stream_; }

private:
    z_stream stream_{};
    bool ok_ = false;
};

// Succeeds only when a stream that filled the output to its last byte ends
// there, without a further byte to produce.
bool endsAtFullOutput(InflateStream& stream)
{
    // One spare output byte. The stream ended exactly at the cap only if inflate reports the end,
    // leaves this byte unwritten and has used all input.
    Bytef probe = 0;
    stream->next_out = &probe;
    stream->avail_out = 1;
    const int rc = inflate(stream.get(), Z_FINISH);
    return rc == Z_STREAM_END && stream->avail_out == 1 && stream->avail_in == 0;
}

} // namespace

QByteArray zlibCompress(QByteArrayView data)
{
    const auto size = static_cast<uLong>(data.size());
    try {
        // Sized to compressBound's worst case, then shrunk to what compress2 wrote.
        QByteArray out(static_cast<qsizetype>(compressBound(size)), Qt::Uninitialized);
        auto outSize = static_cast<uLongf>(out.size());
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &outSize,
                      reinterpret_cast<const Bytef*>(data.data()), size, Z_DEFAULT_COMPRESSION) != Z_OK)
            return {};
        out.resize(static_cast<qsizetype>(outSize));
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::optional<QByteArray> zlibExpand(QByteArrayView in, size_t capacity)
{
    // Refuses empty input and input too long for avail_in. Also refuses a capacity above half the
    // largest qsizetype.
    if (in.isEmpty() || static_cast<size_t>(in.size()) > kMaxChunk
        || capacity > static_cast<size_t>(std::numeric_limits<qsizetype>::max()) / 2)
        return std::nullopt;
    InflateStream stream;
    if (!stream.ok())
        return std::nullopt;
    stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream->avail_in = static_cast<uInt>(in.size());

    QByteArray out;
    size_t produced = 0;
    try {
        out.resize(static_cast<qsizetype>(initialOutputSize(static_cast<size_t>(in.size()), capacity)));
        for (;;) {
            // The buffer is full. At the cap, only an exact end is accepted. Otherwise it doubles
            // to at least 4096, never past the cap: with a cap of 10000, 4096 becomes 8192, then
            // 10000.
            if (produced == static_cast<size_t>(out.size())) {
                if (produced == capacity) {
                    if (!endsAtFullOutput(stream))
                        return std::nullopt;
                    break;
                }
                const size_t grown = std::min(capacity, std::max<size_t>(produced * 2, 4096));
                out.resize(static_cast<qsizetype>(grown));
            }
            // Room is limited to kMaxChunk because avail_out is a uInt.
            const size_t room = std::min(static_cast<size_t>(out.size()) - produced, kMaxChunk);
            stream->next_out = reinterpret_cast<Bytef*>(out.data()) + produced;
            stream->avail_out = static_cast<uInt>(room);
            const int rc = inflate(stream.get(), Z_NO_FLUSH);
            // Counts what inflate wrote in this step.
            produced += room - stream->avail_out;
            if (rc == Z_STREAM_END) {
                if (stream->avail_in != 0)
                    return std::nullopt;   // bytes after the end of the stream
                break;
            }
            if (rc == Z_OK)
                continue;
            // Z_BUF_ERROR with output room left means the input ran out.
            if (rc == Z_BUF_ERROR && stream->avail_out == 0)
                continue;
            // Any other code, such as a data, memory or dictionary error or input exhausted early,
            // discards the partial output.
            return std::nullopt;
        }
        // Trims the unused tail of the last growth.
        out.resize(static_cast<qsizetype>(produced));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return out;
}

std::optional<size_t> zlibExpandInto(QByteArrayView in, std::span<std::byte> out)
{
    // The whole buffer goes into avail_out in one call, so it must fit a uInt.
    if (in.isEmpty() || static_cast<size_t>(in.size()) > kMaxChunk || out.size() > kMaxChunk)
        return std::nullopt;
    InflateStream stream;
    if (!stream.ok())
        return std::nullopt;
    stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream->avail_in = static_cast<uInt>(in.size());
    stream->next_out = reinterpret_cast<Bytef*>(out.data());
    stream->avail_out = static_cast<uInt>(out.size());
    // The whole output room is there from the start: one call expands the
    // stream or stops at the cap.
    const int rc = inflate(stream.get(), Z_FINISH);
    const size_t produced = out.size() - stream->avail_out;
    if (rc == Z_STREAM_END)
        return stream->avail_in == 0 ? std::optional<size_t>(produced) : std::nullopt;
    // When inflate stops with the buffer full, Z_FINISH reports Z_OK or Z_BUF_ERROR. The probe
    // then decides whether the stream ends exactly there.
    if (stream->avail_out == 0 && (rc == Z_OK || rc == Z_BUF_ERROR) && endsAtFullOutput(stream))
        return produced;
    return std::nullopt;
}

} // namespace qdx
