/*
 * Works on the text two bytes at a time. Scrambling swaps a pair of non-exempt bytes and then
 * transforms both; unscrambling transforms first and swaps afterwards, so each direction undoes
 * the other.
 */
#include "core/chat/login_text.h"

#include "core/chat/chat_constants.h"

#include <algorithm>
#include <utility>

namespace qdx::chat {

bool isLoginExempt(uint8_t byte)
{
    return std::find(kLoginExempt.begin(), kLoginExempt.end(), byte) != kLoginExempt.end();
}

uint8_t transformLoginByte(uint8_t byte)
{
    if (!isLoginExempt(byte))
        byte ^= kLoginLowMask;
    // Exempt bytes are all below 32, so they pass unchanged. The exempt set is closed under the
    // low mask, and the high mask keeps bytes within 32..223, so the transform never turns a byte
    // exempt or non-exempt.
    if (byte >= 32 && byte <= 223)
        byte ^= kLoginHighMask;
    return byte;
}

namespace {

bool swappable(char a, char b)
{
    return !isLoginExempt(static_cast<uint8_t>(a)) && !isLoginExempt(static_cast<uint8_t>(b));
}

char transformed(char c) { return static_cast<char>(transformLoginByte(static_cast<uint8_t>(c))); }

} // namespace

QByteArray scrambleLoginText(QByteArrayView text)
{
    QByteArray out(text.data(), text.size());
    // An odd final byte is neither swapped nor transformed.
    for (qsizetype i = 0; i + 1 < out.size(); i += 2) {
        if (swappable(out[i], out[i + 1]))
            std::swap(out[i], out[i + 1]);
        out[i] = transformed(out[i]);
        out[i + 1] = transformed(out[i + 1]);
    }
    return out;
}

QByteArray unscrambleLoginText(QByteArrayView scrambled)
{
    QByteArray out(scrambled.data(), scrambled.size());
    for (qsizetype i = 0; i + 1 < out.size(); i += 2) {
        out[i] = transformed(out[i]);
        out[i + 1] = transformed(out[i + 1]);
        // The swap test runs after the transform here, yet it agrees with the test made before
        // scrambling, because the transform preserves exemption.
        if (swappable(out[i], out[i + 1]))
            std::swap(out[i], out[i + 1]);
    }
    return out;
}

QByteArray loginUserName(QByteArrayView scrambled)
{
    QByteArray name = unscrambleLoginText(scrambled);
    const qsizetype colon = name.indexOf(':');
    if (colon >= 0)
        name.truncate(colon);
    return name;
}

} // namespace qdx::chat
