#pragma once
// What a workspace window's components look like to the window: each takes
// the data messages the router gives it and follows the window's current
// instrument. A component sends its requests through the window's request
// sink, which adds the window's tag.
#include "core/link/reply_route.h"
#include "core/link/window_message.h"
#include "core/market/stock_name.h"

#include <QByteArray>
#include <optional>

namespace qdx {

class WorkspacePage {
public:
    virtual ~WorkspacePage() = default;

    // A data message meant for this component. The payload is the whole
    // expanded reply; it is shared, so keeping a copy costs nothing. tag is
    // empty for the messages that carry none (profit figures, energy and
    // minute signal lists).
    virtual void receive(WindowMessage message, std::optional<RoutingTag> tag,
                         const QByteArray& payload) = 0;

    // The window's current instrument changed (an empty record: none).
    virtual void setCurrentStock(const STOCK_NAME& stock) = 0;
};

} // namespace qdx
