/*
 * Checks condition texts against the grammar in the header, counts their groups and turns them
 * into display text. parseCondition drives a ConditionReader, a cursor over the bytes whose group
 * step tries a signal, then a quantity with a comparator and a right operand. renderCondition does
 * not use the parser: it maps byte by byte and never rejects, so it can still show damaged text.
 */
#include "core/conditions/condition_text.h"

#include "core/conditions/condition_items.h"

namespace qdx {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNumberChar(char c) { return isDigit(c) || c == '.' || c == '-'; }
bool isComparator(char c) { return c == '>' || c == '=' || c == '<'; }
bool isJoiner(char c) { return c == '&' || c == '|'; }

// Reads the text left to right; every step either consumes what it expects
// or fails without reading past the end.
class ConditionReader {
public:
    explicit ConditionReader(QByteArrayView text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    bool take(char c)
    {
        // The atEnd test matters when c is '\0': peek returns '\0' past the end, which would
        // otherwise match.
        if (peek() != c || atEnd())
            return false;
        ++pos_;
        return true;
    }

    std::optional<ConditionOperand> itemWithDay(ConditionItemClass wanted)
    {
        const ConditionItem* item = conditionItemOfLetter(peek());
        // Needs a letter of the wanted class followed by a digit day; "C3" gives item 'C' on day 3
        // and moves two bytes. Any failure moves nothing, so group can try a signal and then a
        // quantity at the same spot.
        if (atEnd() || !item || item->itemClass != wanted || pos_ + 1 >= text_.size()
            || !isDigit(text_[pos_ + 1]))
            return std::nullopt;
        ConditionOperand operand{item->letter, text_[pos_ + 1] - '0', 0};
        pos_ += 2;
        return operand;
    }

    std::optional<ConditionOperand> number()
    {
        // Once 'n' is taken the cursor stays past it even if the number fails; the whole parse
        // then fails anyway.
        if (!take('n'))
            return std::nullopt;
        const qsizetype start = pos_;
        while (!atEnd() && isNumberChar(text_[pos_]))
            ++pos_;
        const auto value = parseConditionNumber(text_.sliced(start, pos_ - start));
        if (!value)
            return std::nullopt;
        return ConditionOperand{'n', 0, *value};
    }

    std::optional<ConditionGroup> group()
    {
        if (!take('('))
            return std::nullopt;
        ConditionGroup group;
        // Trace of "(C0>n12.5)": C is no signal, so the quantity branch takes C0 and '>', the
        // right side fails as a quantity because 'n' is of class Number, and number() reads 12.5.
        if (const auto signal = itemWithDay(ConditionItemClass::Signal)) {
            group.left = *signal;
        } else if (const auto left = itemWithDay(ConditionItemClass::Quantity)) {
            group.left = *left;
            if (!isComparator(peek()))
                return std::nullopt;
            group.comparator = text_[pos_++];
            if (const auto right = itemWithDay(ConditionItemClass::Quantity))
                group.right = *right;
            else if (const auto value = number())
                group.right = *value;
            else
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (!take(')'))
            return std::nullopt;
        return group;
    }

private:
    QByteArrayView text_;
    qsizetype pos_ = 0;
};

} // namespace

std::optional<double> parseConditionNumber(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > kMaxConditionNumberChars)
        return std::nullopt;
    int digits = 0;
    int points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c))
            ++digits;
        else if (c == '.')
            ++points;
        else if (c != '-' || i != 0)
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    bool ok = false;
    const double value = text.toByteArray().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<ParsedCondition> parseCondition(QByteArrayView text)
{
    if (text.size() >= kConditionSlotBytes)
        return std::nullopt;
    ConditionReader reader(text);
    ParsedCondition parsed;
    for (;;) {
        const auto group = reader.group();
        // The count check runs before the push, so an eleventh group rejects the whole text.
        if (!group || int(parsed.groups.size()) >= kMaxConditionGroups)
            return std::nullopt;
        parsed.groups.push_back(*group);
        if (reader.atEnd())
            return parsed;
        const char joiner = reader.peek();
        // A joiner must be followed by a group; a trailing "&" makes the next group() fail and
        // rejects the text.
        if (!isJoiner(joiner))
            return std::nullopt;
        reader.take(joiner);
        parsed.joiners.push_back(joiner);
    }
}

int conditionGroupCount(QByteArrayView text)
{
    // Counts every ')', whether or not the text parses.
    return int(std::count(text.begin(), text.end(), ')'));
}

QString renderCondition(QByteArrayView text)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '(') {
            out += QStringLiteral("（");
        } else if (c == ')') {
            out += QStringLiteral("）");
        } else if (c == 'n') {
            // The number runs to the group's ')'.
            qsizetype end = i + 1;
            // Takes at most ten number characters after 'n'; further digits fall to the next pass
            // and show as '?', since digits are no item letters. "(C0>n5)" renders as （今日收＞5）.
            while (end < text.size() && isNumberChar(text[end]) && end - i <= kMaxConditionNumberChars)
                ++end;
            out += end > i + 1 ? QString::fromLatin1(text.sliced(i + 1, end - i - 1)) : QStringLiteral("?");
            i = end;
            continue;
        } else if (const ConditionItem* item = conditionItemOfLetter(c)) {
            if (item->itemClass == ConditionItemClass::Comparator || item->itemClass == ConditionItemClass::Joiner) {
                out += conditionItemCaption(item->tag);
            } else if (i + 1 < text.size() && isDigit(text[i + 1])) {
                out += conditionDayName(text[i + 1] - '0') + conditionItemCaption(item->tag);
                ++i;
            } else {
                out += QLatin1Char('?');
            }
        } else {
            out += QLatin1Char('?');
        }
        ++i;
    }
    return out;
}

} // namespace qdx
