#pragma once
// Width of text in the columns of a fixed-pitch screen, as the terminal's
// lists and cards lay text out: a CJK (wide or full-width) character takes
// two columns, every other character one. Captions and wrapped lines are
// measured with this, never with the byte count of one encoding.
#include <QString>
#include <QStringView>

namespace qdx {

// Columns of one code point.
int displayWidth(char32_t codePoint);
int displayWidth(QStringView text);

} // namespace qdx
