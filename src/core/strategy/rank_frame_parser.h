#pragma once
// Reads the ranking service's reply stream incrementally. On the descrambled
// bytes (the data server's downward key) a frame is
//
//   0x12 0x11 L(16-bit little-endian) body[L]
//
// where the body is a zlib stream followed by its CRC-16 (low byte first), so
// the CRC over all L bytes of an intact body is 0. Bytes before a 0x12, a
// 0x12 not followed by 0x11, and a length above 4096 or below 3 send the
// parser back to waiting for 0x12. A body whose CRC fails or whose stream
// does not expand within the cap is dropped and counted; the parser goes on
// with the next frame.
#include "core/codec/scramble_keys.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace qdx {

class RankFrameParser {
public:
    static constexpr int kMaxBody = 4096;
    // The smallest body: at least one zlib byte and the two CRC bytes.
    static constexpr int kMinBody = 3;
    // An expanded body larger than this is dropped: one day of 50 strategies
    // is about 1.5 KiB of text.
    static constexpr qsizetype kMaxExpanded = 1 << 20;

    explicit RankFrameParser(LinkScrambleKey key = kDemoScrambleKeys.link) : key_(key) {}

    // Takes the next scrambled bytes in any pieces and returns the expanded
    // texts of the frames they completed, in order.
    QList<QByteArray> feed(QByteArrayView bytes);
    void reset();

    int droppedFrames() const { return dropped_; }   // bad CRC or stream
    bool midFrame() const { return state_ != State::Start; }
    LinkScrambleKey key() const { return key_; }

private:
    enum class State { Start, Second, LengthLow, LengthHigh, Body };
    void finishBody(QList<QByteArray>& out);

    LinkScrambleKey key_;
    State state_ = State::Start;
    int length_ = 0;
    QByteArray body_;
    int dropped_ = 0;
};

// The writer's side, for the ranking service: the text compressed, its
// CRC-16 appended and the frame scrambled downward. Nothing when the
// compressed body would pass kMaxBody.
std::optional<QByteArray> rankReplyFrame(QByteArrayView text, LinkScrambleKey key = kDemoScrambleKeys.link);

} // namespace qdx
