#pragma once
// A status-bar area that scrolls a rolling message with colour markup, either
// sideways (wrapping round) or up and down between its lines, holding each
// line for five seconds. The picture is drawn once per text, size, font or
// colour change; a step only moves an offset by one pixel and blits.
#include "core/shell/rolling_text.h"

#include <QColor>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace qdx {

class ScrollingTextStrip : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Horizontal, BackAndForth };

    static constexpr int kStepMs = 33;
    static constexpr int kFastStepMs = 14; // the message bar's second panel
    static constexpr int kHoldMs = 5000;
    // Widest picture drawn, in pixels: a server text of any length cannot make
    // the strip allocate more than this many columns.
    static constexpr int kMaxPictureWidth = 32767;

    explicit ScrollingTextStrip(Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }

    // Markup as decoded from the server; the same text again keeps the
    // current position.
    void setText(const QString& text);
    QString text() const { return source_; }

    void setStepInterval(int ms);
    int stepInterval() const { return stepTimer_.interval(); }

    void setBackground(const QColor& colour);
    QColor background() const { return background_; }

    // Pauses the scrolling while the pointer is over the strip. The strip
    // follows its own enter and leave events; a bar made of several strips
    // can forward its own hover to each of them.
    void setHovered(bool hovered);
    bool isHovered() const { return hovered_; }

    int offset() const { return offset_; }
    // The pre-rendered picture's size in logical pixels; empty when nothing
    // is drawn.
    QSize pictureSize() const;
    // In back-and-forth mode: resting on a line before moving on.
    bool isHolding() const { return holding_; }
    // The step timer is running (shown, something to scroll, not paused).
    bool isRunning() const { return stepTimer_.isActive(); }

    // What the step timer does on each tick, run at once.
    void stepForTest() { step(); }
    // What the end of a hold does, without waiting five seconds.
    void releaseHoldForTest() { endHold(); }

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ensurePicture();
    void rebuildPicture(bool restart);
    QPixmap horizontalPicture() const;
    QPixmap verticalPicture() const;
    QPixmap blankPicture(QSize size) const;
    void step();
    void startHold();
    void endHold();
    void updateTimer();

    Mode mode_;
    QString source_;
    RollingText text_;
    QColor background_ = Qt::white;
    QPixmap picture_;
    QSize pictureArea_; // the strip size picture_ was drawn for
    QTimer stepTimer_;
    QTimer holdTimer_;
    int offset_ = 0;
    int direction_ = 1;
    bool hovered_ = false;
    bool holding_ = false;
};

} // namespace qdx
