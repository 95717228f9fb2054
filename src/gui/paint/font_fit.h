#pragma once
// Chooses the font size at which a text fills a rectangle, for labels that
// scale with their pane (axis hours, headings).
#include <QPainter>
#include <QRect>
#include <QString>

namespace qdx {

// Starting from the painter's current font size (points, or pixels for a
// font set in pixels): grows by one while the text is both narrower and lower
// than the rectangle, then shrinks by one while it is wider, then while it is
// higher, never below 5. Leaves the painter's font at that size and returns
// it; returns 0 and changes nothing for an empty text or no painter.
int FitFontSize(QPainter* canvas, const QString& text, const QRect& rectangle);

} // namespace qdx
