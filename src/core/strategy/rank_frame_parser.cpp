/*
 * Reads the reply stream in whatever pieces it arrives and turns it back into frame texts. Each
 * byte is descrambled and pushed through a five-state machine that finds the header, reads the
 * length and collects the body. finishBody then checks the body's CRC and expands its zlib stream
 * into the output list. The state, length and partial body stay in the object between feed calls,
 * so a frame may be split anywhere. rankReplyFrame builds the same layout in reverse for the
 * sender.
 */
#include "core/strategy/rank_frame_parser.h"

#include "core/codec/byte_scrambler.h"
#include "core/codec/crc16.h"
#include "core/codec/zlib_codec.h"

namespace qdx {

QList<QByteArray> RankFrameParser::feed(QByteArrayView bytes)
{
    QList<QByteArray> out;
    for (char raw : bytes) {
        // Descrambles by XOR with maskDown, then subtracting addend, modulo 256.
        const auto c = static_cast<uint8_t>((static_cast<uint8_t>(raw) ^ key_.maskDown) - key_.addend);
        switch (state_) {
        case State::Start:
            if (c == 0x12)
                state_ = State::Second;
            break;
        case State::Second:
            // Any byte other than 0x11 returns to Start, even another 0x12, so "0x12 0x12 0x11"
            // does not start a frame.
            state_ = c == 0x11 ? State::LengthLow : State::Start;
            break;
        case State::LengthLow:
            length_ = c;
            state_ = State::LengthHigh;
            break;
        case State::LengthHigh:
            // Little-endian length: a low byte 0x34 and a high byte 0x01 give 0x0134 = 308.
            length_ |= c << 8;
            // A rejected length consumes no body bytes, and the following bytes are scanned again
            // for 0x12.
            if (length_ < kMinBody || length_ > kMaxBody) {
                state_ = State::Start;
                break;
            }
            body_.clear();
            body_.reserve(length_);
            state_ = State::Body;
            break;
        case State::Body:
            body_.append(static_cast<char>(c));
            if (body_.size() == length_) {
                finishBody(out);
                state_ = State::Start;
            }
            break;
        }
    }
    return out;
}

void RankFrameParser::finishBody(QList<QByteArray>& out)
{
    // The appended CRC bytes make the CRC over the whole body zero when nothing is damaged.
    if (Crc16(body_) != 0) {
        ++dropped_;
        return;
    }
    // Strips the two CRC bytes before expanding; kMinBody leaves at least one zlib byte.
    std::optional<QByteArray> text = zlibExpand(QByteArrayView(body_).first(body_.size() - 2), kMaxExpanded);
    if (!text) {
        ++dropped_;
        return;
    }
    out.append(std::move(*text));
}

// Keeps the key and the dropped count; only the partial frame is discarded.
void RankFrameParser::reset()
{
    state_ = State::Start;
    length_ = 0;
    body_.clear();
}

std::optional<QByteArray> rankReplyFrame(QByteArrayView text, LinkScrambleKey key)
{
    QByteArray body = zlibCompress(text);
    const uint16_t crc = Crc16(body);
    // The CRC is appended low byte first, which is what makes the reader's CRC come out to 0.
    body.append(static_cast<char>(crc & 0xFF)).append(static_cast<char>(crc >> 8));
    // The size is checked after the CRC bytes are added, so kMaxBody limits the zlib data plus the
    // CRC.
    if (body.isEmpty() || body.size() > RankFrameParser::kMaxBody)
        return std::nullopt;
    QByteArray frame;
    frame.reserve(body.size() + 4);
    frame.append('\x12').append('\x11');
    // The length counts the CRC bytes as well, matching what the parser collects.
    frame.append(static_cast<char>(body.size() & 0xFF)).append(static_cast<char>(body.size() >> 8));
    frame.append(body);
    // The header is scrambled too, because the reader descrambles every byte before it looks for
    // 0x12.
    scrambleDown(std::as_writable_bytes(std::span(frame.data(), size_t(frame.size()))), key);
    return frame;
}

} // namespace qdx
