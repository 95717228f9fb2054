/*
 * Tests RequestReader as a stream splitter. Bytes reach feed() either whole or in fixed slices
 * through readAll, and each completed Request is appended to a vector the caller owns. Test
 * streams come from buildTextRequest, buildBinaryRequest or binaryFrame, which lets a test choose
 * the CRC. The checks cover command and payload, bufferedBytes() and the counters for skipped
 * bytes, bad checksums, bad payloads and long text frames. A reader keeps its buffer and counters
 * between feeds, so tests that feed one reader twice check running totals.
 */
#include "core/link/request_reader.h"

#include "core/codec/crc16.h"
#include "core/codec/zlib_codec.h"
#include "core/link/request_frame.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

namespace qdx {
namespace {

// A chunk of zero or less feeds everything in one call. Otherwise slices of chunk bytes go in, the
// last one shorter: 10 bytes at chunk 3 go in as 3, 3, 3 and 1. All slices fill one vector, so a
// frame cut across slices must still come out once and in order.
std::vector<Request> readAll(RequestReader& reader, const QByteArray& bytes, qsizetype chunk = 0)
{
    std::vector<Request> out;
    if (chunk <= 0) {
        reader.feed(bytes, out);
        return out;
    }
    for (qsizetype i = 0; i < bytes.size(); i += chunk)
        reader.feed(QByteArrayView(bytes).sliced(i, std::min(chunk, bytes.size() - i)), out);
    return out;
}

// A binary frame around already-compressed bytes, with a chosen CRC.
QByteArray binaryFrame(uint8_t command, const QByteArray& compressed, uint16_t crc)
{
    // The length counts the compressed bytes plus the two CRC bytes and is stored low byte first,
    // so 10 compressed bytes give 12, written as 0x0C, 0x00. The CRC follows the body, also low
    // byte first.
    const qsizetype body = compressed.size() + 2;
    QByteArray frame;
    frame.append(char(kBinaryRequestMarker));
    frame.append(char(command));
    frame.append(char(body & 0xFF));
    frame.append(char(body >> 8));
    frame.append(compressed);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

void expectRequest(const Request& r, bool binary, int command, const QByteArray& payload)
{
    EXPECT_EQ(r.binary, binary);
    EXPECT_EQ(r.command, command);
    EXPECT_EQ(r.payload, payload);
}

TEST(RequestReader, CoalescedFramesArriveInOrderWhateverTheSplit)
{
    const QByteArray settings(4560, '\x11');
    const QByteArray stream = buildTextRequest(29, "3.0292;FuturesEdition;")
                              + buildTextRequest(24, "RBSdemo,demo")
                              + *buildBinaryRequest(1, settings)
                              + buildTextRequest(27, "AllStock")
                              + buildTextRequest(31, "");
    for (const qsizetype chunk : {0, 1, 2, 3, 5, 64}) {
        SCOPED_TRACE(chunk);
        RequestReader reader;
        const auto out = readAll(reader, stream, chunk);
        ASSERT_EQ(out.size(), 5u);
        expectRequest(out[0], false, 29, "3.0292;FuturesEdition;");
        expectRequest(out[1], false, 24, "RBSdemo,demo");
        expectRequest(out[2], true, 1, settings);
        expectRequest(out[3], false, 27, "AllStock");
        expectRequest(out[4], false, 31, "");
        // Nothing is held and nothing is skipped. The final empty text frame is handed out even
        // though no marker follows it.
        EXPECT_EQ(reader.bufferedBytes(), 0);
        EXPECT_EQ(reader.counters().skippedBytes, 0u);
    }
}

TEST(RequestReader, BadBinaryFramesAreDroppedAndCountedAndTheStreamGoesOn)
{
    const QByteArray compressed = zlibCompress("0;600000;");
    const uint16_t crc = Crc16(compressed);
    const QByteArray notZlib("not a zlib stream");
    const QByteArray tooLarge = zlibCompress(QByteArray(kMaxBinaryRequestPayload + 1, 'a'));
    const QByteArray keepAlive = buildTextRequest(29, "3.0292;");

    RequestReader reader;
    // XOR with 0x0100 flips one bit of the CRC's high byte, which gives the single bad checksum.
    // The non-zlib body and the body that is too large only after inflating both carry correct
    // CRCs, and they are the two bad payloads. Each keep-alive after a dropped frame still comes
    // out, and the dropped frames add nothing to skippedBytes.
    const auto out = readAll(reader, binaryFrame(2, compressed, crc ^ 0x0100) + keepAlive
                                         + binaryFrame(2, notZlib, Crc16(notZlib)) + keepAlive
                                         + binaryFrame(2, tooLarge, Crc16(tooLarge)) + keepAlive
                                         + binaryFrame(2, compressed, crc));
    ASSERT_EQ(out.size(), 4u);
    for (int i = 0; i < 3; ++i)
        expectRequest(out[i], false, 29, "3.0292;");
    expectRequest(out[3], true, 2, "0;600000;");
    EXPECT_EQ(reader.counters().badChecksums, 1u);
    EXPECT_EQ(reader.counters().badPayloads, 2u);
    EXPECT_EQ(reader.counters().skippedBytes, 0u);
}

TEST(RequestReader, BytesOutsideFramesAreSkippedAndCounted)
{
    const QByteArray login = buildTextRequest(24, "RBSdemo,demo");
    const QByteArray keepAlive = buildTextRequest(29, "3.0292;");
    // 0x06 followed by an impossible length (1) is not a frame start either.
    const QByteArray junk("\x00\xFF\x08\x06\x01\x01\x00", 7);

    RequestReader reader;
    auto out = readAll(reader, junk + login + QByteArray("\x01\x02\x03") + keepAlive);
    ASSERT_EQ(out.size(), 2u);
    expectRequest(out[0], false, 24, "RBSdemo,demo");
    expectRequest(out[1], false, 29, "3.0292;");
    // 7 junk bytes before the login plus 3 between the frames: 7 + 3 = 10.
    EXPECT_EQ(reader.counters().skippedBytes, 10u);

    // Bytes after the last frame hold it until the next marker shows where it
    // ends; nothing is lost.
    out = readAll(reader, keepAlive + QByteArray("\xFF\xFE"));
    // The keep-alive is complete, but the two bytes after it hide where it ends, so it stays held.
    EXPECT_TRUE(out.empty());
    // The login's marker closes the held keep-alive. The two bytes then count as skipped (10 + 2 =
    // 12), and the login, last in the stream, comes out as well.
    out = readAll(reader, login);
    ASSERT_EQ(out.size(), 2u);
    expectRequest(out[0], false, 29, "3.0292;");
    expectRequest(out[1], false, 24, "RBSdemo,demo");
    EXPECT_EQ(reader.counters().skippedBytes, 12u);
}

TEST(RequestReader, MarkerInsideADeclaredTextPayloadIsNotAFrame)
{
    // A stray 0x07 whose "length" would swallow the real frame behind it.
    const QByteArray stray("\x07\x01\x04", 3);
    const QByteArray keepAlive = buildTextRequest(29, "3.0292;");
    RequestReader reader;
    const auto out = readAll(reader, stray + keepAlive + keepAlive);
    ASSERT_EQ(out.size(), 2u);
    expectRequest(out[0], false, 29, "3.0292;");
    EXPECT_EQ(reader.counters().skippedBytes, 3u);
}

TEST(RequestReader, LongTextRequestsAreFoundPastTheWrappedLengthByte)
{
    struct Case { qsizetype length; bool followed; };
    const Case cases[] = {{297, true}, {297, false}, {256, true}, {256, false}, {600, true}, {600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << (c.followed ? " followed" : " last"));
        QByteArray payload;
        for (qsizetype i = 0; i < c.length; ++i)
            payload.append(char('0' + i % 10));
        const QByteArray frame = buildTextRequest(39, payload);
        // The length byte holds only the payload length's low byte. For a 297-byte payload that is
        // 297 - 256 = 41, in a frame of 3 header bytes plus 297. The same rule gives 0 for 256 and
        // 88 for 600, so the reader must find each end past the declared length.
        if (c.length == 297)
            ASSERT_EQ(uint8_t(frame[2]), 41);   // a 300-byte frame
        const QByteArray next = buildTextRequest(29, "3.0292;");

        RequestReader reader;
        const auto out = readAll(reader, c.followed ? frame + next : frame);
        ASSERT_EQ(out.size(), c.followed ? 2u : 1u);
        expectRequest(out[0], false, 39, payload);
        EXPECT_EQ(reader.counters().longTextFrames, 1u);
        EXPECT_EQ(reader.bufferedBytes(), 0);
    }
}

TEST(RequestReader, TextFloodWithoutMarkersIsCutAtTheDeclaredLengthAndNotHeld)
{
    const QByteArray login = buildTextRequest(24, "RBSdemo,demo");
    const QByteArray flood(200'000, 'A');
    RequestReader reader;
    // The flood has no marker and arrives in 4096-byte slices. After the login the reader may hold
    // at most a header plus the largest text payload.
    auto out = readAll(reader, login + flood, 4096);
    ASSERT_EQ(out.size(), 1u);
    expectRequest(out[0], false, 24, "RBSdemo,demo");
    EXPECT_LE(reader.bufferedBytes(), 3 + kMaxTextRequestPayload);

    // The next marker settles the flood: all 200,000 bytes count as skipped, and the keep-alive
    // comes out.
    out = readAll(reader, buildTextRequest(29, "3.0292;"));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(reader.counters().skippedBytes, static_cast<quint64>(flood.size()));
}

TEST(RequestReader, BinaryLengthsBeyondTheLargestRequestAreNotFrames)
{
    // The largest body the terminal can build is 60,000 bytes.
    RequestReader reader;
    std::vector<Request> out;
    // Read low byte first, 0x60, 0xEA give 0xEA60, which is 60,000, exactly the limit, so this
    // header can still start a frame.
    reader.feed(QByteArray("\x06\x01\x60\xEA", 4), out);
    reader.feed(QByteArray(59'999, 'A'), out);
    EXPECT_EQ(reader.bufferedBytes(), 4 + 59'999);
    // The first new byte completes the declared body. The CRC over 'A' bytes fails, giving one bad
    // checksum, and the other nine bytes are skipped, leaving nothing held.
    reader.feed(QByteArray(10, 'A'), out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(reader.counters().badChecksums, 1u);
    EXPECT_EQ(reader.counters().skippedBytes, 9u);
    EXPECT_EQ(reader.bufferedBytes(), 0);

    // One byte more is a stray marker, skipped at once.
    reader.feed(QByteArray("\x06\x01\x61\xEA", 4) + buildTextRequest(27, "AllStock"), out);
    ASSERT_EQ(out.size(), 1u);
    expectRequest(out[0], false, 27, "AllStock");
    EXPECT_EQ(reader.counters().skippedBytes, 9u + 4u);
}

} // namespace
} // namespace qdx
