#pragma once
// The login text of the chat is only ever held and sent scrambled: byte pairs
// are swapped (unless either byte is exempt) and every byte passes a
// self-inverse transform. Both directions work in place on the text without
// its NUL.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace qdx::chat {

bool isLoginExempt(uint8_t byte);
uint8_t transformLoginByte(uint8_t byte);

QByteArray scrambleLoginText(QByteArrayView text);
QByteArray unscrambleLoginText(QByteArrayView scrambled);

// The user name a server answer is checked against: the unscrambled text cut
// at its first ':'.
QByteArray loginUserName(QByteArrayView scrambled);

} // namespace qdx::chat
