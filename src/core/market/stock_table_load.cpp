/*
 * Holds the steps every stock table load shares: deriving the options from the app config, and
 * finishing a load once its last records are in.
 */
#include "core/market/stock_table_load.h"

#include "core/market/stock_table.h"
#include "core/market/stock_table_file.h"
#include "core/market/watch_lists.h"

namespace qdx {

StockLoadOptions StockLoadOptions::from(const AppConfig& config)
{
    StockLoadOptions options;
    options.region = config.region;
    options.stocksOnly = config.variant.stocksOnly();
    // Offline mode reads the file instead, so only an online session in save-data mode hands back
    // an image.
    options.keepFileImage = config.saveForOffline && !config.offline;
    return options;
}

void completeStockTableLoad(StockTable& table, WatchLists* watchLists,
                            const StockLoadOptions& options, bool fromReply,
                            StockLoadResult& result)
{
    if (fromReply) {
        table.buildKindLists();
        if (options.keepFileImage)
            result.fileImage = stockTableFileImage(table.records());
    }
    if (options.region == Region::China)
        table.sortRunsByCode();
    table.markLoaded();
    if (watchLists)
        result.watchSlotsLinked = watchLists->refresh(table);
    result.completed = true;
}

} // namespace qdx
