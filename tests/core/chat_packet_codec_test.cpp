/*
 * Tests the chat packet framing. PacketEncoder turns an event type and payload into a scrambled
 * 4-byte header plus payload. PacketReader collects fed bytes into ReceivedRecords, and
 * unpackRecord expands each record into (type, payload) events. The tests cover fixed wire bytes,
 * packets split over reads or joined in one read, a stray leading byte, optional compression,
 * batching, malformed records and the undoing of word scrambling.
 */
#include "core/chat/packet_codec.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qdx::chat;

namespace {

// One decoded event. A stray byte is shown as type 0 with the payload "stray:" followed by that
// byte.
struct Unpacked {
    uint8_t type;
    QByteArray payload;
};

// Turns each stray record into a marker and each real record into whatever events unpackRecord
// yields.
std::vector<Unpacked> unpackAll(PacketReader& reader)
{
    std::vector<Unpacked> out;
    for (const ReceivedRecord& record : reader.records()) {
        if (record.stray) {
            out.push_back({0, QByteArray(1, char(record.strayByte)).prepend("stray:")});
            continue;
        }
        unpackRecord(record, [&](uint8_t type, QByteArrayView payload) { out.push_back({type, payload.toByteArray()}); });
    }
    // records() is the reader's own list, so clearing it keeps later calls from returning these
    // events again.
    reader.records().clear();
    return out;
}

// Builds a byte array from ints, each cut down to a char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

// Wire bytes worked out from the format's rules with a rotation of 7: the
// header word magic | length << 8 | type << 24 rotated left by 7, then
// b1 ^= b0, b2 ^= b0, b0 ^= b3; every complete payload word the same and then
// XORed with the plain header word; trailing bytes as they are.
TEST(ChatPacketCodec, EncodesGoldenBytesAndDecodesThem)
{
    struct Case {
        QByteArray payload;
        QByteArray wire;
    };
    // Payload lengths 0, 1, 4, 5 and 8 cover no payload word, only trailing bytes, one whole word,
    // a word plus one trailing byte, and two words.
    const Case cases[] = {
        {"", bytes({0x26, 0x80, 0xA6, 0x80})},
        {"A", bytes({0x26, 0x00, 0xA6, 0x80, 0x41})},
        {"ABCD", bytes({0x26, 0x80, 0xA4, 0x80, 0xCE, 0x86, 0x03, 0x6C})},
        {"ABCDE", bytes({0x26, 0x00, 0xA4, 0x80, 0xCE, 0x87, 0x03, 0x6C, 0x45})},
        {"ABCDEFGH", bytes({0x26, 0x80, 0xA2, 0x80, 0xCE, 0x8A, 0x03, 0x6C, 0xCA, 0x8E, 0x07, 0x6E})},
    };
    PacketEncoder encoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.size());
        // LZO is asked for, but these short payloads still go out in the plain layout described
        // above.
        EXPECT_EQ(encoder.encode(kTypeMessage, c.payload, kCompressionLzo).toHex(' '), c.wire.toHex(' '));
        PacketReader reader;
        ASSERT_TRUE(reader.feed(c.wire));
        const auto events = unpackAll(reader);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, kTypeMessage);
        EXPECT_EQ(events[0].payload, c.payload);
        // A buffered count of 0 shows the reader used up the whole packet and holds no partial
        // bytes.
        EXPECT_EQ(reader.buffered(), 0);
    }
}

TEST(ChatPacketCodec, PacketSplitOverThreeReadsDecodesOnceWhenComplete)
{
    PacketEncoder encoder;
    const QByteArray wire = encoder.encode(kTypeMessage, "hello there, analyst", kCompressionNone);
    PacketReader reader;
    // The first 2 bytes are less than a header. The next 7 complete the header but only 5 of the
    // 20 payload bytes, so nothing decodes until the last piece arrives.
    reader.feed(wire.first(2));
    EXPECT_TRUE(unpackAll(reader).empty());
    reader.feed(wire.sliced(2, 7));
    EXPECT_TRUE(unpackAll(reader).empty());
    reader.feed(wire.sliced(9));
    const auto events = unpackAll(reader);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].payload, "hello there, analyst");
}

