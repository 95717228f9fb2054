/*
 * Implements the tagged sink. It builds each frame with the stored tag and hands it to the sender.
 * It returns false when no frame was built, no sender was set, or the sender refused the frame.
 */
#include "core/workspace/request_sink.h"

#include <utility>

namespace qdx {

TaggedRequestSink::TaggedRequestSink(int tag, FrameSender send) : tag_(tag), send_(std::move(send)) {}

bool TaggedRequestSink::requestStock(PageRequestKind kind, const STOCK_NAME& stock, int extra)
{
    return send(stockRequestFrame(kind, stock, tag_, extra));
}

bool TaggedRequestSink::requestText(PageRequestKind kind, QByteArrayView text, int extra)
{
    return send(textRequestFrame(kind, text, tag_, extra));
}

bool TaggedRequestSink::send(const std::optional<QByteArray>& frame)
{
    // Short-circuiting means the sender is never called for a kind that builds no frame.
    return frame && send_ && send_(*frame);
}

} // namespace qdx
