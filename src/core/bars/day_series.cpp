/*
 * Implements DaySeries on top of BarStore and keeps codes_ the same length as the stored bars
 * after every change. A reset fills both with blanks, Prepend puts blank codes in front, PutBar
 * adds or blanks one code to match what the store did, and shiftForNewDay moves both arrays
 * together.
 */
#include "core/bars/day_series.h"

#include "core/market/stock_table.h"

#include <algorithm>

namespace qdx {

DaySeries::DaySeries()
{
    clear();
}

void DaySeries::clear()
{
    header = SeriesHeader{};
    profitAmount = 0;
    profitRate = 0;
    ResetBars(kInitialBars);
}

void DaySeries::ResetBars(int n)
{
    store_.ResetBars(std::min(n, kMaxBars));
    codes_.assign(static_cast<std::size_t>(store_.count()), DayBarCodes{});
}

int DaySeries::Prepend(std::span<const K_DAY_BAR> older)
{
    // Example: a count of 65,530 leaves room for 5; a span of 8 older bars keeps its last 5, the
    // newest, and the call returns 5.
    const std::size_t room = static_cast<std::size_t>(std::max(0, kMaxBars - count()));
    const std::span<const K_DAY_BAR> kept = older.size() > room ? older.last(room) : older;
    if (kept.empty())
        return 0;
    store_.Prepend(kept);
    codes_.insert(codes_.begin(), kept.size(), DayBarCodes{});
    return static_cast<int>(kept.size());
}

bool DaySeries::PutBar(int index, const K_DAY_BAR& bar, PutMode mode)
{
    if (index < 0 || index >= count())
        return false;
    // Only a non-overwrite put whose bar is later than the bar at index is treated as growing; at
    // kMaxBars it is refused before the store is touched.
    const bool grows = mode != PutMode::overwrite && store_[index].time < bar.time;
    if (grows && count() >= kMaxBars)
        return false;
    const int before = count();
    if (!store_.PutBar(index, bar, mode))
        return false;
    // An unchanged count means the bar at index was replaced, so its codes go blank. An append
    // grew at the end. Any other growth went in before the last bar.
    if (count() == before)
        codes_[static_cast<std::size_t>(index)] = DayBarCodes{};
    else if (mode == PutMode::append)
        codes_.push_back(DayBarCodes{});
    else
        codes_.insert(codes_.end() - 1, DayBarCodes{});
    return true;
}

bool DaySeries::shiftForNewDay()
{
    const int n = count();
    if (n <= 2)
        return false;
    auto& bars = store_.bars();
    std::copy(bars.begin() + 1, bars.begin() + (n - 1), bars.begin());
    std::copy(codes_.begin() + 1, codes_.begin() + (n - 1), codes_.begin());
    // The codes of slot n-2 are blanked while its bar values stay, as the caller rewrites that
    // bar.
    codes_[static_cast<std::size_t>(n - 2)] = DayBarCodes{};
    return true;
}

} // namespace qdx