TEST(ChatPacketCodec, SeveralPacketsInOneReadAllDecodeAfterAStrayByte)
{
    PacketEncoder encoder;
    // The reader reports the leading NUL as a single stray record and still finds both packets
    // behind it in the same feed.
    QByteArray wire(1, '\0');
    wire += encoder.encode(kTypePresence, "+anna@Desk", kCompressionNone);
    wire += encoder.encode(kTypeMessage, "x", kCompressionNone);
    PacketReader reader;
    reader.feed(wire);
    const auto events = unpackAll(reader);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].payload, QByteArray("stray:") + '\0');
    EXPECT_EQ(events[1].payload, "+anna@Desk");
    EXPECT_EQ(events[2].payload, "x");
}

TEST(ChatPacketCodec, CompressesOnlyWhenLongAndWorthIt)
{
    PacketEncoder encoder;
    const QByteArray thirty(30, 'a');
    const QByteArray thousand(1000, 'b');
    struct Case {
        QByteArray payload;
        uint8_t compression;
        bool compressed;
    };
    // 30 bytes stay uncompressed even with LZO asked for. 1000 repeated bytes are compressed. With
    // kCompressionNone nothing is compressed, whatever the size.
    const Case cases[] = {{thirty, kCompressionLzo, false}, {thousand, kCompressionLzo, true},
                          {thousand, kCompressionNone, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.size());
        const QByteArray wire = encoder.encode(kTypeMessage, c.payload, c.compression);
        // Rebuilds the header word from the first 4 wire bytes, lowest byte first, and unscrambles
        // it; the top byte is the wire type.
        const uint32_t header = unscrambleWord(uint8_t(wire[0]) | uint8_t(wire[1]) << 8 | uint8_t(wire[2]) << 16
                                               | uint32_t(uint8_t(wire[3])) << 24);
        EXPECT_EQ(header >> 24 == kTypeCompressed, c.compressed);
        // A compressed packet, header included, is smaller than the raw payload. An uncompressed
        // one is 4 bytes longer, so it never is.
        EXPECT_EQ(wire.size() < c.payload.size(), c.compressed);
        PacketReader reader;
        reader.feed(wire);
        const auto events = unpackAll(reader);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, kTypeMessage);
        EXPECT_EQ(events[0].payload, c.payload);
    }
}

TEST(ChatPacketCodec, BatchesSmallEventsAndSendsLargeOnesAlone)
{
    PacketEncoder encoder;
    std::deque<ChatEvent> pending;
    pending.push_back({kTypeCompression, QByteArray(1, char(0xFF))});
    pending.push_back(textEvent(kTypeHandshake, "QDXCL"));
    pending.push_back({kTypeMessage, QByteArray(4095, 'x')});
    pending.push_back({kTypeMessage, QByteArray(4096, 'y')});
    for (int i = 0; i < 300; ++i)
        pending.push_back(textEvent(kTypeMessage, QByteArray::number(i).repeated(5)));

    const auto packets = encoder.flush(pending, kCompressionNone);
    EXPECT_TRUE(pending.empty());
    PacketReader reader;
    std::vector<Unpacked> events;
    std::vector<uint8_t> wireTypes;
    for (const QByteArray& packet : packets) {
        const uint32_t header = unscrambleWord(uint8_t(packet[0]) | uint8_t(packet[1]) << 8
                                               | uint8_t(packet[2]) << 16 | uint32_t(uint8_t(packet[3])) << 24);
        // The 16-bit length field sits in bits 8 to 23 of the header word.
        EXPECT_LE((header >> 8) & 0xFFFF, kMaxPayload);
        wireTypes.push_back(uint8_t(header >> 24));
        reader.feed(packet);
        for (auto& e : unpackAll(reader))
            events.push_back(std::move(e));
    }
    ASSERT_GE(wireTypes.size(), 4u);
    EXPECT_EQ(wireTypes[0], kTypeBatch);        // 240 and 1 together
    EXPECT_EQ(wireTypes[1], kTypeMessage);      // 4095 bytes alone
    EXPECT_EQ(wireTypes[2], kTypeMessage);      // 4096 bytes alone
    // All 304 events come back in queue order: the 4 single events first, then the 300 short
    // messages.
    ASSERT_EQ(events.size(), 304u);
    EXPECT_EQ(events[0].type, kTypeCompression);
    EXPECT_EQ(events[2].payload.size(), 4095);
    EXPECT_EQ(events[3].payload.size(), 4096);
    EXPECT_EQ(events[303].payload, QByteArray("299299299299299") + '\0');
}

