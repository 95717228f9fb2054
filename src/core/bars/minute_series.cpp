#include "core/bars/minute_series.h"

#include "core/market/stock_table.h"

namespace qdx {

MinuteSeries::MinuteSeries(int periodMinutes) : period(periodMinutes)
{
    bars.ResetBars(kInitialBars);
}

void MinuteSeries::clear()
{
    header = SeriesHeader{};
    bars.ResetBars(kInitialBars);
}

} // namespace qdx
