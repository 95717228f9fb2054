#pragma once
// A text coloured by a value against its reference: the colours of rises,
// unchanged and falls, in a bright or a dark palette.
#include <QPainter>
#include <QString>

namespace qdx {

// Above the reference red (maroon in the dark palette), equal white, below
// lime (green in the dark palette). The text's line has its top-left at
// (x, y). Returns the width written; the painter's pen is restored.
int DrawReferencedText(QPainter& canvas, int x, int y, bool darkPalette, const QString& text,
                       double value, double reference);

} // namespace qdx
