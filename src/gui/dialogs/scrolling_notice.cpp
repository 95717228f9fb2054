/*
 * Read-only notice panel in which a plain-text memo is sized to its full wrapped text and moved
 * upward inside a fixed 90-pixel panel by a single-shot timer. Each tick asks the NoticeScroll
 * state for the memo's new top and the delay until the next tick. Moving the mouse over the memo
 * pauses the timer, and moving it away resumes it. A mouse press on the memo or its viewport stops
 * the scrolling for good: the memo then fills the panel and shows scroll bars.
 */
#include "gui/dialogs/scrolling_notice.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTimer>

namespace qdx {

ScrollingNotice::ScrollingNotice(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelMsg"));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("MemoMsg"));
    memo_->setReadOnly(true);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(233,225,206); color: gray; }"));
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Filters the viewport because mouse presses go to the viewport, and filters the memo itself
    // for its Enter and Leave events.
    memo_->viewport()->installEventFilter(this);
    memo_->installEventFilter(this);
    setStyleSheet(QStringLiteral("#PanelMsg { background: rgb(233,225,206); }"));
    setAttribute(Qt::WA_StyledBackground);
    // The fixed height is what the memo's taller geometry slides through.
    setFixedHeight(90);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("TimerMoveMsg"));
    timer_->setSingleShot(true);
    timer_->setInterval(NoticeScroll::kPauseMs);
    connect(timer_, &QTimer::timeout, this, &ScrollingNotice::tick);
}

void ScrollingNotice::setText(const QString& text)
{
    memo_->setPlainText(text);
    // New text starts scrolling again from the top.
    scroll_.reset();
    fitMemo();
}

QString ScrollingNotice::text() const
{
    return memo_->toPlainText();
}

void ScrollingNotice::start()
{
    // After a stop for good, nothing restarts the movement.
    if (!stoppedForGood_)
        timer_->start(NoticeScroll::kPauseMs);
}

void ScrollingNotice::stop()
{
    timer_->stop();
}

void ScrollingNotice::tick()
{
    // step() gets the memo and panel heights and returns the next delay; a delay of zero or less
    // ends the run.
    const int next = scroll_.step(memo_->height(), height());
    memo_->move(0, scroll_.top());
    if (next > 0)
        timer_->start(next);
    else
        timer_->stop();
}

// The memo is as tall as its wrapped text, so moving it shows every line.
void ScrollingNotice::fitMemo()
{
    if (stoppedForGood_) {
        memo_->setGeometry(rect());
        return;
    }
    // The margins are the document margin on both sides plus 2 pixels. They are taken off the
    // width for wrapping and added back to the height.
    const int margins = 2 * int(memo_->document()->documentMargin()) + 2;
    const QFontMetrics metrics(memo_->font());
    // The very tall rectangle (2^20 pixels) lets word-wrapping measure the whole text without
    // being cut off.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, qMax(1, width() - margins), 1 << 20),
                                              Qt::TextWordWrap, memo_->toPlainText());
    // The memo is never shorter than the panel, so short text fills it.
    memo_->setGeometry(0, scroll_.top(), width(), qMax(height(), bounds.height() + margins));
}

void ScrollingNotice::stopForGood()
{
    stoppedForGood_ = true;
    timer_->stop();
    scroll_.reset();
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fitMemo();
}

// A new width changes how the text wraps, so the memo's height is measured again.
void ScrollingNotice::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitMemo();
}

bool ScrollingNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (!stoppedForGood_) {
        switch (event->type()) {
        case QEvent::Enter:
            if (watched == memo_)
                timer_->stop();
            break;
        case QEvent::Leave:
            // After a pause, movement resumes at the moving-tick rate rather than after the
            // initial pause.
            if (watched == memo_)
                timer_->start(NoticeScroll::kMovingTickMs);
            break;
        case QEvent::MouseButtonPress:
            stopForGood();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qdx
