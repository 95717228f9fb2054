#pragma once
// When the notice pop-up comes up. The schedule starts a few seconds after a
// complete stock table has arrived online; from then on, every interval the
// key table names, the notice is due when the terminal is logged in, the
// connection is up, the stock table is complete and a notice page is known.
// A tick that finds one of these missing passes without a notice.
#include "core/link/server_config.h"

#include <QObject>
#include <QTimer>
#include <optional>

namespace qdx {

class NoticeSchedule : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 3'000;

    explicit NoticeSchedule(QObject* parent = nullptr);

    // Tests shorten the start delay.
    void setStartDelay(int ms) { startDelayMs_ = ms; }

    void setNotice(const std::optional<NoticeSetting>& notice);
    void setLoggedIn(bool loggedIn) { loggedIn_ = loggedIn; }
    void setConnected(bool connected) { connected_ = connected; }
    void setStockTableComplete(bool complete) { tableComplete_ = complete; }

    // Starts (or restarts) the schedule after the start delay.
    void start();
    void stop();
    bool isRunning() const { return timer_.isActive(); }
    // The wait until the next tick: the start delay first, then the interval.
    int currentWaitMs() const { return timer_.interval(); }

Q_SIGNALS:
    void noticeDue(const qdx::NoticeSetting& notice);

private:
    void onTick();

    QTimer timer_;
    int startDelayMs_ = kStartDelayMs;
    std::optional<NoticeSetting> notice_;
    bool loggedIn_ = false;
    bool connected_ = false;
    bool tableComplete_ = false;
};

} // namespace qdx
