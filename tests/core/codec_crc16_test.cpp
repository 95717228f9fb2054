/*
 * Checks Crc16 in four ways: against known CRC-16/ARC values, against a bit-at-a-time reference,
 * for chaining through Crc16Update, and for a zero result when a frame is followed by its CRC.
 * Random inputs come from fixed-seed generators, so a failure repeats on every run.
 */
#include "core/codec/crc16.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <random>
#include <vector>

namespace qdx {
namespace {

// Bit-at-a-time CRC-16/ARC, independent of the table.
uint16_t referenceCrc(const std::vector<uint8_t>& bytes)
{
    uint16_t crc = 0;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

TEST(Crc16, PublishedVectors)
{
    struct Case { QByteArray text; uint16_t crc; };
    const Case cases[] = {
        {"123456789", 0xBB3D},
        {"", 0x0000},
        {"A", 0x30C0},
        {QByteArray("\xFF\xFF", 2), 0xB001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toHex().toStdString());
        EXPECT_EQ(Crc16(c.text), c.crc);
        EXPECT_EQ(Crc16(c.text.constData(), static_cast<size_t>(c.text.size())), c.crc);
    }
}

TEST(Crc16, MatchesBitwiseReferenceAndChainsAcrossCalls)
{
    std::mt19937 random(7);
    for (size_t length : {1u, 2u, 31u, 256u, 4099u}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(random());
        const auto all = std::as_bytes(std::span(bytes));
        const uint16_t whole = Crc16(all);
        EXPECT_EQ(whole, referenceCrc(bytes));
        const size_t cut = length / 3;
        // The CRC of the first third seeds Crc16Update over the rest, and the result must equal
        // the CRC of the whole. For length 1 the cut is 0, so the seed is the CRC of no bytes,
        // which is 0.
        EXPECT_EQ(Crc16Update(all.subspan(cut), Crc16(all.first(cut))), whole);
    }
}

TEST(Crc16, FrameFollowedByItsCrcLowByteFirstGivesZero)
{
    std::mt19937 random(11);
    for (size_t length : {0u, 1u, 9u, 140u, 1500u}) {
        SCOPED_TRACE(length);
        QByteArray frame(static_cast<qsizetype>(length), '\0');
        for (auto& c : frame)
            c = static_cast<char>(random());
        const uint16_t crc = Crc16(frame);
        // Low byte first matches the reflected bit order, so the CRC run over the frame plus its
        // CRC comes out as 0.
        frame.append(static_cast<char>(crc & 0xFF));
        frame.append(static_cast<char>(crc >> 8));
        EXPECT_EQ(Crc16(frame), 0);
        // A single flipped bit must be detected.
        frame[0] = static_cast<char>(frame[0] ^ 0x10);
        EXPECT_NE(Crc16(frame), 0);
    }
}

} // namespace
} // namespace qdx
