#pragma once
// The data server's side of the request framing: assembles request frames
// (unscrambled) from a byte stream that arrives in pieces of any size.
//
// Text frames carry their payload length modulo 256 only, so a payload of 256
// bytes or more cannot be found by its length byte alone. Text payloads never
// contain the marker bytes 0x06 and 0x07 (they are ASCII or double-byte text),
// so the reader takes the shortest length L = declared + 256 * k such that the
// byte after the payload is a marker or the end of the bytes received so far,
// and no marker lies between the declared end and L. When other bytes follow
// the declared end, the frame is held until a marker or more bytes decide it.
// Every request the terminal sends fits the declared length; the extension
// only matters for the rare long text request (large watch groups, quote
// lists) and for such a request split by the network exactly at its declared
// end, which this rule cannot tell from a short one.
//
// Binary frames are length-delimited; the CRC-16 over the compressed bytes is
// checked before the payload is expanded with a cap. Bad frames are dropped
// and counted, bytes outside frames are skipped and counted, and the bytes
// held between calls never exceed one maximal frame.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

namespace qdx {

// A text payload longer than this is never assumed: the terminal's request
// buffer holds 60,000 bytes.
inline constexpr qsizetype kMaxTextRequestPayload = 60'000 - 3;
// Expanded binary payloads: the terminal never sends more than its request
// buffer allows (see kMaxBinaryRequestInput).
inline constexpr qsizetype kMaxBinaryRequestPayload = 59'999 - 12 - 1 - 4;

struct Request {
    bool binary = false;
    uint8_t command = 0;
    QByteArray payload;   // text: as sent; binary: expanded
};

class RequestReader {
public:
    struct Counters {
        quint64 skippedBytes = 0;     // bytes outside any frame
        quint64 badChecksums = 0;     // binary frames whose CRC did not match
        quint64 badPayloads = 0;      // binary frames whose payload did not expand
        quint64 longTextFrames = 0;   // text frames found past a wrapped length byte
    };

    // Feeds bytes; complete requests are appended to out.
    void feed(QByteArrayView bytes, std::vector<Request>& out);

    void reset();

    // Bytes held for a frame that is not complete or not decided yet.
    qsizetype bufferedBytes() const { return buffer_.size() - start_; }
    const Counters& counters() const { return counters_; }

private:
    enum class Step { Frame, NeedMore };
    Step parseOne(std::vector<Request>& out);
    Step parseText(std::vector<Request>& out);
    Step parseBinary(std::vector<Request>& out);
    qsizetype textPayloadLength(qsizetype payloadStart, qsizetype declared);
    void advance(qsizetype count);
    void skipMarker();

    QByteArray buffer_;
    qsizetype start_ = 0;     // first unparsed byte of buffer_
    qsizetype scanned_ = 0;   // marker-free bytes seen past a held text frame's declared end
    Counters counters_;
};

} // namespace qdx
