#include "core/workspace/data_router.h"

namespace qdx {

namespace {

using C = PageComponent;
using P = FunctionPage;

std::optional<C> when(bool condition, C component)
{
    return condition ? std::optional<C>(component) : std::nullopt;
}

bool firstByteIn(const DataFacts& facts, std::initializer_list<uint8_t> forms)
{
    if (!facts.firstByte)
        return false;
    for (uint8_t form : forms)
        if (*facts.firstByte == form)
            return true;
    return false;
}

// Data message 1027, by routing tag.
std::optional<C> routeTagged(const DataFacts& facts, const RoutingWindow& window)
{
    const P page = window.activePage;
    switch (*facts.tag) {
    case RoutingTag::DayChart:        // full day bars: the trading page reads them too
    case RoutingTag::DayTail:
        if (page == P::Trading)
            return C::TradingPerformance;
        return when(page == P::Day, C::DayChart);
    case RoutingTag::MinuteProfit:
        return when(page == P::Trading, C::MinuteProfit);
    case RoutingTag::DayUpdates:
        // By form: history, comma, tagged and letter forms on the day page;
        // tagged bars and profit figures on the trading page.
        if (page == P::Day)
            return when(firstByteIn(facts, {1, 10, 11, 12, 20, 100, 101}), C::DayChart);
        if (page == P::Trading)
            return when(firstByteIn(facts, {10, 20}), C::TradingPerformance);
        return std::nullopt;
    case RoutingTag::QuoteUpdates:
        // Sub-kind 1 updates the quote board; sub-kind 2 carries the per-row
        // quotes of the stock name list, which is shown on every page.
        if (firstByteIn(facts, {1}))
            return when(page == P::Quote, C::QuoteBoard);
        return when(firstByteIn(facts, {2}), C::StockNameList);
    case RoutingTag::FlashChart:
        // The flash chart keeps its transactions whatever page is active.
        return C::FlashChart;
    case RoutingTag::MinuteChart1:
    case RoutingTag::MinuteTail1:
        return when(page == P::FirstMinute, C::FirstMinuteChart);
    case RoutingTag::MinuteChart2:
    case RoutingTag::MinuteTail2:
        return when(page == P::SecondMinute, C::SecondMinuteChart);
    case RoutingTag::StockMessages:
        return when(page == P::Messages && !window.futuresSpot, C::StockMessages);
    case RoutingTag::TickChart:
        return when(page == P::Tick, C::LargeTickChart);
    case RoutingTag::QuoteBoard:
        return when(page == P::Quote, C::QuoteBoard);
    case RoutingTag::SmallTickChart:
        // Sent to every window; only the one that asked takes it.
        return when(facts.payloadWindowTag == window.tag, C::SmallTickChart);
    }
    return std::nullopt;
}

} // namespace

std::optional<RoutingTag> routingTagFromInt(int tag)
{
    switch (tag) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10:
    case 12: case 14: case 16:
        return static_cast<RoutingTag>(tag);
    default:
        return std::nullopt;
    }
}

std::optional<int> leadingWindowTag(QByteArrayView payload)
{
    constexpr qsizetype kMaxDigits = 9;   // fits an int
    qsizetype end = payload.indexOf(';');
    if (end < 0)
        end = payload.size();
    if (end == 0 || end > kMaxDigits)
        return std::nullopt;
    int value = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = payload[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

DataFacts factsOf(WindowMessage message, std::optional<RoutingTag> tag, QByteArrayView payload)
{
    DataFacts facts;
    facts.message = message;
    facts.tag = tag;
    if (!payload.isEmpty())
        facts.firstByte = static_cast<uint8_t>(payload[0]);
    if (tag == RoutingTag::SmallTickChart)
        facts.payloadWindowTag = leadingWindowTag(payload);
    return facts;
}

std::optional<PageComponent> routeData(const DataFacts& facts, const RoutingWindow& window)
{
    const P page = window.activePage;
    switch (facts.message) {
    case WindowMessage::Data:
        return facts.tag ? routeTagged(facts, window) : std::nullopt;
    case WindowMessage::DataProfit:       // profit figures and the day energy list go
    case WindowMessage::DataDayEnergy:    // where day bars go, without a tag
        if (page == P::Trading)
            return C::TradingPerformance;
        return when(page == P::Day, C::DayChart);
    case WindowMessage::DataMinuteSignals:
        // Signal lists reach their minute chart on any page; the chart keeps
        // them only for the instrument it shows.
        return C::FirstMinuteChart;
    case WindowMessage::DataMinuteSignals2:
        return C::SecondMinuteChart;
    default:
        return std::nullopt;
    }
}

} // namespace qdx
