#include "core/link/request_reader.h"

#include "core/codec/crc16.h"
#include "core/codec/zlib_codec.h"
#include "core/link/request_frame.h"

namespace qdx {

namespace {

// Compressed payload plus CRC of the largest binary frame the terminal builds.
constexpr qsizetype kMaxBinaryBody = kMaxBinaryRequestInput + 12 + 2;

bool isMarker(uint8_t byte)
{
    return byte == kTextRequestMarker || byte == kBinaryRequestMarker;
}

} // namespace

void RequestReader::reset()
{
    buffer_.clear();
    start_ = 0;
    scanned_ = 0;
}

void RequestReader::feed(QByteArrayView bytes, std::vector<Request>& out)
{
    buffer_.append(bytes);
    while (start_ < buffer_.size() && parseOne(out) == Step::Frame) {
    }
    if (start_ > 0) {
        buffer_.remove(0, start_);
        start_ = 0;
    }
}

RequestReader::Step RequestReader::parseOne(std::vector<Request>& out)
{
    const auto marker = static_cast<uint8_t>(buffer_[start_]);
    if (marker == kTextRequestMarker)
        return parseText(out);
    if (marker == kBinaryRequestMarker)
        return parseBinary(out);
    // Skip the whole run up to the next marker at once.
    qsizetype next = start_ + 1;
    while (next < buffer_.size() && !isMarker(static_cast<uint8_t>(buffer_[next])))
        ++next;
    counters_.skippedBytes += static_cast<quint64>(next - start_);
    advance(next - start_);
    return Step::Frame;
}

void RequestReader::advance(qsizetype count)
{
    start_ += count;
    scanned_ = 0;
}

void RequestReader::skipMarker()
{
    ++counters_.skippedBytes;
    advance(1);
}

RequestReader::Step RequestReader::parseText(std::vector<Request>& out)
{
    if (buffer_.size() - start_ < 3)
        return Step::NeedMore;
    const auto command = static_cast<uint8_t>(buffer_[start_ + 1]);
    const qsizetype declared = static_cast<uint8_t>(buffer_[start_ + 2]);
    const qsizetype payloadStart = start_ + 3;
    if (buffer_.size() - payloadStart < declared)
        return Step::NeedMore;
    // A marker inside the declared payload means this 0x07 was not a frame
    // start (text never holds one): resynchronise on the next byte.
    for (qsizetype i = 0; i < declared; ++i) {
        if (isMarker(static_cast<uint8_t>(buffer_[payloadStart + i]))) {
            skipMarker();
            return Step::Frame;
        }
    }
    const qsizetype length = textPayloadLength(payloadStart, declared);
    if (length < 0)
        return Step::NeedMore;
    if (length != declared)
        ++counters_.longTextFrames;
    out.push_back(Request{false, command, buffer_.mid(payloadStart, length)});
    advance(3 + length);
    return Step::Frame;
}

qsizetype RequestReader::textPayloadLength(qsizetype payloadStart, qsizetype declared)
{
    const qsizetype available = buffer_.size() - payloadStart;
    // scanned_ bytes after the declared end were already found free of
    // markers by an earlier call, so a trickled tail is scanned once.
    for (qsizetype p = declared + scanned_; p < available; ++p) {
        if (isMarker(static_cast<uint8_t>(buffer_[payloadStart + p])))
            return (p - declared) % 256 == 0 ? p : declared;
        if (p >= kMaxTextRequestPayload)
            return declared;
        ++scanned_;
    }
    if ((available - declared) % 256 == 0)
        return available;
    return -1;
}

RequestReader::Step RequestReader::parseBinary(std::vector<Request>& out)
{
    if (buffer_.size() - start_ < 4)
        return Step::NeedMore;
    const auto command = static_cast<uint8_t>(buffer_[start_ + 1]);
    const qsizetype body = static_cast<uint8_t>(buffer_[start_ + 2])
                           | (static_cast<uint8_t>(buffer_[start_ + 3]) << 8);
    // At least one compressed byte and the CRC; never more than the
    // terminal can build. Anything else is not a frame start.
    if (body < 3 || body > kMaxBinaryBody) {
        skipMarker();
        return Step::Frame;
    }
    if (buffer_.size() - start_ < 4 + body)
        return Step::NeedMore;
    const QByteArrayView compressed(buffer_.constData() + start_ + 4, body - 2);
    const qsizetype crcAt = start_ + 4 + body - 2;
    const uint16_t crc = static_cast<uint16_t>(static_cast<uint8_t>(buffer_[crcAt])
                                               | (static_cast<uint8_t>(buffer_[crcAt + 1]) << 8));
    if (Crc16(compressed.data(), static_cast<size_t>(compressed.size())) != crc) {
        ++counters_.badChecksums;
    } else if (auto expanded = zlibExpand(compressed, kMaxBinaryRequestPayload)) {
        out.push_back(Request{true, command, std::move(*expanded)});
    } else {
        ++counters_.badPayloads;
    }
    advance(4 + body);
    return Step::Frame;
}

} // namespace qdx
