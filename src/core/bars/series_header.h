#pragma once
// What a chart holds beside its bar array: the instrument's stock record,
// the price decimals and format, the visible window and the flags that the
// labels and tick rules derive from the code.
#include "core/config/app_config.h"
#include "core/market/stock_name.h"

#include <QByteArray>

namespace qdx {

class StockTable;

struct CodeFlags {
    bool warrant = false;        // code "0x..." with x != '0' (Taiwan only)
    bool belowLetters = false;   // first character sorts before 'A' (Taiwan only)
    bool futures = false;        // code begins with 'A' (Taiwan only)
    bool bondFutures = false;    // futures whose name contains the bond character
};

CodeFlags deriveCodeFlags(const STOCK_NAME& stock, Region region);

struct SeriesHeader {
    STOCK_NAME stock;
    int decimals = 0;            // always 0..8
    int firstVisible = 0;
    CodeFlags flags;

    void setDecimals(int value);   // clamps to 0..8
    double scale() const;          // 10 ^ decimals
    QByteArray priceFormat() const;   // "%.2f" for 2 decimals
};

// What a payload form needs to know besides its bytes.
struct SeriesContext {
    Region region = Region::China;
    // The instrument the workspace window shows; forms that name another
    // instrument are ignored. Null means no instrument is on show.
    const STOCK_NAME* shown = nullptr;
    // Lookups for the forms that name their instrument by code.
    const StockTable* table = nullptr;
    // The date separator of the separator-form labels. Fixed to '/' on this
    // platform so every form labels a day alike.
    char dateSeparator = '/';
};

} // namespace qdx
