/*
 * Shows one chart. The renderer's base picture is cached in base_ and is painted again only when
 * the widget size or the model's base revision changes; the model's overlay is drawn over it on
 * every paint event. Input events become model calls followed by update(), so the next paint shows
 * the model's new state. The pulse timer runs only between show and hide. Each tick flips
 * pulseOn_, which decides whether blinking marks are drawn.
 */
#include "gui/charts/chart_view.h"

#include "gui/charts/chart_renderer.h"
#include "gui/paint/bgr_qcolor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QWheelEvent>

namespace qdx {

ChartView::ChartView(ChartInteraction& model, ChartRenderer& renderer, QWidget* parent)
    : QWidget(parent), model_(model), renderer_(renderer)
{
    setObjectName(QStringLiteral("ChartView"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Every pixel is painted from the cached base; nothing shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Each timeout calls pulse, so with 500 ms a blinking mark is on for half a second and off for
    // half a second.
    pulse_.setInterval(kPulseMs);
    connect(&pulse_, &QTimer::timeout, this, &ChartView::pulse);
}

// Keys that are not mapped return nullopt, so keyPressEvent ignores the event and it reaches the
// parent window.
std::optional<ChartKey> ChartView::chartKeyFor(int qtKey, bool keypad)
{
    switch (qtKey) {
    case Qt::Key_Left: return ChartKey::Left;
    case Qt::Key_Right: return ChartKey::Right;
    case Qt::Key_Up: return ChartKey::Up;
    case Qt::Key_Down: return ChartKey::Down;
    case Qt::Key_Home: return ChartKey::Home;
    case Qt::Key_End: return ChartKey::End;
    case Qt::Key_Space: return ChartKey::Space;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return ChartKey::Plus;    // '=' is the unshifted '+' key
    case Qt::Key_Minus: return ChartKey::Minus;
    // The magnifier keys are those of the main keyboard; the keypad's
    // decimal point is not one of them.
    case Qt::Key_Comma: return keypad ? std::nullopt : std::optional(ChartKey::MagnifyUp);
    case Qt::Key_Period: return keypad ? std::nullopt : std::optional(ChartKey::MagnifyDown);
    default: return std::nullopt;
    }
}

void ChartView::pulse()
{
    pulseOn_ = !pulseOn_;
    model_.pulse();
    update();
}

void ChartView::refreshBase()
{
    // Covers a paint where the size last given to the model differs from the widget's, so the
    // model always lays out for the size being painted.
    if (size() != modelSize_) {
        modelSize_ = size();
        model_.resize(modelSize_);
    }
    // The render is skipped when the cache has this size and shows this revision. baseRevision_
    // starts empty, so the first paint always renders.
    const uint64_t revision = model_.baseRevision();
    if (base_.size() == size() && baseRevision_ == revision)
        return;
    // For a zero-sized widget the image is null and render is skipped. The revision is still
    // recorded, so later paints do not retry until the size or the revision changes.
    base_ = QImage(size(), QImage::Format_RGB32);
    base_.fill(Qt::black);
    if (!base_.isNull()) {
        renderer_.render(base_);
        ++baseRenders_;
    }
    baseRevision_ = revision;
}

void ChartView::paintEvent(QPaintEvent*)
{
    refreshBase();
    QPainter painter(this);
    painter.drawImage(0, 0, base_);
    paintOverlay(painter, model_.overlay());
}

void ChartView::paintOverlay(QPainter& painter, const ChartOverlay& overlay) const
{
    // An empty cursor area makes the cursor lines span the whole widget.
    const QRect area = overlay.cursorArea.isEmpty() ? rect() : overlay.cursorArea;
    painter.setPen(QPen(toQColor(overlay.cursorColour), 1));
    if (overlay.cursorX)
        painter.drawLine(*overlay.cursorX, area.top(), *overlay.cursorX, area.bottom());
    if (overlay.cursorY)
        painter.drawLine(area.left(), *overlay.cursorY, area.right(), *overlay.cursorY);

    if (overlay.panel)
        painter.fillRect(*overlay.panel, toQColor(overlay.panelBackground));
    // A point size of zero or less keeps the painter's current font.
    if (overlay.fontPointSize > 0) {
        QFont font = painter.font();
        font.setPointSize(overlay.fontPointSize);
        painter.setFont(font);
    }
    const QFontMetrics metrics = painter.fontMetrics();
    for (const OverlayText& text : overlay.texts) {
        // Each box is sized to its single line in the current font, so a background fills exactly
        // the area behind the text.
        const QRect box(text.at, metrics.size(Qt::TextSingleLine, text.text));
        if (text.background)
            painter.fillRect(box, toQColor(*text.background));
        painter.setPen(toQColor(text.colour));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text.text);
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PulseMark& mark : overlay.marks) {
        // Blinking marks show on every other pulse; steady ones always.
        if (!pulseOn_ && !mark.steady)
            continue;
        const QColor colour = toQColor(mark.colour);
        // The size is at least 1. h is half of it: the radius of discs and rings and the half-base
        // of triangles. For example, size 7 gives h = 3.
        const int s = std::max(mark.size, 1);
        const int h = s / 2;
        const QPoint at = mark.at;
        switch (mark.shape) {
        case MarkShape::TriangleUp:
        case MarkShape::TriangleDown: {
            const int height = mark.height > 0 ? mark.height : s;
            // Positive y runs down the screen. TriangleUp puts its base below the tip, so it
            // points up. A height of zero or less falls back to the mark size.
            const int dy = mark.shape == MarkShape::TriangleUp ? height : -height;
            const QPolygon triangle({at, QPoint(at.x() - h, at.y() + dy), QPoint(at.x() + h, at.y() + dy)});
            painter.setPen(colour);
            painter.setBrush(colour);
            painter.drawPolygon(triangle);
            break;
        }
        case MarkShape::Disc:
            painter.setPen(colour);
            painter.setBrush(colour);
            painter.drawEllipse(at, h, h);
            break;
        case MarkShape::Ring:
            painter.setPen(colour);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(at, h, h);
            break;
        }
    }
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeping modelSize_ in step here stops refreshBase from resizing the model again for the same
    // size.
    modelSize_ = size();
    model_.resize(modelSize_);
}

void ChartView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<ChartKey> key =
        chartKeyFor(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
    if (!key) {
        event->ignore();   // page keys and the stock picker belong to the window
        return;
    }
    model_.key(*key);
    update();
    // Emitted after the model has handled the key and a repaint is queued.
    Q_EMIT keyForwarded(*key);
}

void ChartView::wheelEvent(QWheelEvent* event)
{
    // Passes Qt's raw vertical angle delta, which is 120 for one notch of a standard wheel.
    model_.wheel(event->angleDelta().y());
    update();
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    model_.hoverAt(event->position().toPoint());
    update();
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();   // the right button opens the window's menus
        return;
    }
    // The click takes keyboard focus so that chart keys reach this view, then toggles the model's
    // follow state.
    setFocus(Qt::MouseFocusReason);
    model_.toggleFollow();
    update();
}

void ChartView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The pulse starts on show and stops on hide, so a hidden chart never advances its model's
    // animation.
    pulse_.start();
}

void ChartView::hideEvent(QHideEvent* event)
{
    pulse_.stop();
    QWidget::hideEvent(event);
}

} // namespace qdx
