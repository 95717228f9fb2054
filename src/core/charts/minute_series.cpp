/*
 * Holds a minute bar series that starts and clears to kInitialBars bars, and finds a stock whose
 * code matches exactly: the table's own lookup first, then a scan of every record.
 */
#include "charts/minute_series.h"

#include "market/stock_table.h"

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

const STOCK_NAME* findStockByExactCode(const StockTable& table, QByteArrayView code)
{
    if (const STOCK_NAME* hit = table.FindStockByCode(code); hit && hit->codeBytes() == code)
        return hit;
    for (const STOCK_NAME& record : table.records())
        if (record.codeBytes() == code)
            return &record;
    return nullptr;
}

} // namespace qdx
