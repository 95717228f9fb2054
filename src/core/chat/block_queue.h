#pragma once
// W_StringFIFO_List: a locked first-in-first-out queue of byte blocks. The
// user-interface side may append while the polling side drains, so every
// operation, reads included, takes the queue's lock. An empty block is the
// close request: the send pump closes the connection when it reaches it.
#include <QByteArray>
#include <QByteArrayView>
#include <deque>
#include <mutex>

namespace qdx::chat {

class W_StringFIFO_List {
public:
    // False for an empty block: only appendCloseRequest queues one.
    bool appendCopy(QByteArrayView bytes);
    bool appendOwned(QByteArray bytes);
    void appendCloseRequest();

    qsizetype count() const;
    // -1 when empty.
    qsizetype headLength() const;
    QByteArray head() const;
    bool dropHead();
    // Copies at most `capacity` bytes of the head block into `buffer` (when
    // given), drops the block and returns its full length; 0 when empty.
    qsizetype popInto(char* buffer, qsizetype capacity);
    void clear();

private:
    mutable std::recursive_mutex lock_;
    std::deque<QByteArray> blocks_;
};

} // namespace qdx::chat
