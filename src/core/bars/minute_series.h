#pragma once
// The minute series a minute chart holds: the header of the instrument, the
// minute bars and the period in minutes the chart shows. The series always
// ends with the server's forecast bar once a full load has arrived.
//
// Same shape as DaySeries: the header is open, the bar values may be changed
// in place, and the count changes only through the operations below, which
// keep it within 1..kMaxBars.
#include "core/bars/bar_store.h"
#include "core/bars/k_min_bar.h"
#include "core/bars/series_header.h"

#include <span>

namespace qdx {

class MinuteSeries {
public:
    // A new chart starts with this many zero bars, before any payload.
    static constexpr int kInitialBars = 40;
    // No payload or cache file may make a series longer (the u16 counts of
    // the forms cannot say more either).
    static constexpr int kMaxBars = 65'535;

    explicit MinuteSeries(int periodMinutes = 0);

    // Back to the state of a new chart of the same period: 40 zero bars,
    // empty header.
    void clear();

    SeriesHeader header;

    // Minutes per bar; payloads and cache files of another period are not used.
    int period() const { return period_; }

    int count() const { return store_.count(); }
    std::span<const K_MIN_BAR> bars() const { return store_.bars(); }
    std::span<K_MIN_BAR> bars() { return store_.bars(); }
    const K_MIN_BAR& operator[](int index) const { return store_[index]; }
    K_MIN_BAR& operator[](int index) { return store_[index]; }
    // Index of the current minute (the bar before the forecast bar).
    int currentMinute() const { return count() >= 2 ? count() - 2 : 0; }

    // max(n, 1) zero bars, n capped at kMaxBars.
    void ResetBars(int n);
    // A later minute in a series of fixed length: bar 0 is dropped, bars
    // 1..count-2 move down one index, the forecast bar stays last, and slot
    // count-2 becomes a zero bar, so nothing of the previous minute (its
    // notice flags above all) carries into the new one. Needs count > 2.
    bool shiftForNewMinute();

private:
    BarStore<K_MIN_BAR> store_;
    int period_ = 0;
};

} // namespace qdx
