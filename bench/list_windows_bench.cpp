// The ranking and pick list windows refill whenever their list arrives: the
// content (records parsed and resolved against the stock table) and the
// widget fill must together stay below one 60 Hz frame (16.7 ms) with a
// 20,000-instrument table. The lists are the demo server's, built from a
// universe of that size.
#include "offscreen_app.h"

#include "instrument_universe.h"
#include "server_lists.h"
#include "stock_table_replies.h"

#include "core/lists/single_grid_list.h"
#include "core/lists/two_grid_list.h"
#include "core/market/stock_table.h"
#include "gui/lists/single_grid_list_window.h"
#include "gui/lists/two_grid_list_window.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

using namespace qdx;

// Table size the lists are resolved against; the instruments counter reports the loaded count.
constexpr int kUniverse = 20'000;

// Members are initialised in declaration order, so the universe must stay declared before the
// lists and the table that are both built from it.
struct ListFixture {
    InstrumentUniverse universe{false, 1, kUniverse};
    ServerLists lists{universe, false, "1", QDate(2026, 3, 18)};
    StockTable table;

    ListFixture()
    {
        // The table is sized from the universe first, and markLoaded runs only after every
        // instrument is appended. This way every list sees a complete table.
        table.startTable(static_cast<int>(universe.instruments().size()));
        for (const Instrument& instrument : universe.instruments())
            table.append(stockRecordOf(instrument));
        table.markLoaded();
    }
};

// A function-local static, built on the first call and shared by every benchmark. Each benchmark
// reaches it before its timed loop, so building the universe, lists and table is never timed.
const ListFixture& fixture()
{
    static const ListFixture f;
    return f;
}

// Maps a list to its demo payload. PickDecision, and any other value without its own case, falls
// to the default and gets pickLists().
QByteArray twoGridPayload(TwoGridList list)
{
    const ServerLists& lists = fixture().lists;
    switch (list) {
    case TwoGridList::EnergyDay: return lists.energyRanking(true);
    case TwoGridList::SelectReal: return lists.selectedStocks(true);
    case TwoGridList::UserPick: return lists.userPickList(0);
    default: return lists.pickLists();
    }
}

// Each iteration both builds the content and fills the window. The time reported is therefore the
// sum that must fit in one frame. The payload is made once, outside the loop.
void BM_TwoGridWindowFill(benchmark::State& state, TwoGridList list)
{
    bench::ensureGuiApplication();
    const QByteArray payload = twoGridPayload(list);
    TOKBottomDlgEnergy window(list, Region::China);
    int rows = 0;
    for (auto _ : state) {
        const TwoGridContent content = buildTwoGridList(list, payload, fixture().table, Region::China);
        window.showContent(content);
        // Overwritten on every pass, so the rows counter reports the upper plus lower row count of
        // the last pass.
        rows = static_cast<int>(content.upper.rows.size() + content.lower.rows.size());
    }
    state.counters["rows"] = rows;
    state.counters["instruments"] = fixture().table.count();
}
// Each capture registers one variant under its own name, passing the list as the extra argument.
BENCHMARK_CAPTURE(BM_TwoGridWindowFill, energy_day, TwoGridList::EnergyDay)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TwoGridWindowFill, selected, TwoGridList::SelectReal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TwoGridWindowFill, pick_decision, TwoGridList::PickDecision)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TwoGridWindowFill, user_pick, TwoGridList::UserPick)->Unit(benchmark::kMillisecond);

void BM_SingleGridWindowFill(benchmark::State& state, SingleGridList list)
{
    bench::ensureGuiApplication();
    const ServerLists& lists = fixture().lists;
    // GainMoney gets gainRanking(false) and ConditionSearch gets the search results. Every other
    // list, here only BuyList, gets buySellStates().
    const QByteArray payload = list == SingleGridList::GainMoney ? lists.gainRanking(false)
                               : list == SingleGridList::ConditionSearch ? lists.conditionSearchResults()
                                                                         : lists.buySellStates();
    TOKBottomDlgBSInfo window(list, Region::China);
    int rows = 0;
    for (auto _ : state) {
        const SingleGridContent content = buildSingleGridList(list, payload, fixture().table, Region::China);
        window.showContent(content);
        rows = static_cast<int>(content.grid.rows.size());
    }
    state.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(BM_SingleGridWindowFill, buy, SingleGridList::BuyList)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SingleGridWindowFill, gain_money, SingleGridList::GainMoney)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SingleGridWindowFill, search, SingleGridList::ConditionSearch)->Unit(benchmark::kMillisecond);

} // namespace
