#pragma once
// Filled rectangles collected by colour and painted with one call per
// colour. A chart draws thousands of one-pixel bars; a QPainter::fillRect
// call each costs more than the pixels it fills. Only for rectangles of one
// layer: a batch paints in colour order, so rectangles that overlap must
// have the same colour or go into batches painted one after the other.
#include <QColor>
#include <QPainter>
#include <QRect>
#include <vector>

namespace qdx {

class RectBatch {
public:
    void add(const QRect& rect, const QColor& colour)
    {
        if (rect.isEmpty())
            return;
        const QRgb rgb = colour.rgba();
        for (Group& group : groups_) {
            if (group.rgb == rgb) {
                group.rects.push_back(rect);
                return;
            }
        }
        groups_.push_back({rgb, {rect}});
    }
    void add(int x, int y, int width, int height, const QColor& colour) { add(QRect(x, y, width, height), colour); }

    // Paints every rectangle as fillRect would (no pen, no antialiasing)
    // and empties the batch; the painter's pen, brush and hints come back
    // as they were.
    void paint(QPainter& painter)
    {
        if (groups_.empty())
            return;
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const Group& group : groups_) {
            painter.setBrush(QColor::fromRgba(group.rgb));
            painter.drawRects(group.rects.data(), int(group.rects.size()));
        }
        painter.restore();
        groups_.clear();
    }

private:
    struct Group {
        QRgb rgb;
        std::vector<QRect> rects;
    };
    std::vector<Group> groups_;
};

} // namespace qdx
