#include "core/link/reply_route.h"

namespace qdx {

ReplyRoute routeForReply(uint8_t type)
{
    using T = RoutingTag;
    using W = WindowMessage;
    auto main = [] { return ReplyRoute{ReplyDestination::Main, W::Data, {}, {}, {}}; };
    auto ws = [](W message, std::optional<T> tag = {}, std::optional<T> second = {},
                 std::optional<W> secondMessage = {}) {
        return ReplyRoute{ReplyDestination::Workspace, message, tag, second, secondMessage};
    };
    switch (type) {
    case 0: case 3: case 4: case 5: case 7: case 8: case 10: case 11: case 13: case 15:
    case 22: case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 30:
    case 104: case 200: case 237: case 238: case 239: case 240: case 241: case 252:
    case 253: case 254: case 255:
        return main();
    case 1: return ws(W::Data, T::StockMessages);
    case 2: return ws(W::Data, T::DayChart);
    case 9: return ws(W::DataProfit);
    case 14: return ws(W::DataDayEnergy);
    case 16: return ws(W::Data, T::MinuteChart1, T::MinuteChart2);
    case 17: return ws(W::Data, T::MinuteChart2);
    case 18: return ws(W::DataMinuteSignals, {}, {}, W::DataMinuteSignals2);
    case 19: return ws(W::DataMinuteSignals2);
    case 20: return ws(W::Data, T::TickChart);
    case 21: return ws(W::Data, T::QuoteBoard);
    case 105: return ws(W::Data, T::DayTail);
    case 106: return ws(W::Data, T::MinuteTail1, T::MinuteTail2);
    case 107: return ws(W::Data, T::MinuteTail2);
    case 108: return ws(W::Data, T::SmallTickChart);
    case 109: return ws(W::Data, T::DayUpdates);
    case 110: return ws(W::Data, T::QuoteUpdates);
    case 111: return ws(W::Data, T::FlashChart);
    default:
        return ReplyRoute{};   // 6, 12 and unknown types are consumed and ignored
    }
}

} // namespace qdx