TEST(ChatPacketCodec, RefusesMalformedRecords)
{
    QByteArray batchOverrun;
    // A batch body in the plain header layout (magic, length low byte, length high byte, type). It
    // holds a 2-byte sub-event, then a sub-event that claims 50 bytes but has only 5.
    batchOverrun += bytes({kMagic, 2, 0, kTypeMessage}) + "ok";
    batchOverrun += bytes({kMagic, 50, 0, kTypeMessage}) + "short";
    QByteArray wrongStoredLength = QByteArray(40, 'z');
    PacketEncoder encoder;
    // A real compressed block, with its stored length changed.
    const QByteArray real = encoder.encode(kTypeMessage, QByteArray(500, 'q'), kCompressionLzo);
    PacketReader reader;
    reader.feed(real);
    // The still-compressed record is taken straight from the reader, before unpackRecord, so its
    // payload can be changed.
    ReceivedRecord compressed = reader.records().front();
    ASSERT_EQ(compressed.type, kTypeCompressed);
    ReceivedRecord wrong = compressed;
    // Per the case names, these end bytes hold the stored length. Writing 499's low byte makes it
    // disagree with the 500 bytes that decompress. Writing 0x20 one byte later raises it past the
    // limit.
    wrong.payload[wrong.payload.size() - 3] = char(499 & 0xFF);
    ReceivedRecord tooLong = compressed;
    tooLong.payload[tooLong.payload.size() - 2] = char(0x20);

    struct Case {
        const char* name;
        ReceivedRecord record;
        std::vector<uint8_t> types;
    };
    // A compressed record that fails to expand is passed on as one unexpanded kTypeCompressed
    // event. A batch yields its sub-events up to the one that runs past its end. A batch too short
    // for one sub-header yields nothing.
    const std::vector<Case> cases = {
        {"compressed, empty", {false, 0, kTypeCompressed, ""}, {kTypeCompressed}},
        {"compressed, 3 bytes", {false, 0, kTypeCompressed, "abc"}, {kTypeCompressed}},
        {"compressed, wrong stored length", wrong, {kTypeCompressed}},
        {"compressed, stored length over the limit", tooLong, {kTypeCompressed}},
        {"sub-event running past its batch", {false, 0, kTypeBatch, batchOverrun}, {kTypeMessage}},
        {"batch with a partial header", {false, 0, kTypeBatch, "ab"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> types;
        unpackRecord(c.record, [&](uint8_t type, QByteArrayView) { types.push_back(type); });
        EXPECT_EQ(types, c.types);
    }

    // A header claiming 4097 bytes is not a header.
    PacketReader overlong;
    // The reader treats the first byte as stray rather than waiting for 4097 payload bytes.
    const uint32_t header = scrambleWord(headerWord(kMagic, 4097, kTypeMessage));
    overlong.feed(bytes({int(header & 0xFF), int(header >> 8 & 0xFF), int(header >> 16 & 0xFF), int(header >> 24)}));
    ASSERT_FALSE(overlong.records().empty());
    EXPECT_TRUE(overlong.records().front().stray);
}

TEST(ChatPacketCodec, WordScramblingIsUndone)
{
    // Zero, all bits, the lowest bit, the top and bottom bits together, and mixed patterns must
    // each come back unchanged.
    for (const uint32_t word : {0u, 1u, 0x4D00004Du, 0xFFFFFFFFu, 0x12345678u, 0x80000001u})
        EXPECT_EQ(unscrambleWord(scrambleWord(word)), word) << std::hex << word;
}

} // namespace
