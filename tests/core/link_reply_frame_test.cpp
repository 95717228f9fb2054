// The reply-frame parser on its own: lengths on both sides of each byte of the
// length field, frames cut at every byte, garbage, zero-length frames and the
// payload time-out at its boundary.
#include "core/link/reply_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qdx;

namespace {

// A payload whose bytes depend on their position, so a frame cut one byte
// short or long never compares equal.
QByteArray patterned(qsizetype length)
{
    QByteArray out(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        out[i] = char((i * 31 + length) & 0xFF);
    return out;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

struct Parsed {
    std::vector<ReplyFrame> frames;
    bool ok = true;
    ReplyParser::Counters counters;
};

// Feeds `stream` in the given pieces (their sizes, the rest in one) at one
// instant.
Parsed parse(const QByteArray& stream, std::initializer_list<qsizetype> cuts = {})
{
    ReplyParser parser;
    Parsed parsed;
    qsizetype at = 0;
    for (const qsizetype cut : cuts) {
        parsed.ok = parsed.ok && parser.feed(QByteArrayView(stream).sliced(at, cut - at), 0, parsed.frames);
        at = cut;
    }
    parsed.ok = parsed.ok && parser.feed(QByteArrayView(stream).sliced(at), 0, parsed.frames);
    parsed.counters = parser.counters();
    return parsed;
}

Parsed parseByteByByte(const QByteArray& stream)
{
    ReplyParser parser;
    Parsed parsed;
    for (qsizetype i = 0; i < stream.size(); ++i)
        parsed.ok = parsed.ok && parser.feed(QByteArrayView(stream).sliced(i, 1), 0, parsed.frames);
    parsed.counters = parser.counters();
    return parsed;
}

std::string describe(const std::vector<ReplyFrame>& frames)
{
    std::string out;
    for (const ReplyFrame& f : frames)
        out += "[type " + std::to_string(f.type) + ", " + std::to_string(f.payload.size()) + " bytes]";
    return out;
}

} // namespace

TEST(ReplyFrame, LengthsAcrossEachByteOfTheLengthField)
{
    // 255/256/257 and 511/512 cross into the high byte; 65,535 is the largest.
    const qsizetype lengths[] = {1, 2, 255, 256, 257, 511, 512, 4'096, 65'279, 65'280, 65'535};
    for (const qsizetype length : lengths) {
        SCOPED_TRACE(length);
        const QByteArray payload = patterned(length);
        const QByteArray frame = encodeReplyFrame(2, payload);
        ASSERT_EQ(frame.size(), length + 4);
        EXPECT_EQ(quint8(frame[2]), length & 0xFF);
        EXPECT_EQ(quint8(frame[3]), length >> 8);
        // A second frame behind it must start exactly where the first ends.
        const QByteArray stream = frame + encodeReplyFrame(5, "1");
        for (const Parsed& parsed : {parse(stream), parseByteByByte(stream)}) {
            ASSERT_EQ(parsed.frames.size(), 2u) << describe(parsed.frames);
            EXPECT_EQ(parsed.frames[0].type, 2);
            EXPECT_TRUE(parsed.frames[0].payload == payload);
            EXPECT_EQ(parsed.frames[1].type, 5);
            EXPECT_EQ(parsed.frames[1].payload, QByteArray("1"));
            EXPECT_EQ(parsed.counters.skippedBytes, 0u);
        }
    }
}

TEST(ReplyFrame, CutAtEveryByteParsesLikeWhole)
{
    // Garbage, a zero-length frame, frames across the 256 boundary and a
    // redirect: every cut into two and into three pieces gives the same frames.
    const QByteArray stream = bytes({0x01, 0x07, 0xFF}) + bytes({0x08, 0x1D, 0x00, 0x00})
                              + encodeReplyFrame(2, patterned(256)) + encodeReplyFrame(0, patterned(255))
                              + encodeReplyFrame(255, "127.0.0.1:18544");
    const Parsed whole = parse(stream);
    ASSERT_EQ(whole.frames.size(), 3u) << describe(whole.frames);
    EXPECT_EQ(whole.counters.skippedBytes, 3u);
    EXPECT_EQ(whole.counters.zeroLengthFrames, 1u);
    const auto same = [&](const Parsed& parsed) {
        if (parsed.frames.size() != whole.frames.size())
            return false;
        for (size_t i = 0; i < parsed.frames.size(); ++i) {
            if (parsed.frames[i].type != whole.frames[i].type
                || parsed.frames[i].payload != whole.frames[i].payload)
                return false;
        }
        return parsed.counters.skippedBytes == whole.counters.skippedBytes
            && parsed.counters.zeroLengthFrames == whole.counters.zeroLengthFrames;
    };
    for (qsizetype cut = 0; cut <= stream.size(); ++cut)
        EXPECT_TRUE(same(parse(stream, {cut}))) << "cut at " << cut;
    for (qsizetype first = 0; first <= stream.size(); first += 7)
        for (qsizetype second = first; second <= stream.size(); ++second)
            ASSERT_TRUE(same(parse(stream, {first, second}))) << "cuts at " << first << ", " << second;
    EXPECT_TRUE(same(parseByteByByte(stream)));
}

TEST(ReplyFrame, ZeroLengthGarbageAndTypes)
{
    struct Case {
        const char* name;
        QByteArray stream;
        std::vector<std::pair<int, QByteArray>> frames;   // type, payload
        quint64 skipped;
        quint64 zeroLength;
    };
    const Case cases[] = {
        // An empty heartbeat must not reach the link: it would wind up the
        // watchdog without a payload.
        {"zero-length heartbeat", bytes({0x08, 0x1D, 0x00, 0x00}), {}, 0, 1},
        {"zero-length frame, then a frame", bytes({0x08, 0x1D, 0x00, 0x00}) + encodeReplyFrame(5, "1"),
         {{5, "1"}}, 0, 1},
        // The byte after a zero length is a sync byte, not payload.
        {"zero length followed at once by a frame", bytes({0x08, 0x1A, 0x00, 0x00, 0x08, 0x1D, 0x01, 0x00, 0x31}),
         {{5, "1"}}, 0, 1},
        {"garbage without a sync byte", bytes({0x00, 0x07, 0x09, 0xFF, 0x1D}), {}, 5, 0},
        {"garbage before and between frames",
         bytes({0x55, 0xAA}) + encodeReplyFrame(2, "a") + bytes({0x00}) + encodeReplyFrame(3, "b"),
         {{2, "a"}, {3, "b"}}, 3, 0},
        // A sync byte inside a payload is payload.
        {"sync byte inside a payload", encodeReplyFrame(2, bytes({0x08, 0x08, 0x1D, 0x00})),
         {{2, bytes({0x08, 0x08, 0x1D, 0x00})}}, 0, 0},
        {"type byte 0x17 is the redirect", bytes({0x08, 0x17, 0x01, 0x00, 0x41}), {{255, "A"}}, 0, 0},
        {"type byte 0x18 is the login answer", bytes({0x08, 0x18, 0x01, 0x00, 0x41}), {{0, "A"}}, 0, 0},
        {"type byte 0x00 wraps to 232", bytes({0x08, 0x00, 0x01, 0x00, 0x41}), {{232, "A"}}, 0, 0},
        {"incomplete frame waits", bytes({0x08, 0x1A, 0x05, 0x00, 0x41, 0x42}), {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Parsed& parsed : {parse(c.stream), parseByteByByte(c.stream)}) {
            EXPECT_TRUE(parsed.ok);
            ASSERT_EQ(parsed.frames.size(), c.frames.size()) << describe(parsed.frames);
            for (size_t i = 0; i < c.frames.size(); ++i) {
                EXPECT_EQ(parsed.frames[i].type, c.frames[i].first);
                EXPECT_EQ(parsed.frames[i].payload, c.frames[i].second);
            }
            EXPECT_EQ(parsed.counters.skippedBytes, c.skipped);
            EXPECT_EQ(parsed.counters.zeroLengthFrames, c.zeroLength);
        }
    }
}

TEST(ReplyFrame, PayloadStallsOnlyAfterMoreThanTheTimeOut)
{
    // The header completes at t = 1,000; the next payload byte arrives later by
    // the given time. Up to the time-out the frame goes on; past it the parser
    // stops and starts over, waiting for a sync byte.
    struct Case {
        const char* name;
        qint64 delayMs;
        bool stalls;
    };
    const Case cases[] = {
        {"at once", 0, false},
        {"one millisecond before the time-out", kPayloadTimeoutMs - 1, false},
        {"exactly at the time-out", kPayloadTimeoutMs, false},
        {"one millisecond past the time-out", kPayloadTimeoutMs + 1, true},
        {"long past", 10 * kPayloadTimeoutMs, true},
    };
    const QByteArray frame = encodeReplyFrame(2, patterned(300));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const qsizetype split : {qsizetype(4), qsizetype(10), frame.size() - 1}) {
            SCOPED_TRACE(split);
            ReplyParser parser;
            std::vector<ReplyFrame> frames;
            ASSERT_TRUE(parser.feed(QByteArrayView(frame).first(split), 1'000, frames));
            const bool ok = parser.feed(QByteArrayView(frame).sliced(split), 1'000 + c.delayMs, frames);
            EXPECT_EQ(ok, !c.stalls);
            EXPECT_EQ(frames.size(), c.stalls ? 0u : 1u);
            EXPECT_EQ(parser.state(), ReplyParser::State::WaitingForSync);
            if (c.stalls) {
                // Nothing of the stalled frame survives: a new frame parses whole.
                ASSERT_TRUE(parser.feed(encodeReplyFrame(5, "1"), 1'000 + c.delayMs, frames));
                ASSERT_EQ(frames.size(), 1u);
                EXPECT_EQ(frames[0].payload, QByteArray("1"));
            }
        }
    }
}

TEST(ReplyFrame, TimeOutCountsFromTheEndOfTheHeader)
{
    // A header that took long to arrive does not count against its payload.
    const QByteArray frame = encodeReplyFrame(2, patterned(20));
    ReplyParser parser;
    std::vector<ReplyFrame> frames;
    ASSERT_TRUE(parser.feed(QByteArrayView(frame).first(2), 0, frames));
    ASSERT_TRUE(parser.feed(QByteArrayView(frame).sliced(2, 2), 2 * kPayloadTimeoutMs, frames));
    ASSERT_TRUE(parser.feed(QByteArrayView(frame).sliced(4), 3 * kPayloadTimeoutMs, frames));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload.size(), 20);
}
