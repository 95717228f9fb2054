/*
 * Draws a filled triangle in the up or down colour, then the text in that same colour, inside a
 * PainterStateGuard, and returns the combined width.
 */
#include "gui/paint/arrow_text.h"

#include "gui/paint/bgr_qcolor.h"
#include "gui/paint/painter_state_guard.h"

#include <QFontMetrics>
#include <QPolygon>

namespace qdx {

int DrawArrowText(QPainter& canvas, int x, int y, bool up, const QString& text, Bgr upColour,
                  Bgr downColour)
{
    const QFontMetrics metrics = canvas.fontMetrics();
    const int w = metrics.horizontalAdvance(u'A');
    const int h = metrics.height();
    const QColor colour = toQColor(up ? upColour : downColour);

    const PainterStateGuard guard(canvas);
    canvas.setPen(colour);
    // Pen and brush share the colour, so the triangle is filled and outlined alike and the text is
    // drawn in it too.
    canvas.setBrush(colour);
    const QPolygon triangle = up
        ? QPolygon({QPoint(x + 1, y + h - 1), QPoint(x + w / 2, y + 1), QPoint(x + w - 1, y + h - 1)})
        : QPolygon({QPoint(x + 1, y + 1), QPoint(x + w / 2, y + h - 1), QPoint(x + w - 1, y + 1)});
    canvas.drawPolygon(triangle);
    // Putting the baseline at y plus the ascent puts the top of the text line at y.
    canvas.drawText(x + w, y + metrics.ascent(), text);
    // For example, an "A" 8 wide and a text 30 wide return 38.
    return w + metrics.horizontalAdvance(text);
}

} // namespace qdx
