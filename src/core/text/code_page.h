#pragma once
// Text on the wire and in cache files stays in its code page (Big5 in Taiwan,
// GB2312 in China) and is decoded only for display.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qdx {

enum class CodePage { Big5, Gb2312 };

QString decodeCodePage(QByteArrayView bytes, CodePage page);
// Characters the code page cannot hold become '?'.
QByteArray encodeCodePage(const QString& text, CodePage page);

// Cuts bytes to at most maxBytes without splitting a two-byte character.
QByteArray truncateOnCharBoundary(QByteArrayView bytes, qsizetype maxBytes);

} // namespace qdx
