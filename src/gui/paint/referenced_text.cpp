/*
 * Colours the pen by comparing a value with its reference, writes the text with its line's
 * top-left at (x, y), and returns the text's width.
 */
#include "gui/paint/referenced_text.h"

#include "core/format/bgr_colour.h"
#include "gui/paint/bgr_qcolor.h"
#include "gui/paint/painter_state_guard.h"

#include <QFontMetrics>

namespace qdx {

int DrawReferencedText(QPainter& canvas, int x, int y, bool darkPalette, const QString& text,
                       double value, double reference)
{
    Bgr colour = bgr::white;
    // A NaN value or reference fails both tests and keeps white, the same as an equal one.
    if (value > reference)
        colour = darkPalette ? bgr::maroon : bgr::red;
    else if (value < reference)
        colour = darkPalette ? bgr::green : bgr::lime;

    const QFontMetrics metrics = canvas.fontMetrics();
    const PainterStateGuard guard(canvas);
    canvas.setPen(toQColor(colour));
    // drawText takes the baseline, so the ascent is added to turn the top of the line into it.
    canvas.drawText(x, y + metrics.ascent(), text);
    return metrics.horizontalAdvance(text);
}

} // namespace qdx
