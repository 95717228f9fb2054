// What the futures windows make of arbitrary server text: the payload (after
// the region byte) is read as a synthesis table, a contract table and a
// history grid, each drawn through the chart geometry and the history alert;
// and as exchange and spot-market lists, from which the futures menu is
// built over a small table of index products, futures and spot contracts.
#include "core/charts/futures_history_alert.h"
#include "core/charts/futures_synthesis_chart.h"
#include "core/files/futures_history.h"
#include "core/files/futures_tables.h"
#include "core/market/exchange_info.h"
#include "core/market/spot_market_names.h"
#include "core/market/stock_table.h"
#include "core/market/stock_table_reply.h"
#include "core/namelist/futures_menu_model.h"

#include "fuzz_check.h"

using qdx::fuzz::check;

namespace {

const qdx::StockTable& stockTable()
{
    static const qdx::StockTable table = [] {
        qdx::StockTable t;
        qdx::StockLoadOptions options;
        qdx::LoadStockTableReply(t, nullptr,
                                 "5,1,0,3,1,0,1,IF2406,IF1.4,1,0,0,01cu2407,CU2.4,1,0,0,02m02407,M3."
                                 "5,1,0,2,NF001,N4.5,2,0,2,NF002,N5",
                                 false, options);
        return t;
    }();
    return table;
}

void drawTable(const std::optional<qdx::FuturesTable>& table)
{
    if (!table)
        return;
    const int rows = int(table->rows.size());
    const qdx::ValueScale scale = qdx::coefficientScale(table->rows, 200);
    check(scale.min <= 0 && scale.max >= 0);
    const int step = qdx::coefficientLabelStep(scale, 12);
    const std::vector<int> labels = qdx::coefficientLabels(scale, step);
    check(labels.size() <= 14);
    const qdx::ValueScale energy = qdx::energyScale(table->rows, 50);
    check(energy.min <= 0 && energy.max >= 0);
    for (const int width : {40, 56, 900}) {
        const qdx::RowAxis axis = qdx::rowAxis(qdx::futuresChartLayout(width, 600, 14, 14), rows);
        for (const int x : {-5, 0, 30, 500, 2000}) {
            const std::optional<int> row = axis.rowAt(x);
            check(!row || (*row >= 0 && *row < rows));
        }
    }
    qdx::FuturesCursor cursor;
    cursor.settle(rows);
    cursor.step(1, rows);
    check(rows == 0 || (cursor.index() >= 0 && cursor.index() < rows));
    std::optional<qint32> last;
    for (const qdx::FuturesRow& row : table->rows) {
        qdx::rowTimeLabel(row.time, last);
        qdx::rowTimeReadout(row.time);
        last = row.time;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const qdx::Region region = qdx::fuzz::regionOf(data);
    const QByteArrayView payload = qdx::fuzz::restOf(data, size);

    drawTable(qdx::parseFuturesSynthesis(payload));
    drawTable(qdx::parseFuturesContract(payload));
    if (const auto history = qdx::parseFuturesHistory(payload)) {
        for (const bool first : {true, false})
            qdx::historyRaisesAlert(*history, first, region);
    }

    const auto exchanges = qdx::parseExchangeList(payload);
    const QList<QByteArray> spot = qdx::parseSpotMarketNames(payload);
    const auto menu = qdx::buildFuturesMenu(
        {&stockTable(), exchanges.value_or(QList<qdx::EXCHANGE_INFO>{}), spot, region});
    check(menu.size() == 3);
    // Every contract is listed at most once.
    check(qdx::countFuturesMenu(menu).records <= stockTable().count());
    return 0;
}
