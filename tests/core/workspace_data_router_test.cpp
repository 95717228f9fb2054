// Which component of a workspace window takes each data message: by message,
// routing tag, the payload's first byte or leading window tag, the window's
// tag, its active page and the edition.
#include "core/workspace/data_router.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace qdx;

namespace {

using C = PageComponent;
using P = FunctionPage;
using T = RoutingTag;
using W = WindowMessage;

struct RouteCase {
    const char* name;
    W message;
    int tag;                     // as the link gives it: -1 for none
    QByteArray payload;
    P activePage;
    std::optional<C> expected;
    int windowTag = 2;
    bool futuresSpot = false;
};

QByteArray form(uint8_t first)
{
    return QByteArray(1, char(first)) + "rest";
}

} // namespace

TEST(DataRouter, FollowsTheRoutingTable)
{
    const RouteCase cases[] = {
        // Full day bars and the live day tail: trading page first, else day page.
        {"day bars on day page", W::Data, 0, "bars", P::Day, C::DayChart},
        {"day bars on trading page", W::Data, 0, "bars", P::Trading, C::TradingPerformance},
        {"day bars on quote page", W::Data, 0, "bars", P::Quote, std::nullopt},
        {"day tail on day page", W::Data, 6, "bars", P::Day, C::DayChart},
        {"day tail on trading page", W::Data, 6, "bars", P::Trading, C::TradingPerformance},
        {"day tail on tick page", W::Data, 6, "bars", P::Tick, std::nullopt},
        // Day updates by form byte.
        {"history form on day page", W::Data, 10, form(1), P::Day, C::DayChart},
        {"comma form 10 on day page", W::Data, 10, form(10), P::Day, C::DayChart},
        {"comma form 12 on day page", W::Data, 10, form(12), P::Day, C::DayChart},
        {"profit form on day page", W::Data, 10, form(20), P::Day, C::DayChart},
        {"letter form 101 on day page", W::Data, 10, form(101), P::Day, C::DayChart},
        {"unknown form on day page", W::Data, 10, form(2), P::Day, std::nullopt},
        {"empty update on day page", W::Data, 10, "", P::Day, std::nullopt},
        {"comma form 10 on trading page", W::Data, 10, form(10), P::Trading, C::TradingPerformance},
        {"profit form on trading page", W::Data, 10, form(20), P::Trading, C::TradingPerformance},
        {"letter form on trading page", W::Data, 10, form(100), P::Trading, std::nullopt},
        {"history form on trading page", W::Data, 10, form(1), P::Trading, std::nullopt},
        {"day update on quote page", W::Data, 10, form(10), P::Quote, std::nullopt},
        // Minute profit study.
        {"minute profit on trading page", W::Data, 16, "x", P::Trading, C::MinuteProfit},
        {"minute profit on day page", W::Data, 16, "x", P::Day, std::nullopt},
        // Quote updates: sub-kind 1 to the board on the quote page, 2 to the name list anywhere.
        {"board update on quote page", W::Data, 12, form(1), P::Quote, C::QuoteBoard},
        {"board update on day page", W::Data, 12, form(1), P::Day, std::nullopt},
        {"row quotes on day page", W::Data, 12, form(2), P::Day, C::StockNameList},
        {"row quotes on quote page", W::Data, 12, form(2), P::Quote, C::StockNameList},
        {"unknown quote sub-kind", W::Data, 12, form(3), P::Quote, std::nullopt},
        // The flash chart takes its transactions on every page.
        {"flash on quote page", W::Data, 14, form(1), P::Quote, C::FlashChart},
        {"flash on virtual page", W::Data, 14, form(1), P::Virtual, C::FlashChart},
        // Minute charts and their tails.
        {"first minute bars", W::Data, 1, "bars", P::FirstMinute, C::FirstMinuteChart},
        {"first minute bars on second page", W::Data, 1, "bars", P::SecondMinute, std::nullopt},
        {"first minute tail", W::Data, 7, "bars", P::FirstMinute, C::FirstMinuteChart},
        {"second minute bars", W::Data, 2, "bars", P::SecondMinute, C::SecondMinuteChart},
        {"second minute tail", W::Data, 8, "bars", P::SecondMinute, C::SecondMinuteChart},
        {"second minute tail on first page", W::Data, 8, "bars", P::FirstMinute, std::nullopt},
        // Stock messages, except where the messages page is a web page.
        {"messages", W::Data, 3, "m", P::Messages, C::StockMessages},
        {"messages, futures-spot", W::Data, 3, "m", P::Messages, std::nullopt, 2, true},
        {"messages on day page", W::Data, 3, "m", P::Day, std::nullopt},
        // Tick chart and quote board.
        {"ticks on tick page", W::Data, 4, "t", P::Tick, C::LargeTickChart},
        {"ticks on day page", W::Data, 4, "t", P::Day, std::nullopt},
        {"quotes on quote page", W::Data, 5, "q", P::Quote, C::QuoteBoard},
        {"quotes on tick page", W::Data, 5, "q", P::Tick, std::nullopt},
        // Small tick chart: only the window whose tag leads the payload, on any page.
        {"small ticks for this window", W::Data, 9, "2;0;600000;", P::Basic, C::SmallTickChart},
        {"small ticks for another window", W::Data, 9, "3;0;600000;", P::Day, std::nullopt},
        {"small ticks, tag 12 is not 1", W::Data, 9, "12;0;x;", P::Day, std::nullopt, 1},
        {"small ticks for window 0", W::Data, 9, "0;1;x;", P::Day, C::SmallTickChart, 0},
        {"small ticks without a tag", W::Data, 9, ";0;x;", P::Day, std::nullopt, 0},
        {"small ticks, tag not a number", W::Data, 9, "x;0;", P::Day, std::nullopt, 0},
        // Tags the link never routes, and a data message without a tag.
        {"tag 11", W::Data, 11, "x", P::Day, std::nullopt},
        {"tag 13", W::Data, 13, "x", P::Quote, std::nullopt},
        {"tag 15", W::Data, 15, "x", P::Tick, std::nullopt},
        {"no tag", W::Data, -1, "x", P::Day, std::nullopt},
        // Messages without a tag: profit figures and day energies follow day bars.
        {"profit figures on trading page", W::DataProfit, -1, "p", P::Trading, C::TradingPerformance},
        {"profit figures on day page", W::DataProfit, -1, "p", P::Day, C::DayChart},
        {"profit figures on quote page", W::DataProfit, -1, "p", P::Quote, std::nullopt},
        {"day energies on trading page", W::DataDayEnergy, -1, "e", P::Trading, C::TradingPerformance},
        {"day energies on day page", W::DataDayEnergy, -1, "e", P::Day, C::DayChart},
        {"day energies on minute page", W::DataDayEnergy, -1, "e", P::FirstMinute, std::nullopt},
        // Minute signal lists go to their chart on any page.
        {"first signals", W::DataMinuteSignals, -1, "s", P::Quote, C::FirstMinuteChart},
        {"second signals", W::DataMinuteSignals2, -1, "s", P::Day, C::SecondMinuteChart},
        // Not a data message.
        {"other message", W::WatchListsChanged, -1, "", P::Day, std::nullopt},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RoutingWindow window{c.windowTag, c.activePage, c.futuresSpot};
        EXPECT_EQ(routeData(c.message, routingTagFromInt(c.tag), c.payload, window), c.expected);
    }
}

TEST(DataRouter, ReadsTheLeadingWindowTagStrictly)
{
    struct Case {
        QByteArray payload;
        std::optional<int> tag;
    };
    const Case cases[] = {
        {"4;0;600000;", 4},
        {"4", 4},                  // the field ends with the payload
        {"004;", 4},
        {"123456789;", 123456789},
        {"1234567890;", std::nullopt},   // too long for a tag
        {"", std::nullopt},
        {";", std::nullopt},
        {"-1;", std::nullopt},
        {" 4;", std::nullopt},
        {"4 ;", std::nullopt},
        {QByteArray("4\0;", 3), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        EXPECT_EQ(leadingWindowTag(c.payload), c.tag);
    }
}

TEST(DataRouter, KnowsOnlyTheTagsTheLinkRoutes)
{
    for (int tag = -2; tag <= 20; ++tag) {
        SCOPED_TRACE(tag);
        const bool routed = (tag >= 0 && tag <= 10) || tag == 12 || tag == 14 || tag == 16;
        const std::optional<RoutingTag> parsed = routingTagFromInt(tag);
        EXPECT_EQ(parsed.has_value(), routed);
        if (parsed) {
            EXPECT_EQ(int(*parsed), tag);
        }
    }
}
