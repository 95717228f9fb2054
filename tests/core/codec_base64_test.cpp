/*
 * Checks the Base64 encoder in three ways. The line-broken form ends a line with CRLF after every
 * 57 input bytes, which is 76 characters. The one-line form never breaks. The span overload uses
 * the standard '+' and '/' characters. Inputs are runs of 'a', so the expected text is built from
 * repeated four-character groups.
 */
#include "core/codec/base64.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

QByteArray repeated(const QByteArray& unit, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

TEST(Base64, LineBrokenEncoding)
{
    // 19 groups of 4 characters make 76 characters, which encode 19 × 3 = 57 input bytes; with its
    // CRLF this is one full line.
    const QByteArray line = repeated("YWFh", 19) + "\r\n";   // 57 bytes of 'a'
    struct Case { int inputLength; QByteArray expected; };
    const Case cases[] = {
        {0, ""},
        {1, "YQ=="},
        {2, "YWE="},
        {3, "YWFh"},
        // Exactly 76 characters, padding included, still ends the line.
        {56, repeated("YWFh", 18) + "YWE=\r\n"},
        {57, line},
        {58, line + "YQ=="},
        {114, line + line},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputLength);
        // 58 bytes give one full line, then "YQ==" for the byte left over. 114 = 2 × 57 bytes give
        // two full lines, each with its CRLF, and nothing after them.
        EXPECT_EQ(CBase64Utils::Encode(QByteArray(c.inputLength, 'a')), c.expected);
    }
    EXPECT_EQ(CBase64Utils::Encode(QByteArray("abc")), "YWJj");
}

TEST(Base64, OneLineEncodingNeverBreaks)
{
    // User names and passwords of 57 bytes and more must stay on one header line.
    for (int length : {1, 2, 3, 57, 58, 200}) {
        SCOPED_TRACE(length);
        const QByteArray text = CBase64Utils::EncodeOneLine(QByteArray(length, 'a'));
        EXPECT_FALSE(text.contains('\r'));
        EXPECT_FALSE(text.contains('\n'));
        // Padding rounds up to whole groups: 58 bytes give (60 / 3) × 4 = 80 characters, which the
        // line-broken form would split after 76.
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(QByteArray::fromBase64(text), QByteArray(length, 'a'));
    }
    EXPECT_EQ(CBase64Utils::EncodeOneLine(QByteArray("user:p\xE4ss")), "dXNlcjpw5HNz");
}

TEST(Base64, SpanOverloadUsesStandardAlphabet)
{
    const std::byte bytes[] = {std::byte{0xFB}, std::byte{0xFF}, std::byte{0xBF}};
    // These bits split into the 6-bit values 62, 63, 62, 63, which the standard alphabet maps to
    // '+' and '/'.
    EXPECT_EQ(CBase64Utils::Encode(std::span(bytes)), "+/+/");
}

} // namespace
} // namespace qdx
