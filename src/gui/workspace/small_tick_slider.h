#pragma once
// SpeedButtonSmallTickStop: the button under the side column that slides
// the small tick chart out of the column sideways (towards the window's
// edge) and back in. The slide runs on a timer, one step every 5 ms, so the
// window keeps handling events while it moves.
#include <QObject>
#include <QTimer>

#include <vector>

class QToolButton;
class QWidget;

namespace qdx {

class TFormClient;

class SmallTickSlider : public QObject {
    Q_OBJECT
public:
    // towardsRight: the column stands at the window's right edge.
    SmallTickSlider(TFormClient& client, bool towardsRight);

    bool chartShown() const { return shown_; }
    // animate false: at once (restoring a setting).
    void setChartShown(bool shown, bool animate = true);
    bool sliding() const { return timer_.isActive(); }
    void setTowardsRight(bool right) { towardsRight_ = right; }
    QToolButton* button() const { return button_; }

Q_SIGNALS:
    // The chart finished sliding in or out; the window lays itself out again.
    void slid(bool shown);

private:
    void step();
    void finish();
    void syncButton();

    TFormClient& client_;
    QWidget* chart_;
    QToolButton* button_;
    QTimer timer_;
    std::vector<int> steps_;
    std::size_t next_ = 0;
    int homeX_ = 0;
    bool shown_ = true;
    bool towardsRight_ = false;
};

} // namespace qdx
