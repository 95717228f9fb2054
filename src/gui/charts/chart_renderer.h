#pragma once
// Paints a chart's base picture: everything that changes only with the data,
// the view size or a switch (bars, lines, panes, scales). The cursor, the
// hover panel and the blinking marks are drawn over it by the chart view, so
// moving the cursor never paints the series again. A renderer is made for
// one model and reads it when asked to paint.
class QImage;

namespace qdx {

class ChartRenderer {
public:
    virtual ~ChartRenderer() = default;
    // image has the view's size and is painted whole (background included).
    virtual void render(QImage& image) = 0;
};

} // namespace qdx
