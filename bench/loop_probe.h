#pragma once
// What a stream costs the user-interface thread, for the stream drivers: a
// 10 ms precise timer whose lateness is the event loop's latency, and the
// process's CPU time.
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace qdx::bench {

inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The value at a percentile of values (100: the largest); 0 when empty.
inline qint64 percentileOf(std::vector<qint64> values, int percent)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * std::size_t(percent) / 100)];
}

class LatencyProbe {
public:
    static constexpr int kIntervalMs = 10;

    LatencyProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kIntervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            lateness_.push_back(std::max<qint64>(0, now - expected_));
            expected_ = now + kIntervalMs;
        });
    }
    void start()
    {
        clock_.start();
        expected_ = kIntervalMs;
        timer_.start();
    }
    void stop() { timer_.stop(); }

    std::size_t probes() const { return lateness_.size(); }
    // The lateness at a percentile (100: the worst), in milliseconds.
    qint64 percentile(int percent) const { return percentileOf(lateness_, percent); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 expected_ = 0;
    std::vector<qint64> lateness_;
};

} // namespace qdx::bench
