// The ranking service's reply frames: found in any byte split, after
// garbage, and dropped when damaged, too long or too short.
#include "core/codec/byte_scrambler.h"
#include "core/codec/crc16.h"
#include "core/codec/zlib_codec.h"
#include "core/strategy/rank_frame_parser.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

const LinkScrambleKey kKey = kDemoScrambleKeys.link;

// A frame from an unscrambled body, scrambled downward.
QByteArray rawFrame(const QByteArray& body, int length = -1)
{
    const int l = length < 0 ? int(body.size()) : length;
    QByteArray frame = QByteArray("\x12\x11", 2) + char(l & 0xFF) + char(l >> 8) + body;
    scrambleDown(std::as_writable_bytes(std::span(frame.data(), size_t(frame.size()))), kKey);
    return frame;
}

QByteArray withCrc(QByteArray body)
{
    const uint16_t crc = Crc16(body);
    return body + char(crc & 0xFF) + char(crc >> 8);
}

QByteArray scrambled(QByteArray bytes)
{
    scrambleDown(std::as_writable_bytes(std::span(bytes.data(), size_t(bytes.size()))), kKey);
    return bytes;
}

TEST(RankFrameParser, FramesArriveWholeOrOneByteAtATime)
{
    const QByteArray a = *rankReplyFrame("D20240102;M10,P1.5,C2,S0;");
    const QByteArray b = *rankReplyFrame("D0;");
    for (int piece : {1, 2, 3, 7, 1000}) {
        SCOPED_TRACE(piece);
        RankFrameParser parser;
        QList<QByteArray> texts;
        const QByteArray stream = a + b;
        for (qsizetype at = 0; at < stream.size(); at += piece)
            texts += parser.feed(QByteArrayView(stream).sliced(at, std::min<qsizetype>(piece, stream.size() - at)));
        EXPECT_EQ(texts, (QList<QByteArray>{"D20240102;M10,P1.5,C2,S0;", "D0;"}));
        EXPECT_FALSE(parser.midFrame());
    }
}

TEST(RankFrameParser, DamagedFramesAreSkippedAndTheNextOneIsRead)
{
    const QByteArray good = *rankReplyFrame("D0;");
    QByteArray badCrc = withCrc(zlibCompress("D20240102;"));
    badCrc[1] = char(badCrc[1] ^ 0x40);
    const QByteArray notZlib = withCrc("not a zlib stream");
    struct Case { const char* name; QByteArray before; int dropped; };
    const Case cases[] = {
        {"garbage", scrambled("\x01\x02\x11\xFFgarbage"), 0},
        {"0x12 without 0x11", scrambled(QByteArray("\x12\x12\x05", 3)), 0},
        {"bad crc", rawFrame(badCrc), 1},
        {"crc fine, stream not", rawFrame(notZlib), 1},
        // Length 4097: the parser waits for 0x12 again; the body bytes are garbage to it.
        {"too long", rawFrame(QByteArray(20, 'x'), 4097), 0},
        // An empty body and a lone zero byte both check as CRC 0.
        {"empty body", rawFrame(QByteArray(), 0), 0},
        {"body of two", rawFrame(QByteArray(2, '\0')), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankFrameParser parser;
        EXPECT_EQ(parser.feed(c.before + good), QList<QByteArray>{"D0;"});
        EXPECT_EQ(parser.droppedFrames(), c.dropped);
    }
}

TEST(RankFrameParser, ExpansionPastTheCapIsDropped)
{
    // 2 MiB of one letter compresses to a few KiB... keep it under the body cap.
    const QByteArray big(RankFrameParser::kMaxExpanded + 1, 'M');
    const QByteArray body = withCrc(zlibCompress(big));
    ASSERT_LE(body.size(), RankFrameParser::kMaxBody);
    RankFrameParser parser;
    EXPECT_TRUE(parser.feed(rawFrame(body)).isEmpty());
    EXPECT_EQ(parser.droppedFrames(), 1);
}

} // namespace
} // namespace qdx
