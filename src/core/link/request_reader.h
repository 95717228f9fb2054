#pragma once
// The data server's side of the request framing: assembles request frames
// (unscrambled) from a byte stream that arrives in pieces of any size.
//
// Text frames carry their payload length modulo 256 only, so a payload of 256
// bytes or more cannot be found by its length byte alone. Text payloads never
// contain the marker bytes 0x06 and 0x07 (they are ASCII or double-byte
// text), which gives the rule:
// - a 0x07 whose declared payload holds a marker byte is not a frame start;
// - the payload length is the smallest L = declared + 256 * k such that the
//   byte at L is a marker, or L is the end of the bytes received so far, with
//   no marker between the declared end and L;
// - a marker at any other offset after the declared end, or no marker within
//   kMaxTextRequestPayload bytes, means the frame ends where it declared and
//   the bytes after it are skipped;
// - otherwise (other bytes follow and no marker yet) the frame is held until
//   more bytes decide it.
// Almost every request the terminal sends is short and fits its length. The rule
// finds the rare long text request (large watch groups, quote lists) when it
// arrives whole or with the next request; one split by the network exactly
// at its declared end cannot be told from a short one.
//
// Binary frames are length-delimited; the CRC-16 over the compressed bytes is
// checked before the payload is expanded with a cap. Bad frames are dropped
// and counted, bytes outside frames are skipped and counted, and the bytes
// held between calls never exceed one maximal frame (about 60 KB).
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
