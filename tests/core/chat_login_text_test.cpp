/*
 * Checks the login-text scrambling: the per-byte transform, applied twice, gives back every one of
 * the 256 byte values, and it keeps exempt bytes exempt. Whole texts keep their length, gain no
 * NUL and unscramble to the original.
 */
#include "core/chat/chat_constants.h"
#include "core/chat/login_text.h"

#include <gtest/gtest.h>

using namespace qdx::chat;

TEST(ChatLoginText, ByteTransformIsItsOwnInverseAndNeverMakesLineBytes)
{
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const uint8_t once = transformLoginByte(uint8_t(b));
        EXPECT_EQ(transformLoginByte(once), b);
        EXPECT_EQ(isLoginExempt(once), isLoginExempt(uint8_t(b)));
        // Only non-exempt bytes must avoid NUL, CR and LF; exempt ones are only held to staying
        // exempt.
        if (!isLoginExempt(uint8_t(b))) {
            EXPECT_NE(once, 0);
            EXPECT_NE(once, '\r');
            EXPECT_NE(once, '\n');
        }
    }
}

TEST(ChatLoginText, ScrambledTextsComeBack)
{
    const QByteArray cases[] = {"demo", "odd", "a", "", "user:extra", QByteArray("tab\there"), "\xb4\xfa\xb8\xd5"};
    for (const QByteArray& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray scrambled = scrambleLoginText(text);
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_FALSE(scrambled.contains('\0'));
        EXPECT_EQ(unscrambleLoginText(scrambled), text);
    }
    EXPECT_NE(scrambleLoginText("demo"), QByteArray("demo"));
    // loginUserName is given the scrambled form and still yields the plain part before the colon.
    EXPECT_EQ(loginUserName(scrambleLoginText("anna:desk")), "anna");
}
