#pragma once
// The minute series a minute chart holds: the header of the instrument, the
// bar array and the period in minutes the chart shows. The series always
// ends with the server's forecast bar once a full load has arrived.
#include "core/bars/bar_store.h"
#include "core/bars/k_min_bar.h"
#include "core/bars/series_header.h"

namespace qdx {

class StockTable;

struct MinuteSeries {
    // A new chart starts with this many zero bars, before any payload.
    static constexpr int kInitialBars = 40;
    // No payload or cache file may make a series longer (the u16 counts of
    // the forms cannot say more either).
    static constexpr int kMaxBars = 65535;

    explicit MinuteSeries(int periodMinutes = 0);

    // Back to the state of a new chart of the same period.
    void clear();

    int count() const { return bars.count(); }

    SeriesHeader header;
    BarStore<K_MIN_BAR> bars;
    int period = 0;   // minutes per bar; payloads of another period are ignored
};


} // namespace qdx
