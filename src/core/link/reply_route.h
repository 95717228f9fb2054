#pragma once
// Where each reply type goes: a handler of the main window, or a data message
// to every workspace window with its routing tag.
#include "core/link/window_message.h"

#include <cstdint>
#include <optional>

namespace qdx {

enum class ReplyDestination { Ignored, Main, Workspace };

// Routing tags of the workspace data message.
enum class RoutingTag : int {
    DayChart = 0, MinuteChart1 = 1, MinuteChart2 = 2, StockMessages = 3, TickChart = 4,
    QuoteBoard = 5, DayTail = 6, MinuteTail1 = 7, MinuteTail2 = 8, SmallTickChart = 9,
    DayUpdates = 10, QuoteUpdates = 12, FlashChart = 14, MinuteProfit = 16,
};

struct ReplyRoute {
    ReplyDestination destination = ReplyDestination::Ignored;
    WindowMessage message = WindowMessage::Data;   // workspace routes only
    std::optional<RoutingTag> tag;                 // the data message's tag
    std::optional<RoutingTag> secondTag;           // a second window of the same kind
    std::optional<WindowMessage> secondMessage;    // also delivered as this message
};

ReplyRoute routeForReply(uint8_t type);

} // namespace qdx
