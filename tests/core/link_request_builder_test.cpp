// Bytes of the text requests, before scrambling.
#include "core/link/request_builder.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

// Expected framing: byte 0x07, the command number, then only the low byte of the payload length,
// so payloads over 255 bytes wrap rather than fail.
QByteArray frame(uint8_t command, const QByteArray& payload)
{
    return QByteArray(1, '\x07') + char(command) + char(payload.size() & 0xFF) + payload;
}

} // namespace

TEST(RequestBuilder, KeepAliveCarriesVersionAndEdition)
{
    // Command 29 in both forms: the version followed by ';', with "FuturesEdition;" appended only
    // when true is passed.
    EXPECT_EQ(keepAliveRequest(QStringLiteral("3.0292"), true),
              frame(29, "3.0292;FuturesEdition;"));
    EXPECT_EQ(keepAliveRequest(QStringLiteral("2.2196"), false), frame(29, "2.2196;"));
}

TEST(RequestBuilder, LoginFormsFollowTheBrandAndEdition)
{
    struct Case {
        VariantRow row;
        const char* payload;
    };
    // The payload is the brand code, then 'S' when the futuresSpot switch is set or 'h' otherwise,
    // then user and password joined by a comma; the VQ row sends user and password alone.
    const Case cases[] = {
        {VariantRow::RBFuturesSpot, "RBSdemo,demo"},
        {VariantRow::PNFuturesSpot, "PNSdemo,demo"},
        {VariantRow::RB, "RBhdemo,demo"},
        {VariantRow::LM, "LMhdemo,demo"},
        {VariantRow::VQFuturesSpot, "demo,demo"},   // no brand code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const BrandVariant v = brandVariantFor(c.row);
        EXPECT_EQ(loginRequest(v.brandCode, v.switches.futuresSpot, QStringLiteral("demo"),
                               QStringLiteral("demo")),
                  frame(24, c.payload));
    }
}

TEST(RequestBuilder, ListRequestsAfterLoginInOrderWithRegionWords)
{
    const QByteArray afterHoursBig5 = QByteArray::fromHex("bd4cabe1");   // 盤後
    const QByteArray realtimeBig5 = QByteArray::fromHex("a759aec9");     // 即時
    const QByteArray afterHoursGb = QByteArray::fromHex("c5ccbaf3");     // 盘后
    const QByteArray realtimeGb = QByteArray::fromHex("bcb4cab1");       // 即时
    // Both regions send these seven requests first and in this order; the regions differ only in
    // the two select-stock requests, which carry different encoded words.
    const QList<QByteArray> common{
        frame(27, "AllStock"),
        frame(32, "Request BS;"),
        frame(32, "Request Synthesis;"),
        frame(33, "Request futures index;"),
        frame(34, "Request gain money list;"),
        frame(35, "Request gain percent list;"),
        frame(31, "Request realtime energy;"),
    };
    const auto withSelections = [&](const QByteArray& afterHours, const QByteArray& realtime) {
        QList<QByteArray> all = common;
        all.append(frame(36, "Request select stock " + afterHours + ";"));
        all.append(frame(36, "Request select stock " + realtime + ";"));
        return all;
    };
    EXPECT_EQ(loginListRequests(Region::Taiwan), withSelections(afterHoursBig5, realtimeBig5));
    EXPECT_EQ(loginListRequests(Region::China), withSelections(afterHoursGb, realtimeGb));
}

TEST(RequestBuilder, WindowRequestsCarryCodeAndTag)
{
    EXPECT_EQ(clearContentRequest(7), frame(255, "ClearContent;7;"));
    // An optional leading number is written before the code with a comma; std::nullopt leaves just
    // the code and the tag.
    EXPECT_EQ(dayChartRequest(1, "600000", 3), frame(26, "1,600000;3;"));
    EXPECT_EQ(dayChartRequest(std::nullopt, "600000", 3), frame(26, "600000;3;"));
    EXPECT_EQ(minuteChartRequest("2330", 2, 5), frame(30, "2330;2;5;"));
}

TEST(RequestBuilder, LongRequestKeepsTheWrappedLengthByte)
{
    // 300 bytes in all: 297 mod 256 = 41, neither capped nor split.
    const QByteArray code(297 - 5, 'A');
    const QByteArray request = minuteChartRequest(code, 2, 5);
    ASSERT_EQ(request.size(), 300);
    // The length byte holds 41, not 255 or 297, while the tail check shows the payload itself was
    // kept whole.
    EXPECT_EQ(uint8_t(request[2]), 41);
    EXPECT_TRUE(request.endsWith("A;2;5;"));
}
