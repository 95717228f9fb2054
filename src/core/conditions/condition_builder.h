#pragma once
// Composes one condition text item by item, the way the search dialog's
// buttons do: only the items the text can take next are enabled, a slot
// takes at most ten groups, and "back" removes the last element. The
// dialog shows the messages; this class only says what happened.
#include "core/conditions/condition_text.h"

#include <QByteArray>
#include <QByteArrayView>

namespace qdx {

class ConditionBuilder {
public:
    enum class Expect { Operand = 0, Comparator = 1, Joiner = 2 };
    enum class Result { Added, Full, NotAllowed, BadNumber };
    enum class SendCheck { Ok, Incomplete, TooLong, Malformed };

    // Takes a slot's text: its groups are counted, a text with groups
    // expects a joiner, an empty one an operand.
    void load(QByteArrayView text);
    void clear() { load({}); }

    const QByteArray& text() const { return text_; }
    Expect expect() const { return expect_; }
    bool rightSide() const { return rightSide_; }
    int groups() const { return groups_; }

    // Whether the item of a tag (0-34) may be chosen now.
    bool enabled(int tag) const;
    // A quantity or signal (tags 0-29 but the number) on a day 0-9, a
    // comparator or a joiner (30-34; the day is ignored).
    Result choose(int tag, int day = 0);
    // The typed number of a right operand: 1 to 10 characters of a number.
    Result chooseNumber(QByteArrayView typed);
    // Removes the last comparator, joiner or operand (with its "(" when it
    // was a left operand).
    void back();

    // Whether the text may go to the server: complete, below the request's
    // length limit and well-formed.
    SendCheck sendCheck() const;

private:
    QByteArray text_;
    Expect expect_ = Expect::Operand;
    bool rightSide_ = false;
    int groups_ = 0;
};

} // namespace qdx
