#include "gui/paint/font_fit.h"

#include <QFontMetrics>

namespace qdx {

namespace {

constexpr int kMinSize = 5;
// Growth stops here even if the text never reaches the rectangle (a text of
// blanks, a huge pane), so the loop always ends.
constexpr int kMaxSize = 1000;

} // namespace

int FitFontSize(QPainter* canvas, const QString& text, const QRect& rectangle)
{
    if (canvas == nullptr || text.isEmpty())
        return 0;

    QFont font = canvas->font();
    const bool inPoints = font.pointSize() > 0;
    int size = inPoints ? font.pointSize() : font.pixelSize();
    QSize extent;
    const auto measure = [&] {
        if (inPoints)
            font.setPointSize(size);
        else
            font.setPixelSize(size);
        const QFontMetrics metrics(font, canvas->device());
        extent = QSize(metrics.horizontalAdvance(text), metrics.height());
    };

    measure();
    while (extent.width() < rectangle.width() && extent.height() < rectangle.height()
           && size < kMaxSize) {
        ++size;
        measure();
    }
    while (extent.width() > rectangle.width() && size > kMinSize) {
        --size;
        measure();
    }
    while (extent.height() > rectangle.height() && size > kMinSize) {
        --size;
        measure();
    }
    canvas->setFont(font);
    return size;
}

} // namespace qdx
