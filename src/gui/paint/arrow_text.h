#pragma once
// A text after a small filled up or down triangle, as the transaction lists
// show a change.
#include "core/format/bgr_colour.h"

#include <QPainter>
#include <QString>

namespace qdx {

// The triangle is one character "A" of the painter's font wide and high
// (w × h) with its box's top-left at (x, y): up through (x+1, y+h−1),
// (x+w/2, y+1), (x+w−1, y+h−1) in upColour, down through (x+1, y+1),
// (x+w/2, y+h−1), (x+w−1, y+1) in downColour. The text follows at (x+w, y)
// (top-left of its line) in the same colour. Returns the width written; the
// painter's pen, brush and font are restored.
int DrawArrowText(QPainter& canvas, int x, int y, bool up, const QString& text, Bgr upColour,
                  Bgr downColour);

} // namespace qdx
