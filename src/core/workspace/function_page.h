#pragma once
// The function pages of a workspace window (F2 to F11), the components each
// page shows, and the numbers other parts use to name a page: the page code of
// the back history, of the saved active page and of the page-change message.
#include <cstdint>
#include <optional>
#include <span>

namespace qdx {

enum class FunctionPage : uint8_t {
    Quote,          // F2
    FirstMinute,    // F3
    SecondMinute,   // F4
    Day,            // F5
    Messages,       // F6
    Tick,           // F7
    Trading,        // F8
    Announcement,   // F9
    Basic,          // F10
    Virtual,        // F11
};
inline constexpr int kFunctionPageCount = 10;

// Everything in a workspace window that a data message or a page shows. The
// flash chart lives on the tick page and is moved onto the day and minute
// pages while they are active; the small tick chart and the stock name list
// belong to the window, not to a page.
enum class PageComponent : uint8_t {
    QuoteBoard,
    FirstMinuteChart,
    SecondMinuteChart,
    DayChart,
    StockMessages,
    LargeTickChart,
    FlashChart,
    TradingPerformance,
    MinuteProfit,
    AnnouncementWeb,
    BasicDataWeb,
    VirtualMarketWeb,
    SmallTickChart,
    StockNameList,
};
inline constexpr int kPageComponentCount = 14;

struct FunctionPageRow {
    FunctionPage page;
    const char* sheetName;            // object name of the page's sheet
    std::optional<int> code;          // page code; the web and performance pages have none
    int functionKey;                  // 2 for F2 ... 11 for F11
    const char* traditionalCaption;   // UTF-8
    const char* simplifiedCaption;
    std::span<const PageComponent> components;
};

// One row per page, in tab order (F2 first).
std::span<const FunctionPageRow> functionPageTable();
const FunctionPageRow& functionPageRow(FunctionPage page);

// Page code 0..5 to its page; any other code names none.
std::optional<FunctionPage> pageForCode(int code);
// 2..11 (F2..F11) to its page.
std::optional<FunctionPage> pageForFunctionKey(int functionKey);
// The page a component is shown on; none for the window's own components.
std::optional<FunctionPage> homePage(PageComponent component);

} // namespace qdx
