#pragma once
// The tagged items of a server record: "E1,A600000,N10.52,..." is a list of
// items split by commas, each a one-letter tag followed by its value. Empty
// items are skipped. Walk them with a range-for:
//
//     for (const TaggedItem item : TaggedItems(record))
//         if (item.tag == 'N') ...
//
// The views point into the record, which must outlive the walk.
#include <QByteArrayView>

namespace qdx {

struct TaggedItem {
    char tag = 0;
    QByteArrayView value;   // the bytes after the tag, possibly empty
};

class TaggedItems {
public:
    explicit TaggedItems(QByteArrayView record) : record_(record) {}

    class Iterator {
    public:
        Iterator(QByteArrayView record, qsizetype from) : record_(record), next_(from) { advance(); }
        TaggedItem operator*() const { return current_; }
        Iterator& operator++()
        {
            advance();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return done_ != other.done_; }

    private:
        void advance()
        {
            while (next_ < record_.size()) {
                qsizetype end = record_.indexOf(',', next_);
                if (end < 0)
                    end = record_.size();
                const QByteArrayView item = record_.sliced(next_, end - next_);
                next_ = end + 1;
                if (!item.isEmpty()) {
                    current_ = {item.front(), item.sliced(1)};
                    return;
                }
            }
            done_ = true;
        }

        QByteArrayView record_;
        qsizetype next_ = 0;
        TaggedItem current_;
        bool done_ = false;
    };

    Iterator begin() const { return Iterator(record_, 0); }
    Iterator end() const { return Iterator(record_, record_.size()); }

private:
    QByteArrayView record_;
};

} // namespace qdx
