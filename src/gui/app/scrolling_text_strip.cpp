/*
 * Scrolls a coloured rolling text through the strip, one pixel per step-timer tick, by moving over
 * a picture that is drawn in advance. rebuildPicture draws that picture for the current size,
 * font, text and background, using horizontalPicture or verticalPicture by mode, and resets the
 * offset; step moves offset_ and asks for a repaint, and paintEvent blits picture_ shifted by
 * offset_. In horizontal mode the offset wraps at the picture width and the picture is drawn twice
 * to close the seam. In back-and-forth mode the offset bounces between two lines, and each arrival
 * on a line starts the hold timer. updateTimer runs after every change of visibility, hover, hold
 * or picture, so the step timer runs only while there is something to move.
 */
#include "gui/app/scrolling_text_strip.h"

#include "gui/paint/bgr_qcolor.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace qdx {

namespace {

QColor runColour(const RollingRun& run)
{
    return toQColor(Bgr{run.bgr});
}

// The sum is taken in 64 bits and capped one above kMaxPictureWidth, so a very long text cannot
// overflow int; a text wider than the limit reports kMaxPictureWidth + 1.
int runsWidth(const QList<RollingRun>& runs, const QFontMetrics& metrics)
{
    qint64 width = 0;
    for (const RollingRun& run : runs)
        width += metrics.horizontalAdvance(run.text);
    return int(qMin<qint64>(width, ScrollingTextStrip::kMaxPictureWidth + 1));
}

// Draws runs side by side from x, centred in the band [top, top + height),
// until the right edge; returns where the next run would start.
int drawRuns(QPainter& painter, const QList<RollingRun>& runs, int x, int top, int height,
             int right)
{
    const QFontMetrics metrics = painter.fontMetrics();
    // Example: a band 20 high, a font 14 high and an ascent of 11 give a baseline of top + 3 + 11
    // = top + 14.
    const int baseline = top + (height - metrics.height()) / 2 + metrics.ascent();
    for (const RollingRun& run : runs) {
        // A run starting at or past the right edge is not drawn; a run that straddles the edge is
        // drawn and clipped by the picture's bounds.
        if (x >= right)
            break;
        painter.setPen(runColour(run));
        painter.drawText(QPoint(x, baseline), run.text);
        x += metrics.horizontalAdvance(run.text);
    }
    return x;
}

} // namespace

// The step timer repeats every kStepMs, and the hold timer fires once, kHoldMs after a hold
// starts. Neither timer is started here: updateTimer starts the step timer once the strip is shown
// with a picture.
ScrollingTextStrip::ScrollingTextStrip(Mode mode, QWidget* parent) : QWidget(parent), mode_(mode)
{
    // Every pixel comes from the picture or the background fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    stepTimer_.setInterval(kStepMs);
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(kHoldMs);
    connect(&stepTimer_, &QTimer::timeout, this, &ScrollingTextStrip::step);
    connect(&holdTimer_, &QTimer::timeout, this, &ScrollingTextStrip::endHold);
}

void ScrollingTextStrip::setText(const QString& text)
{
    // An unchanged text returns before rebuildPicture(true), which would otherwise reset offset_
    // to 0.
    if (text == source_)
        return;
    source_ = text;
    text_ = RollingText(text);
    rebuildPicture(true);
    update();
}

void ScrollingTextStrip::setStepInterval(int ms)
{
    // A zero interval would make the QTimer fire whenever the event loop is idle, so at least 1 ms
    // is kept.
    stepTimer_.setInterval(qMax(1, ms));
}

void ScrollingTextStrip::setBackground(const QColor& colour)
{
    if (colour == background_)
        return;
    background_ = colour;
    // The fill colour is baked into the picture by blankPicture, so the picture is redrawn; in
    // horizontal mode the position is kept.
    rebuildPicture(false);
    update();
}

void ScrollingTextStrip::setHovered(bool hovered)
{
    // Hover only stops or starts the step timer and leaves offset_ alone, so scrolling resumes
    // where it paused.
    hovered_ = hovered;
    updateTimer();
}

