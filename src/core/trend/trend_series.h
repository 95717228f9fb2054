#pragma once
// The market trend strip's samples (reply 13): a rolling buffer of intraday
// samples, each a time and three values the server computes (the long/short
// trend, the dragon line and the phoenix line). The first reply of a day
// sizes the buffer; later one-sample replies append and, once the buffer is
// full, push the oldest samples out.
#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace qdx {

struct TrendSample {
    int32_t time = 0;      // seconds; the time of day is time mod 86400
    int32_t trend = 0;     // left chart
    int32_t dragon = 0;    // right chart, red
    int32_t phoenix = 0;   // right chart, blue

    friend bool operator==(const TrendSample&, const TrendSample&) = default;
};

enum class TrendApply {
    Appended,   // the samples were added after the held ones
    Replaced,   // the reply started the series again (a day sent anew)
    Dropped,    // unknown form, no samples, or fewer bytes than its count needs
};

class TrendSeries {
public:
    // The up-down control moves the window by this many samples.
    static constexpr int kWindowStep = 30;
    // The count is a signed 16-bit field, so no reply sizes the buffer beyond this.
    static constexpr int kMaxCapacity = 32767;

    // Grows the buffer to n empty slots; a smaller or equal n changes
    // nothing. Growing empties the buffer; the first growth also sets the
    // window to n.
    void reserve(int n);
    // Stores a sample after the last one. A full buffer first drops its
    // oldest samples: half of them up to a capacity of 40, 20 beyond.
    void add(const TrendSample& sample);
    // Forgets the samples, the capacity and the window.
    void clear();

    // Reply 13: byte 0 the form, a signed 16-bit count n, then n samples;
    // form 0 is (i32 time, i16 trend), form 1 adds i16 dragon and i16
    // phoenix. A reply of several samples whose first one is not later than
    // the last held sample is the day sent again: it replaces the held
    // samples instead of mixing two copies of the same minutes.
    TrendApply apply(QByteArrayView payload);

    int capacity() const { return capacity_; }
    int count() const { return int(samples_.size()); }
    const std::vector<TrendSample>& samples() const { return samples_; }

    // The number of samples a chart spans; the last `window` slots of the
    // buffer are drawn.
    int window() const { return window_; }
    // Sets the window, kept within the up-down range.
    void setWindow(int window);
    // One up-down click: +1 widens, -1 narrows by kWindowStep.
    void stepWindow(int direction) { setWindow(window_ + direction * kWindowStep); }
    // The up-down range: 30 to the capacity; a capacity below 30 leaves only
    // the capacity itself, so the range is never empty.
    int minimumWindow() const;
    int maximumWindow() const { return capacity_; }

private:
    std::vector<TrendSample> samples_;   // held samples in arrival order
    int capacity_ = 0;
    int window_ = 0;
};

} // namespace qdx
