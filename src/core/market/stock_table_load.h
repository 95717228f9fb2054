#pragma once
// What every way of filling the stock table shares: the options a load runs
// with, what it reports back, and the completion steps that finish it.
#include "core/config/app_config.h"

#include <QByteArray>
#include <QList>

namespace qdx {

class StockTable;
class WatchLists;

struct StockLoadOptions {
    Region region = Region::China;
    // Stocks-only build (BrandVariant::stocksOnly): the long reply form keeps
    // exchange stocks (kinds 1 and 2) only.
    bool stocksOnly = false;
    // Save-data mode: a completed reply load hands back the table file's bytes,
    // taken before the China run sort.
    bool keepFileImage = false;
    // From the login reply: industry class texts (classNo is 1-based into
    // them) and industry group texts.
    QList<QByteArray> classTexts;
    QList<QByteArray> groupTexts;

    static StockLoadOptions from(const AppConfig& config);
};

enum class StockLoadStatus {
    Applied,   // the payload was taken (records may still have been skipped)
    Ignored,   // header missing or refused: the table is unchanged
};

struct StockLoadResult {
    StockLoadStatus status = StockLoadStatus::Ignored;
    int applied = 0;          // records this payload added to the table
    int skipped = 0;          // records dropped: missing or bad field, filtered kind, table full
    bool completed = false;   // the last part arrived and the completion steps ran
    int watchSlotsLinked = 0; // watch-list slots refreshed by the completion
    QByteArray fileImage;     // stock table file bytes (completed reply load, keepFileImage)
};

// The completion steps, in order: (1) for a reply load, the futures-index,
// futures and spot lists; (2) for a reply load in save-data mode, the file
// image; (3) in China mode the run sort; (4) the table is marked loaded;
// (5) the watch lists are relinked. Telling the windows is the caller's.
void completeStockTableLoad(StockTable& table, WatchLists* watchLists,
                            const StockLoadOptions& options, bool fromReply,
                            StockLoadResult& result);

} // namespace qdx
