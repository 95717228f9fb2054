/*
 * Repaints the whole image on each call: white ground, the panel colour on the right half, and on
 * the left half a yellow column for the share (clamped to 0–100), a scale of ticks and a frame.
 */
#include "gui/paint/share_gauge.h"

#include <QPainter>
#include <algorithm>

namespace qdx {

void drawShareGauge(QImage& image, int sharePercent, QColor panel)
{
    if (image.isNull())
        return;
    const int width = image.width();
    const int height = image.height();
    const int half = width / 2;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(half, 0, width - half, height, panel);
    const int share = std::clamp(sharePercent, 0, 100);
    // Integer division rounds down: a height of 50 at 33 % fills 16 pixels.
    const int filled = height * share / 100;
    painter.fillRect(0, height - filled, half, filled, Qt::yellow);
    painter.setPen(Qt::gray);
    QFont font = painter.font();
    font.setPointSize(7);
    painter.setFont(font);
    for (int percent = 0; percent <= 100; percent += 5) {
        // Tick rows run from height-1 at 0 % up to row 0 at 100 %; a height of 101 puts 40 % on
        // row 60.
        const int y = std::min(height - 1, height - 1 - (height - 1) * percent / 100);
        const bool labelled = percent == 0 || percent == 40 || percent == 70;
        const int length = labelled ? half / 2 : (percent % 10 == 0 ? half / 3 : half / 5);
        painter.drawLine(0, y, length, y);
        if (labelled)
            painter.drawText(QRect(length + 1, y - 8, half - length, 10), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::number(percent));
    }
    painter.drawRect(0, 0, half - 1, height - 1);
}

} // namespace qdx
