/*
 * Writes and reads the reply frame layout. encodeReplyFrame builds one frame. ReplyParser::feed
 * steps through the four header bytes one at a time, then copies payload in blocks and appends
 * each complete frame to the caller's vector. State, partial payload and counters persist between
 * feed calls, so one frame may span many calls and one call may yield many frames; reset() drops a
 * partial frame but keeps the counters.
 */
#include "core/link/reply_frame.h"

namespace qdx {

QByteArray encodeReplyFrame(uint8_t type, QByteArrayView payload)
{
    Q_ASSERT(payload.size() >= 1 && payload.size() <= 0xFFFF);
    QByteArray frame;
    frame.reserve(4 + payload.size());
    frame.append(static_cast<char>(kReplySync));
    // The type is sent plus 24, modulo 256, and the parser subtracts 24 again. For example, type
    // 240 goes out as 8 and type 0 as 24.
    frame.append(static_cast<char>(static_cast<uint8_t>(type + 24)));
    // The length goes low byte first: a 300-byte payload gives 0x2C, then 0x01.
    frame.append(static_cast<char>(payload.size() & 0xFF));
    frame.append(static_cast<char>((payload.size() >> 8) & 0xFF));
    frame.append(payload);
    return frame;
}

void ReplyParser::reset()
{
    state_ = State::WaitingForSync;
    expected_ = 0;
    payload_.clear();
}

bool ReplyParser::feed(QByteArrayView bytes, qint64 nowMs, std::vector<ReplyFrame>& out)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<uint8_t>(bytes[i]);
        switch (state_) {
        case State::WaitingForSync:
            // Any byte other than 0x08 is counted and skipped, so the parser finds its way back
            // after stray bytes. A 0x08 inside such bytes also starts a frame.
            if (byte == kReplySync)
                state_ = State::Type;
            else
                ++counters_.skippedBytes;
            ++i;
            break;
        case State::Type:
            type_ = static_cast<uint8_t>(byte - 24);
            state_ = State::LengthLow;
            ++i;
            break;
        case State::LengthLow:
            expected_ = byte;
            state_ = State::LengthHigh;
            ++i;
            break;
        case State::LengthHigh:
            // Little-endian: the bytes 0x2C and 0x01 give 44 + 256 = 300.
            expected_ += 256 * byte;
            ++i;
            payload_.clear();
            // A zero length has no payload to wait for, so the frame is counted and dropped and
            // never handed out.
            if (expected_ == 0) {
                ++counters_.zeroLengthFrames;
                state_ = State::WaitingForSync;
            } else {
                payload_.reserve(expected_);
                payloadStartMs_ = nowMs;
                state_ = State::Payload;
            }
            break;
        case State::Payload: {
            // The stall check runs when a further payload byte arrives.
            if (nowMs - payloadStartMs_ > kPayloadTimeoutMs) {
                // The time is measured from the end of the header. For example, a payload that
                // started at 1000 ms fails on a byte arriving at 16001 ms. The partial frame is
                // dropped and the unread bytes of this call are left unconsumed.
                reset();
                return false;
            }
            // Takes as much as this chunk holds but never more than the frame needs, so the bytes
            // of the next frame wait for the next pass of the loop.
            const qsizetype take = std::min<qsizetype>(bytes.size() - i,
                                                       expected_ - payload_.size());
            payload_.append(bytes.sliced(i, take));
            i += take;
            if (payload_.size() == expected_) {
                // The frame holds its own QByteArray, so clearing payload_ right after leaves the
                // queued frame intact.
                out.push_back(ReplyFrame{type_, payload_});
                payload_.clear();
                expected_ = 0;
                state_ = State::WaitingForSync;
            }
            break;
        }
        }
    }
    return true;
}

} // namespace qdx
