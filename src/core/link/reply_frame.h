#pragma once
// Reply frames from the data server, after unscrambling:
//   0x08, (reply type + 24) mod 256, payload length (LE16, 1..65535), payload
// ReplyParser assembles frames from a byte stream that arrives in pieces of
// any size. It skips bytes before a sync byte, drops zero-length frames, and
// reports a payload that stalls for longer than the time-out.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

namespace qdx {

inline constexpr uint8_t kReplySync = 0x08;
inline constexpr int kPayloadTimeoutMs = 15'000;

struct ReplyFrame {
    uint8_t type = 0;
    QByteArray payload;   // as sent: compressed unless the type is uncompressed
};

// For the server and tests: a frame around a payload of 1..65535 bytes.
QByteArray encodeReplyFrame(uint8_t type, QByteArrayView payload);

class ReplyParser {
public:
    enum class State { WaitingForSync, Type, LengthLow, LengthHigh, Payload };

    struct Counters {
        quint64 skippedBytes = 0;      // bytes outside frames
        quint64 zeroLengthFrames = 0;
    };

    // Feeds unscrambled bytes; complete frames are appended to out. nowMs is a
    // monotonic clock in milliseconds. Returns false when a payload stalled
    // longer than the time-out: the caller closes the connection (the rest of
    // the bytes are not consumed).
    bool feed(QByteArrayView bytes, qint64 nowMs, std::vector<ReplyFrame>& out);

    void reset();

    State state() const { return state_; }
    // Progress of the payload being received (for the download bar).
    int expectedLength() const { return expected_; }
    int receivedLength() const { return static_cast<int>(payload_.size()); }
    const Counters& counters() const { return counters_; }

private:
    State state_ = State::WaitingForSync;
    uint8_t type_ = 0;
    int expected_ = 0;
    qint64 payloadStartMs_ = 0;
    QByteArray payload_;
    Counters counters_;
};

} // namespace qdx
