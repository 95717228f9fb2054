#pragma once
// Where a workspace page sends its requests. The page names what it wants; the
// sink adds the tag of the page's window, so a reply comes back to that
// window and no page can ask on behalf of another.
#include "core/workspace/page_request.h"

#include <QByteArray>
#include <functional>

namespace qdx {

class RequestSink {
public:
    virtual ~RequestSink() = default;
    // False when nothing was sent (a kind that sends nothing, no connection).
    virtual bool requestStock(PageRequestKind kind, const STOCK_NAME& stock, int extra = 0) = 0;
    virtual bool requestText(PageRequestKind kind, QByteArrayView text, int extra = 0) = 0;
};

// The sink of one window: builds each frame with the window's tag and hands it
// to the link (DataLink::sendFrame in the terminal).
class TaggedRequestSink : public RequestSink {
public:
    using FrameSender = std::function<bool(const QByteArray& frame)>;
    TaggedRequestSink(int tag, FrameSender send);

    int tag() const { return tag_; }
    bool requestStock(PageRequestKind kind, const STOCK_NAME& stock, int extra = 0) override;
    bool requestText(PageRequestKind kind, QByteArrayView text, int extra = 0) override;

private:
    bool send(const std::optional<QByteArray>& frame);

    int tag_;
    FrameSender send_;
};

} // namespace qdx