QSize ScrollingTextStrip::pictureSize() const
{
    // deviceIndependentSize divides by the device pixel ratio: a 200×40 pixmap at ratio 2 is
    // 100×20 logical pixels.
    return picture_.isNull() ? QSize() : picture_.deviceIndependentSize().toSize();
}

QSize ScrollingTextStrip::sizeHint() const
{
    // Four pixels over the font height leave a margin round the text; the width of 100 is only a
    // hint for layouts.
    return QSize(100, fontMetrics().height() + 4);
}

void ScrollingTextStrip::ensurePicture()
{
    // A hidden widget gets its resize event only when shown.
    if (pictureArea_ != size())
        rebuildPicture(false);
}

void ScrollingTextStrip::rebuildPicture(bool restart)
{
    // The size is recorded even when the result is a null picture, so ensurePicture does not
    // rebuild again on every tick for a zero-sized strip.
    pictureArea_ = size();
    picture_ = mode_ == Mode::Horizontal ? horizontalPicture() : verticalPicture();

    if (mode_ == Mode::Horizontal) {
        // Keep the place in a running text; a new text starts at its head.
        const int width = picture_.isNull() ? 0 : pictureSize().width();
        // Example: offset 250 in a new picture 200 wide becomes 50. A width of 0 takes the first
        // branch, which avoids a modulo by zero.
        offset_ = (restart || width == 0) ? 0 : offset_ % width;
    } else {
        // Lines move when the size changes, so start again on the first one.
        offset_ = 0;
        direction_ = 1;
    }

    // Any running hold is cancelled. In back-and-forth mode a fresh hold starts, so the first line
    // rests kHoldMs before it moves.
    holding_ = false;
    holdTimer_.stop();
    if (mode_ == Mode::BackAndForth && !picture_.isNull())
        startHold();
    updateTimer();
}

