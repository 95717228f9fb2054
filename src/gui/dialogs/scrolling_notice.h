#pragma once
// The login notice: a read-only memo inside a fixed panel that scrolls up
// and back when the text is taller than the panel. The mouse over it pauses
// the movement; a click stops it for good and turns it into an ordinary
// scrollable memo.
#include "core/shell/notice_scroll.h"

#include <QWidget>

class QPlainTextEdit;
class QTimer;

namespace qdx {

class ScrollingNotice : public QWidget {
    Q_OBJECT
public:
    explicit ScrollingNotice(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    QPlainTextEdit* memo() const { return memo_; }
    QTimer* timer() const { return timer_; }

    void start();
    void stop();
    bool stoppedForGood() const { return stoppedForGood_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tick();
    void fitMemo();
    void stopForGood();

    QPlainTextEdit* memo_;
    QTimer* timer_;
    NoticeScroll scroll_;
    bool stoppedForGood_ = false;
};

} // namespace qdx
