/*
 * Decides where each reply type goes. It is either the main window with a plain data message, or
 * the workspace with a window message, up to two routing tags and, for minute signals, a second
 * message. The lambdas main and ws build the ReplyRoute so that each case fits on one line. A
 * default-constructed ReplyRoute marks a reply that is consumed and ignored.
 */
#include "core/link/reply_route.h"

#include "core/link/protocol_numbers.h"

namespace qdx {

ReplyRoute routeForReply(uint8_t type)
{
    using T = RoutingTag;
    using W = WindowMessage;
    auto main = [] { return ReplyRoute{ReplyDestination::Main, W::Data, {}, {}, {}}; };
    // ws sets the workspace destination and leaves every argument not passed as nullopt; for
    // example, ws(W::DataProfit) carries no tag at all.
    auto ws = [](W message, std::optional<T> tag = {}, std::optional<T> second = {},
                 std::optional<W> secondMessage = {}) {
        return ReplyRoute{ReplyDestination::Workspace, message, tag, second, secondMessage};
    };
    using R = ReplyType;
    switch (replyTypeOfByte(type)) {
    case R::LoginAnswer: case R::StockTableLegacy: case R::EnergyDay: case R::Heartbeat:
    case R::EnergyReal: case R::BuySellStates: case R::GainMoney: case R::GainPercent:
    case R::MarketTrend: case R::SelectedStocks: case R::PickListsFromBs:
    case R::FuturesSynthesis: case R::FuturesContract: case R::FuturesHistory:
    case R::UserPickList: case R::ConditionSearchResults: case R::ConditionSearchSetup:
    case R::AlarmTexts: case R::ClassLists: case R::RollingMessage: case R::SubTypedList:
    case R::StockTableShort: case R::StockTableLong: case R::ProviderList:
    case R::PopupStockMessage: case R::PopupLine: case R::ConditionSearchItems:
    case R::ServerConfig: case R::StockStates: case R::Redirect:
        return main();
    case R::StockMessages: return ws(W::Data, T::StockMessages);
    case R::DayBars: return ws(W::Data, T::DayChart);
    case R::DayProfit: return ws(W::DataProfit);
    case R::DayEnergy: return ws(W::DataDayEnergy);
    // Minute bars carry both the first and the second minute chart tags, while SecondMinuteBars
    // names only the second. The minute tails below follow the same pattern.
    case R::MinuteBars: return ws(W::Data, T::MinuteChart1, T::MinuteChart2);
    case R::SecondMinuteBars: return ws(W::Data, T::MinuteChart2);
    // Minute signals name two window messages and no tag, whereas the bars name one message and
    // two tags.
    case R::MinuteSignals: return ws(W::DataMinuteSignals, {}, {}, W::DataMinuteSignals2);
    case R::SecondMinuteSignals: return ws(W::DataMinuteSignals2);
    case R::Ticks: return ws(W::Data, T::TickChart);
    case R::Quotes: return ws(W::Data, T::QuoteBoard);
    case R::DayTail: return ws(W::Data, T::DayTail);
    case R::MinuteTail: return ws(W::Data, T::MinuteTail1, T::MinuteTail2);
    case R::SecondMinuteTail: return ws(W::Data, T::MinuteTail2);
    case R::SmallTickChart: return ws(W::Data, T::SmallTickChart);
    case R::DayUpdates: return ws(W::Data, T::DayUpdates);
    case R::QuoteUpdates: return ws(W::Data, T::QuoteUpdates);
    case R::Transactions: return ws(W::Data, T::FlashChart);
    // Every byte without a case ends up here, including values that ReplyType has no enumerator
    // for.
    default:
        return ReplyRoute{};   // 6, 12 and unknown types are consumed and ignored
    }
}

} // namespace qdx
