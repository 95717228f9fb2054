#pragma once
// Which component of a workspace window takes a data message from the link.
// Every window is handed every data message; this decides, from the message,
// its routing tag, the first bytes of its payload and the window's own state,
// whether the window keeps it and for which component. Only the active page's
// components are fed: a reply for another page is dropped, which is why a
// page change asks the server again.
#include "core/link/reply_route.h"
#include "core/link/window_message.h"
#include "core/workspace/function_page.h"

#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace qdx {

// What a window knows about itself when a data message arrives.
struct RoutingWindow {
    int tag = 0;                                   // the window's tag, echoed by the server
    FunctionPage activePage = FunctionPage::Quote;
    bool futuresSpot = false;                      // the messages page shows a web page instead
};

// What the router reads from a data message.
struct DataFacts {
    WindowMessage message = WindowMessage::Data;
    std::optional<RoutingTag> tag;                 // data message 1027 only
    std::optional<uint8_t> firstByte;              // the payload's form or sub-kind byte
    std::optional<int> payloadWindowTag;           // leading "<tag>;" of small tick chart data
};

// The link's integer tag (-1 for none) as a routing tag; none for any number
// that is not one.
std::optional<RoutingTag> routingTagFromInt(int tag);

// The window tag that opens a payload: the decimal digits before the first
// ';' (or the end). None when that field is empty, longer than nine digits or
// holds anything but digits, so a malformed reply matches no window.
std::optional<int> leadingWindowTag(QByteArrayView payload);

DataFacts factsOf(WindowMessage message, std::optional<RoutingTag> tag, QByteArrayView payload);

// The component that takes the message, or none when the window drops it.
std::optional<PageComponent> routeData(const DataFacts& facts, const RoutingWindow& window);

inline std::optional<PageComponent> routeData(WindowMessage message, std::optional<RoutingTag> tag,
                                              QByteArrayView payload, const RoutingWindow& window)
{
    return routeData(factsOf(message, tag, payload), window);
}

} // namespace qdx
