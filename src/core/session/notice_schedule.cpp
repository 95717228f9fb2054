/*
 * Drives the notice from one single-shot timer: start arms it with the start delay, and each tick
 * rearms it with the interval before checking the notice's conditions.
 */
#include "core/session/notice_schedule.h"

namespace qdx {

NoticeSchedule::NoticeSchedule(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &NoticeSchedule::onTick);
}

void NoticeSchedule::setNotice(const std::optional<NoticeSetting>& notice)
{
    notice_ = notice;
}

void NoticeSchedule::start()
{
    timer_.start(startDelayMs_);
}

void NoticeSchedule::stop()
{
    timer_.stop();
}

void NoticeSchedule::onTick()
{
    const int interval = notice_ ? notice_->intervalMs : kDefaultNoticeIntervalMs;
    // The timer is rearmed before the check, so a tick that shows nothing still keeps the schedule
    // running.
    timer_.start(interval);
    if (notice_ && !notice_->page.isEmpty() && loggedIn_ && connected_ && tableComplete_)
        Q_EMIT noticeDue(*notice_);
}

} // namespace qdx
