#pragma once
// The requests a workspace page makes of the data server, before the window's
// tag is added. The kind numbers are those a component passes up through its
// window (a stock request names an instrument record, a text request a code or
// a list text); every kind is answered by replies echoing the window's tag.
#include "core/market/stock_name.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace qdx {

enum class PageRequestKind : int {
    DayBars = 0,          // command 26
    FirstMinuteBars = 1,  // command 30 with the first page's minute count
    SecondMinuteBars = 2, // command 30 with the second page's minute count
    StockMessages = 3,    // command 37
    Ticks = 4,            // command 38
    Quotes = 5,           // command 39, the visible codes as a list text
    SmallTicks = 9,       // command 40
    EarlierDayBars = 11,  // command 129, text "1"
    VisibleRows = 13,     // binary command 2, per-row quotes of the name list
    Transactions = 15,    // command 41, the flash chart's list text
    TradingPeriod = 16,   // command 42 with a minute count
};

// The frame of a stock request for the window with this tag: kinds 0, 3, 4,
// 9 and 16; any other kind sends nothing.
std::optional<QByteArray> stockRequestFrame(PageRequestKind kind, const STOCK_NAME& stock, int tag,
                                            int extra);

// The frame of a text request for the window with this tag: kinds 0 to 5, 9,
// 11, 13 and 15; any other kind, or a visible-row list too large for one
// binary frame, sends nothing.
std::optional<QByteArray> textRequestFrame(PageRequestKind kind, QByteArrayView text, int tag,
                                           int extra);

} // namespace qdx
