/*
 * Holds the blocks in a deque behind one recursive lock. Producers add data blocks with appendCopy
 * or appendOwned, both of which refuse empty input, and add the empty close marker with
 * appendCloseRequest. The draining side reads the front with head or headLength and removes it
 * with dropHead or popInto. Each method takes the lock for its own body only, so another thread
 * can act between a head() read and the dropHead() that follows it.
 */
#include "core/chat/block_queue.h"

#include <algorithm>
#include <cstring>

namespace qdx::chat {

bool W_StringFIFO_List::appendCopy(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return false;
    return appendOwned(QByteArray(bytes.data(), bytes.size()));
}

bool W_StringFIFO_List::appendOwned(QByteArray bytes)
{
    if (bytes.isEmpty())
        return false;
    std::lock_guard guard(lock_);
    blocks_.push_back(std::move(bytes));
    return true;
}

void W_StringFIFO_List::appendCloseRequest()
{
    std::lock_guard guard(lock_);
    blocks_.emplace_back();
}

qsizetype W_StringFIFO_List::count() const
{
    std::lock_guard guard(lock_);
    return qsizetype(blocks_.size());
}

qsizetype W_StringFIFO_List::headLength() const
{
    std::lock_guard guard(lock_);
    return blocks_.empty() ? -1 : blocks_.front().size();
}

QByteArray W_StringFIFO_List::head() const
{
    std::lock_guard guard(lock_);
    return blocks_.empty() ? QByteArray() : blocks_.front();
}

bool W_StringFIFO_List::dropHead()
{
    std::lock_guard guard(lock_);
    if (blocks_.empty())
        return false;
    blocks_.pop_front();
    return true;
}

qsizetype W_StringFIFO_List::popInto(char* buffer, qsizetype capacity)
{
    std::lock_guard guard(lock_);
    if (blocks_.empty())
        return 0;
    // The block is moved out and popped before copying. A close request is an empty block, so
    // popInto drops it and returns 0, just as it does for an empty queue.
    const QByteArray block = std::move(blocks_.front());
    blocks_.pop_front();
    if (buffer && capacity > 0)
        std::memcpy(buffer, block.constData(), size_t(std::min(capacity, block.size())));
    return block.size();
}

void W_StringFIFO_List::clear()
{
    std::lock_guard guard(lock_);
    blocks_.clear();
}

} // namespace qdx::chat
