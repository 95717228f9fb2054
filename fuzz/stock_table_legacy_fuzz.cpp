// Arbitrary legacy stock table texts (reply type 3, StockName.dat), followed
// by a stock-state list: the first byte chooses the region (bit 0); the rest
// is cut at the first "\xFF\xFE" into the table text and the state text.
#include "core/market/stock_code_index.h"
#include "core/market/legacy_stock_table.h"
#include "core/market/stock_kind.h"
#include "core/market/stock_record_fields.h"
#include "core/market/stock_states.h"
#include "core/market/stock_table.h"
#include "core/market/watch_lists.h"

#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    qdx::StockLoadOptions options;
    options.region = qdx::fuzz::regionOf(data);
    const QByteArrayView input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    // Only the first marker splits the input: "A.B\xFF\xFEC" gives table text "A.B" and state text
    // "C"; with no marker the state text is empty.
    qsizetype split = input.indexOf("\xFF\xFE");
    const QByteArrayView text = split < 0 ? input : input.first(split);
    // The offset `split + 2` skips both marker bytes.
    const QByteArrayView states = split < 0 ? QByteArrayView() : input.sliced(split + 2);

    qdx::StockTable table;
    qdx::WatchLists watch;
    const QList<QByteArray> codes = {"2330", "Q000001"};
    // A watch group is filled first so the loader meets existing watch entries while it loads.
    watch.setGroup(1, "G", codes);
    const auto result = qdx::LoadLegacyStockTable(table, &watch, text, options);
    // The loader may not account for more records than there are '.' bytes in the text.
    check(result.applied + result.skipped <= text.count('.'));
    // The table starts empty, so every applied record must be in it and nothing else.
    check(table.count() == result.applied);
    check(result.completed == (result.status == qdx::StockLoadStatus::Applied));
    // A legacy load fills neither the futures list nor the spot list.
    check(table.futuresList().isEmpty() && table.spotList().isEmpty());
    for (int i = 0; i < table.count(); ++i) {
        const qdx::STOCK_NAME& r = table.at(i);
        check(qdx::isAcceptableCode(r.codeBytes()) && r.name[31] == '\0');
        check(qdx::priceScaleFor(r.decimals) == r.priceScale);
    }

    const auto applied = qdx::LoadStockStates(table, states);
    // The states apply exactly when the table counts as loaded.
    check(applied.applied == table.isLoaded());
    for (const qdx::STOCK_NAME& r : table.records())
        check(r.signalState <= 13);
    return 0;
}
