/*
 * Builds a condition text one picked item at a time as a small state machine. expect_ says whether
 * an operand, a comparator or a joiner may come next. rightSide_ marks a comparator that still
 * waits for its right operand. enabled gates both choose and chooseNumber, and each finished group
 * raises groups_ toward kMaxConditionGroups. back trims text_ and rebuilds that state, and
 * sendCheck judges the finished text.
 */
#include "core/conditions/condition_builder.h"

#include "core/conditions/condition_items.h"

namespace qdx {

void ConditionBuilder::load(QByteArrayView text)
{
    text_ = text.toByteArray();
    groups_ = conditionGroupCount(text_);
    // A loaded text with any group is taken to end on a whole group, so only a joiner may follow.
    // An empty one starts with a left operand.
    expect_ = groups_ > 0 ? Expect::Joiner : Expect::Operand;
    rightSide_ = false;
}

bool ConditionBuilder::enabled(int tag) const
{
    if (tag < 0 || tag >= kConditionItemCount)
        return false;
    const ConditionItemClass itemClass = conditionItem(tag).itemClass;
    using C = ConditionItemClass;
    switch (expect_) {
    case Expect::Operand:
        // A right operand may be a quantity or a number. A left one may be a quantity or a signal,
        // which forms a group alone.
        if (rightSide_)
            return itemClass == C::Quantity || itemClass == C::Number;
        return itemClass == C::Quantity || itemClass == C::Signal;
    case Expect::Comparator:
        return itemClass == C::Comparator;
    case Expect::Joiner:
        return itemClass == C::Joiner;
    }
    return false;
}

ConditionBuilder::Result ConditionBuilder::choose(int tag, int day)
{
    // The number item is refused here; chooseNumber adds it with the typed text.
    if (!enabled(tag) || tag == kConditionNumberTag)
        return Result::NotAllowed;
    if (groups_ >= kMaxConditionGroups)
        return Result::Full;
    const ConditionItem& item = conditionItem(tag);
    // A day outside 0 to kConditionDays - 1 becomes '0'.
    const char dayDigit = static_cast<char>('0' + (day >= 0 && day < kConditionDays ? day : 0));
    switch (item.itemClass) {
    case ConditionItemClass::Signal:
        // A signal with letter L and day 2 appends the whole group "(L2)".
        text_ += '(';
        text_ += item.letter;
        text_ += dayDigit;
        text_ += ')';
        ++groups_;
        expect_ = Expect::Joiner;
        break;
    case ConditionItemClass::Quantity:
        // A right quantity closes the group, turning "(L2>" into "(L2>M0)". A left one only opens
        // "(L2".
        if (rightSide_) {
            text_ += item.letter;
            text_ += dayDigit;
            text_ += ')';
            ++groups_;
            rightSide_ = false;
            expect_ = Expect::Joiner;
        } else {
            text_ += '(';
            text_ += item.letter;
            text_ += dayDigit;
            expect_ = Expect::Comparator;
        }
        break;
    case ConditionItemClass::Comparator:
        text_ += item.letter;
        rightSide_ = true;
        expect_ = Expect::Operand;
        break;
    case ConditionItemClass::Joiner:
        text_ += item.letter;
        expect_ = Expect::Operand;
        break;
    case ConditionItemClass::Number:
        return Result::NotAllowed;
    }
    return Result::Added;
}

ConditionBuilder::Result ConditionBuilder::chooseNumber(QByteArrayView typed)
{
    if (!enabled(kConditionNumberTag))
        return Result::NotAllowed;
    if (groups_ >= kMaxConditionGroups)
        return Result::Full;
    if (!parseConditionNumber(typed))
        return Result::BadNumber;
    // Appends 'n', the typed text and ')', closing the group as a right operand.
    text_ += 'n';
    text_ += typed.toByteArray();
    text_ += ')';
    ++groups_;
    rightSide_ = false;
    expect_ = Expect::Joiner;
    return Result::Added;
}

void ConditionBuilder::back()
{
    if (text_.isEmpty())
        return;
    const char last = text_.back();
    if (last == '>' || last == '=' || last == '<') {
        // Back to the left operand: the next item is a comparator again,
        // not a right operand.
        text_.chop(1);
        rightSide_ = false;
        expect_ = Expect::Comparator;
        return;
    }
    // Removing a joiner lands just after a whole group.
    if (last == '&' || last == '|') {
        text_.chop(1);
        rightSide_ = false;
        expect_ = Expect::Joiner;
        return;
    }
    // The trailing operand, back to the comparator before it (a right
    // operand) or to the joiner or start (a left operand, with its "(").
    qsizetype cut = text_.size() - 1;
    // Scans back to the last comparator or joiner; cut becomes -1 when there is none.
    while (cut >= 0) {
        const char c = text_[cut];
        if (c == '>' || c == '=' || c == '<' || c == '&' || c == '|')
            break;
        --cut;
    }
    // For "(a2>n15)" the scan stops at '>', leaving "(a2>" with a right operand pending. For
    // "(a2)&(b1" it stops at '&', leaving "(a2)&". For a lone "(a2)" the text empties.
    const bool afterComparator = cut >= 0 && text_[cut] != '&' && text_[cut] != '|';
    text_.truncate(cut + 1);
    // Recounted because the removed operand may have closed a group.
    groups_ = conditionGroupCount(text_);
    rightSide_ = afterComparator;
    expect_ = Expect::Operand;
}

ConditionBuilder::SendCheck ConditionBuilder::sendCheck() const
{
    // An incomplete text is reported before length and syntax.
    if (!text_.endsWith(')'))
        return SendCheck::Incomplete;
    if (text_.size() > kMaxSentConditionBytes)
        return SendCheck::TooLong;
    if (!parseCondition(text_))
        return SendCheck::Malformed;
    return SendCheck::Ok;
}

} // namespace qdx
