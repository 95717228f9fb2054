#pragma once
// Traditional <-> Simplified conversion, one character for one character (no
// phrase rewriting), between Big5 and GB2312 byte strings. A character with no
// counterpart stays as it is where the target code page can hold it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qdx {

QString traditionalToSimplified(const QString& text);
QString simplifiedToTraditional(const QString& text);

// Big5 bytes -> GB2312 bytes, and back.
QByteArray toGb(QByteArrayView big5);
QByteArray toBig5(QByteArrayView gb2312);

} // namespace qdx
