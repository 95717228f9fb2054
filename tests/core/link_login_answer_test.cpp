// The server's answer to a login, in both regions' code pages.
#include "core/link/login_answer.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {
const QByteArray kInUseBig5 = QByteArray::fromHex("a8cfa5cea4a4");   // 使用中
const QByteArray kInUseGb = QByteArray::fromHex("cab9d3c3d6d0");
const QByteArray kAfterHoursBig5 = QByteArray::fromHex("bd4cabe1");  // 盤後
const QByteArray kAfterHoursGb = QByteArray::fromHex("c5ccbaf3");    // 盘后
const QByteArray kRefusedGb = QByteArray::fromHex("d5cabac5b4edcef3");   // 帐号错误
} // namespace

TEST(LoginAnswer, AcceptsInUseInTheRegionsCodePageOnly)
{
    struct Case {
        const char* name;
        Region region;
        QByteArray payload;
        bool accepted;
        bool afterHours;
        const char* status;
        QByteArray watchLists;
    };
    const Case cases[] = {
        {"taiwan accepted", Region::Taiwan, kInUseBig5 + ";0,2330;", true, false, "使用中", "0,2330;"},
        {"taiwan after hours", Region::Taiwan, kInUseBig5 + "(" + kAfterHoursBig5 + ");W", true, true,
         "使用中(盤後)", "W"},
        {"china accepted", Region::China, kInUseGb + " 3.0292;A;B", true, false, "使用中 3.0292", "A;B"},
        {"china after hours", Region::China, kInUseGb + kAfterHoursGb, true, true, "使用中盘后", ""},
        {"china refused", Region::China, kRefusedGb + ";ignored", false, false, "帐号错误", "ignored"},
        // The other region's bytes do not count as "in use".
        {"big5 in china", Region::China, kInUseBig5 + ";", false, false, nullptr, ""},
        {"gb in taiwan", Region::Taiwan, kInUseGb + ";", false, false, nullptr, ""},
        {"empty", Region::China, "", false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoginAnswer answer = parseLoginAnswer(c.payload, c.region);
        EXPECT_EQ(answer.accepted, c.accepted);
        EXPECT_EQ(answer.afterHours, c.afterHours);
        if (c.status)
            EXPECT_EQ(answer.statusMessage.toStdString(), c.status);
        EXPECT_EQ(answer.watchListSection, c.watchLists);
    }
}

TEST(LoginAnswer, AfterHoursMustNotStraddleTwoCharacters)
{
    // Trail byte of one character + lead byte of the next can spell the Big5
    // bytes of 盤 (bd 4c); only whole characters count.
    const QByteArray straddle = kInUseBig5 + QByteArray::fromHex("a4bd4cabe1a4a4");
    const LoginAnswer answer = parseLoginAnswer(straddle, Region::Taiwan);
    EXPECT_TRUE(answer.accepted);
    EXPECT_FALSE(answer.afterHours);
}
