#pragma once
// The share gauge of the strategy dialog: the image filled white, its right
// half in the panel colour, and on the left half a yellow column from the
// bottom up to the share (cut at 100 %) of the height, gray ticks every 5 %
// (longer every 10 %, longest at 0, 40 and 70 % with their numbers) and a
// gray frame around the left half.
#include <QColor>
#include <QImage>

namespace qdx {

void drawShareGauge(QImage& image, int sharePercent, QColor panel);

} // namespace qdx
