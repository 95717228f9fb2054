/*
 * Holds the ten page rows in one constant table, ordered like the FunctionPage enum, and answers
 * every lookup from it. A lookup by page indexes the table directly. Lookups by page code,
 * function key or component scan the rows in tab order and return the first match. A compile-time
 * check ties the table's order to the enum, so a new page's row must sit at its enum position.
 */
#include "core/workspace/function_page.h"

#include <array>

namespace qdx {

namespace {

using C = PageComponent;
constexpr C kQuote[] = {C::QuoteBoard};
constexpr C kFirstMinute[] = {C::FirstMinuteChart};
constexpr C kSecondMinute[] = {C::SecondMinuteChart};
constexpr C kDay[] = {C::DayChart};
constexpr C kMessages[] = {C::StockMessages};
constexpr C kTick[] = {C::LargeTickChart, C::FlashChart};
constexpr C kTrading[] = {C::TradingPerformance, C::MinuteProfit};
constexpr C kAnnouncement[] = {C::AnnouncementWeb};
constexpr C kBasic[] = {C::BasicDataWeb};
constexpr C kVirtual[] = {C::VirtualMarketWeb};

using P = FunctionPage;
// Columns are: page, sheet name, page code, function key, the two captions and components. Codes
// run 5, 1, 2, 0, 3, 4 for F2 to F7, so code 0 names the day page, not the first tab. Only the
// tick and performance pages list two components.
constexpr std::array<FunctionPageRow, kFunctionPageCount> kPages = {{
    {P::Quote, "TabSheetQuote", 5, 2, "報價-F2", "报价-F2", kQuote},
    {P::FirstMinute, "TabSheet1MinK", 1, 3, "決策10分-F3", "决策10分-F3", kFirstMinute},
    {P::SecondMinute, "TabSheet2MinK", 2, 4, "決策20分-F4", "决策20分-F4", kSecondMinute},
    {P::Day, "TabSheetDayK", 0, 5, "決策日-F5", "决策日-F5", kDay},
    {P::Messages, "TabSheetMsg", 3, 6, "信息-F6", "信息-F6", kMessages},
    {P::Tick, "TabSheetTick", 4, 7, "走勢-F7", "走势-F7", kTick},
    {P::Trading, "TabSheetTrading", std::nullopt, 8, "績效-F8", "绩效-F8", kTrading},
    // The simplified caption of the announcement tab is a different word, not a twin.
    {P::Announcement, "TabSheetAnnouncement", std::nullopt, 9, "通告-F9", "说明-F9", kAnnouncement},
    {P::Basic, "TabSheetBasic", std::nullopt, 10, "基本面-F10", "基本面-F10", kBasic},
    {P::Virtual, "TabSheetVirtual", std::nullopt, 11, "虛擬股城-F11", "虚拟股城-F11", kVirtual},
}};

// functionPageRow() indexes the table by the enum.
constexpr bool rowsInEnumOrder()
{
    // Row i must hold enum value i. A row put out of place makes the static_assert below fail at
    // compile time, instead of letting functionPageRow hand back another page's row.
    for (std::size_t i = 0; i < kPages.size(); ++i)
        if (static_cast<std::size_t>(kPages[i].page) != i)
            return false;
    return true;
}
static_assert(rowsInEnumOrder());

} // namespace

std::span<const FunctionPageRow> functionPageTable()
{
    return kPages;
}

const FunctionPageRow& functionPageRow(FunctionPage page)
{
    // A plain index, which the order check makes agree with the enum.
    return kPages[static_cast<std::size_t>(page)];
}

std::optional<FunctionPage> pageForCode(int code)
{
    // Rows without a code never match, because an empty optional compares unequal to any int. For
    // example, code 0 gives Day and code 6 gives none.
    for (const FunctionPageRow& row : kPages)
        if (row.code == code)
            return row.page;
    return std::nullopt;
}

std::optional<FunctionPage> pageForFunctionKey(int functionKey)
{
    // Keys run 2 to 11 down the table, so 2 gives Quote and 12 gives none.
    for (const FunctionPageRow& row : kPages)
        if (row.functionKey == functionKey)
            return row.page;
    return std::nullopt;
}

std::optional<FunctionPage> homePage(PageComponent component)
{
    // SmallTickChart and StockNameList appear in no row and give none. FlashChart is listed only
    // by the tick row, so its home is Tick.
    for (const FunctionPageRow& row : kPages)
        for (PageComponent shown : row.components)
            if (shown == component)
                return row.page;
    return std::nullopt;
}

} // namespace qdx
