#pragma once
// The day series a day chart holds: the instrument's header, the day bars
// ending with the server's placeholder bar ("today/tomorrow", carrying
// tomorrow's decision and navigation values), the client's codes of each
// bar, and the series' profit figures.
//
// The codes live beside the bars, one per bar; every operation that adds,
// drops or moves bars does the same to the codes, so an index always names
// the same day in both. Codes are transient: a bar that is stored anew gets
// blank codes until the derivations run again.
#include "core/bars/bar_store.h"
#include "core/bars/k_day_bar.h"
#include "core/bars/series_header.h"

#include <QByteArrayView>
#include <cstdint>
#include <span>
#include <vector>

namespace qdx {

class StockTable;

class DaySeries {
public:
    // A new chart starts with this many zero bars, before any payload.
    static constexpr int kInitialBars = 30;
    // No payload or cache file may make a series longer.
    static constexpr int kMaxBars = 65'535;

    DaySeries();

    // Back to the state of a new chart: 30 zero bars, empty header, no
    // profit figures.
    void clear();

    SeriesHeader header;
    int32_t profitAmount = 0;
    int32_t profitRate = 0;   // percent

    int count() const { return store_.count(); }
    // Values may be changed in place; the count only through the operations below.
    std::span<const K_DAY_BAR> bars() const { return store_.bars(); }
    std::span<K_DAY_BAR> bars() { return store_.bars(); }
    const K_DAY_BAR& operator[](int index) const { return store_[index]; }
    K_DAY_BAR& operator[](int index) { return store_[index]; }
    std::span<const DayBarCodes> codes() const { return codes_; }
    std::span<DayBarCodes> codes() { return codes_; }
    // Index of the latest trading day (the bar before the placeholder).
    int latestDay() const { return count() >= 2 ? count() - 2 : 0; }

    // max(n, 1) zero bars, n capped at kMaxBars.
    void ResetBars(int n);
    // Older bars in front of the series, in their order. Bars that would take
    // the series past kMaxBars are left out from the oldest end. Returns how
    // many went in.
    int Prepend(std::span<const K_DAY_BAR> older);
    // BarStore::PutBar, except that a series at kMaxBars does not grow (the
    // bar is not stored). Returns false when nothing was stored.
    bool PutBar(int index, const K_DAY_BAR& bar, PutMode mode);
    // A new trading day in a series of fixed length: bar 0 is dropped, bars
    // 1..count-2 move down one index, the placeholder stays last, and slot
    // count-2 keeps its old values until the caller rewrites it. Needs count > 2.
    bool shiftForNewDay();

private:
    BarStore<K_DAY_BAR> store_;
    std::vector<DayBarCodes> codes_;
};

} // namespace qdx