QPixmap ScrollingTextStrip::blankPicture(QSize size) const
{
    // The pixmap is allocated in device pixels and tagged with the ratio, so it paints at logical
    // size: 300×20 at ratio 1.5 allocates 450×30.
    const qreal ratio = devicePixelRatioF();
    QPixmap picture((QSizeF(size) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(background_);
    return picture;
}

QPixmap ScrollingTextStrip::horizontalPicture() const
{
    const int areaWidth = width();
    const int areaHeight = height();
    const QList<RollingRun>& runs = text_.runs();
    const int textWidth = runsWidth(runs, fontMetrics());
    // A zero copy count, like a zero-sized strip, gives a null picture; that stops the timer, and
    // paintEvent then only fills the background.
    const int copies = rollingRepeatCount(textWidth, areaWidth);
    if (copies == 0 || areaWidth <= 0 || areaHeight <= 0)
        return QPixmap();

    // The product is taken in 64 bits and capped: 5 copies of 10000 pixels would be 50000 and are
    // cut to 32767.
    const int pictureWidth =
        int(qMin<qint64>(qint64(copies) * textWidth, kMaxPictureWidth));
    QPixmap picture = blankPicture(QSize(pictureWidth, areaHeight));
    QPainter painter(&picture);
    painter.setFont(font());
    int x = 0;
    for (int i = 0; i < copies && x < pictureWidth; ++i)
        x = drawRuns(painter, runs, x, 0, areaHeight, pictureWidth);
    return picture;
}

QPixmap ScrollingTextStrip::verticalPicture() const
{
    const int areaWidth = width();
    const int areaHeight = height();
    // An empty text, with width 0, gives no picture.
    if (areaWidth <= 0 || areaHeight <= 0 || runsWidth(text_.runs(), fontMetrics()) == 0)
        return QPixmap();

    // Two lines fit: the strip rests on each and scrolls between them.
    QPixmap picture = blankPicture(QSize(areaWidth, 2 * areaHeight));
    QPainter painter(&picture);
    painter.setFont(font());
    // Only the first two lines are drawn, each in a band one strip high; with a single line the
    // lower band stays background.
    const QList<QList<RollingRun>> lines = text_.lines();
    for (int i = 0; i < 2 && i < lines.size(); ++i)
        drawRuns(painter, lines[i], 0, i * areaHeight, areaHeight, areaWidth);
    return picture;
}

void ScrollingTextStrip::step()
{
    // The picture is checked first because a resize while hidden may have left it stale.
    ensurePicture();
    if (picture_.isNull() || hovered_ || holding_)
        return;
    const QSize size = pictureSize();
    if (mode_ == Mode::Horizontal) {
        // Example: in a picture 300 wide, offset 299 wraps to 0.
        offset_ = (offset_ + 1) % size.width();
    } else {
        const int areaHeight = height();
        // last is the offset that shows the second line: a strip 20 high over a picture 40 high
        // gives 20.
        const int last = size.height() - areaHeight;
        if (areaHeight <= 0 || last <= 0)
            return;
        // The offset moves one pixel and turns at either end; landing on a multiple of the height
        // (0 or 20 in the example) starts a hold, so each line rests.
        offset_ = qBound(0, offset_ + direction_, last);
        if (offset_ == last)
            direction_ = -1;
        else if (offset_ == 0)
            direction_ = 1;
        if (offset_ % areaHeight == 0)
            startHold();
    }
    update();
}

void ScrollingTextStrip::startHold()
{
    // holding_ is set before updateTimer, so the step timer stops for the length of the hold.
    holding_ = true;
    holdTimer_.start();
    updateTimer();
}

void ScrollingTextStrip::endHold()
{
    holdTimer_.stop();
    holding_ = false;
    updateTimer();
}

void ScrollingTextStrip::updateTimer()
{
    // A stopped timer costs nothing while hidden, paused, resting or empty.
    const bool run = isVisible() && !picture_.isNull() && !hovered_ && !holding_;
    // start is called only on an inactive timer, since restarting a running QTimer would push back
    // its next tick.
    if (run && !stepTimer_.isActive())
        stepTimer_.start();
    else if (!run)
        stepTimer_.stop();
}

void ScrollingTextStrip::paintEvent(QPaintEvent*)
{
    ensurePicture();
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.fillRect(rect(), background_);
        return;
    }
    const QSize size = pictureSize();
    if (mode_ == Mode::Horizontal) {
        // The picture is drawn at -offset_ and again right after its end, so the text wraps: a
        // picture 300 wide at offset 250 shows its last 50 pixels, then a second copy from x 50.
        painter.drawPixmap(-offset_, 0, picture_);
        const int next = size.width() - offset_;
        if (next < width())
            painter.drawPixmap(next, 0, picture_);
        // Only a picture cut at the width limit can leave a gap.
        const int end = next + size.width();
        if (end < width())
            painter.fillRect(QRect(end, 0, width() - end, height()), background_);
    } else {
        // Back-and-forth mode draws the two-line picture shifted up by offset_, so offset 0 shows
        // the first line and an offset equal to the height shows the second.
        painter.drawPixmap(0, -offset_, picture_);
    }
}

void ScrollingTextStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first; the picture is then redrawn for the new size, which in
    // back-and-forth mode starts again on the first line.
    ensurePicture();
}

void ScrollingTextStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font changes text widths and heights, so the picture is redrawn; in horizontal mode
    // the position is kept, reduced modulo the new width.
    if (event->type() == QEvent::FontChange) {
        rebuildPicture(false);
        update();
    }
}

void ScrollingTextStrip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Visibility is one of the conditions updateTimer checks, so showing the strip can start the
    // scrolling and hiding it stops it.
    updateTimer();
}

void ScrollingTextStrip::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void ScrollingTextStrip::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void ScrollingTextStrip::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void ScrollingTextStrip::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A release counts as a click only for the left button and inside the strip, so pressing,
    // dragging out and releasing emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace qdx
