// Code pages and the Traditional/Simplified conversion of wire text.
#include "core/text/code_page.h"
#include "core/text/script_convert.h"

#include <gtest/gtest.h>

using namespace qdx;

// Big5 bytes are checked against a fixed hex string, while GB2312 is checked by a round trip back
// to the same text.
TEST(CodePage, RoundTripsAndMarksUnmappableCharacters)
{
    const QString text = QString::fromUtf8("使用中 ABC");
    EXPECT_EQ(encodeCodePage(text, CodePage::Big5).toHex(), QByteArray("a8cfa5cea4a420414243"));
    EXPECT_EQ(decodeCodePage(encodeCodePage(text, CodePage::Gb2312), CodePage::Gb2312), text);
    // "國" has no GB2312 code: one '?' for one character.
    EXPECT_EQ(encodeCodePage(QString::fromUtf8("中國"), CodePage::Gb2312), QByteArray("\xd6\xd0?"));
}

TEST(CodePage, TruncationNeverSplitsACharacter)
{
    // In GB2312 'A' and 'B' take one byte and each Han character two, 6 in all. A limit of 4 would
    // cut the second character at bytes 3-4, so 3 bytes remain, and a limit of 2 keeps only 'A'.
    const QByteArray gb = encodeCodePage(QString::fromUtf8("A中文B"), CodePage::Gb2312);   // 1+2+2+1
    EXPECT_EQ(truncateOnCharBoundary(gb, 6), gb);
    EXPECT_EQ(truncateOnCharBoundary(gb, 5), gb.left(5));
    EXPECT_EQ(truncateOnCharBoundary(gb, 4), gb.left(3));
    EXPECT_EQ(truncateOnCharBoundary(gb, 2), gb.left(1));
    EXPECT_EQ(truncateOnCharBoundary(gb, 0), QByteArray());
}

// Each pair is checked three ways: as QString, as Big5 bytes converted to GB2312, and back from
// GB2312 bytes to Big5.
TEST(ScriptConvert, CharacterForCharacterBetweenBig5AndGb2312)
{
    struct Case {
        const char* traditional;
        const char* simplified;
    };
    const Case cases[] = {
        {"開啟離線查看功能", "开启离线查看功能"},
        {"獲利排名", "获利排名"},
        {"螢幕", "萤幕"},   // characters only: no phrase rewriting to "屏幕"
        {"ABC 123", "ABC 123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simplified);
        const QString t = QString::fromUtf8(c.traditional);
        const QString s = QString::fromUtf8(c.simplified);
        EXPECT_EQ(traditionalToSimplified(t), s);
        EXPECT_EQ(toGb(encodeCodePage(t, CodePage::Big5)), encodeCodePage(s, CodePage::Gb2312));
        EXPECT_EQ(decodeCodePage(toBig5(encodeCodePage(s, CodePage::Gb2312)), CodePage::Big5), t);
    }
}
