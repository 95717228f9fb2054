/*
 * Slides the side column's small tick chart sideways out of view and back on a timer, toggled by
 * its button. setChartShown records the new state, fixes the chart's home x and takes its offsets
 * from slideSteps; step then moves the chart one offset per tick, and finish puts it back at home,
 * sets its visibility and emits slid.
 */
#include "gui/workspace/small_tick_slider.h"

#include "core/text/text_mode.h"
#include "core/workspace/panel_slide.h"
#include "core/workspace/workspace_layout.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/tick_chart_page.h"

#include <QToolButton>

namespace qdx {

// The chart may be null; setChartShown then does nothing.
SmallTickSlider::SmallTickSlider(TFormClient& client, bool towardsRight)
    : QObject(&client), client_(client), chart_(client.smallTickChart()), towardsRight_(towardsRight)
{
    setObjectName(QStringLiteral("SmallTickSlider"));
    button_ = new QToolButton;
    button_->setObjectName(QStringLiteral("SpeedButtonSmallTickStop"));
    button_->setAutoRaise(true);
    client_.addToSideColumn(button_);
    timer_.setInterval(kSlideStepMs);
    connect(&timer_, &QTimer::timeout, this, &SmallTickSlider::step);
    connect(button_, &QToolButton::clicked, this, [this] { setChartShown(!shown_); });
    syncButton();
}

void SmallTickSlider::setChartShown(bool shown, bool animate)
{
    if (!chart_ || (shown == shown_ && !timer_.isActive()))
        return;
    timer_.stop();
    shown_ = shown;
    syncButton();
    if (shown) {
        // The height is never below the chart's minimum size hint.
        chart_->setFixedHeight(std::max(smallTickPanelHeight(client_.height()), chart_->minimumSizeHint().height()));
        chart_->show();
    }
    homeX_ = chart_->x();
    steps_ = slideSteps(chart_->width());
    next_ = 0;
    // Without animation, while the window is hidden or when slideSteps gives nothing, the slide
    // ends at once.
    if (!animate || !client_.isVisible() || steps_.empty()) {
        finish();
        return;
    }
    timer_.start();
    // The first offset is applied now rather than one interval later.
    step();
}

void SmallTickSlider::step()
{
    if (next_ >= steps_.size()) {
        finish();
        return;
    }
    const int covered = steps_[next_++];
    const int width = chart_->width();
    // Out: from the column towards the edge; in: from beyond the edge back.
    const int offset = shown_ ? width - covered : covered;
    chart_->move(homeX_ + (towardsRight_ ? offset : -offset), chart_->y());
    chart_->repaint();
}

void SmallTickSlider::finish()
{
    timer_.stop();
    // The chart always ends at its home x; hiding is done by visibility, not position.
    chart_->move(homeX_, chart_->y());
    chart_->setVisible(shown_);
    Q_EMIT slid(shown_);
}

void SmallTickSlider::syncButton()
{
    // The arrow and tooltip follow the state the slide is heading to, set before the slide starts.
    button_->setText(shown_ ? QStringLiteral("▼") : QStringLiteral("▲"));
    button_->setToolTip(shown_ ? textFor("關閉-小型走勢圖", "关闭-小型走势图") : textFor("開啟-小型走勢圖", "开启-小型走势图"));
}

} // namespace qdx
