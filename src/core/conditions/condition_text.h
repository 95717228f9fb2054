#pragma once
// Condition texts: what a stock-selection condition looks like on the wire
// and in the user block, how it is checked and how it is shown.
//
//   condition  = group *( ("&" / "|") group )          at most 10 groups
//   group      = "(" signal day ")"
//              / "(" quantity day ( ">" / "=" / "<" ) operand ")"
//   operand    = quantity day / "n" number             number: 1-10 of [0-9.-]
//   day        = "0" ... "9"                           today or days back
//
// Texts from the server (stored slots, reference conditions) are parsed
// before they are ever sent back, so a stray ';' or byte cannot add fields
// to a request.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace qdx {

inline constexpr int kMaxConditionGroups = 10;
// A slot holds 255 bytes and its NUL; the request takes texts below 250.
inline constexpr qsizetype kConditionSlotBytes = 256;
inline constexpr qsizetype kMaxSentConditionBytes = 249;
inline constexpr qsizetype kMaxConditionNumberChars = 10;

struct ConditionOperand {
    char item = 0;       // a quantity letter, or 'n' for a typed number
    int day = 0;         // 0-9; unused for a number
    double number = 0;   // for 'n'
};

struct ConditionGroup {
    ConditionOperand left;     // a signal or a quantity
    char comparator = 0;       // '>', '=' or '<'; 0 for a signal group
    ConditionOperand right;
};

struct ParsedCondition {
    std::vector<ConditionGroup> groups;
    std::vector<char> joiners;   // '&' or '|', one fewer than groups
};

// The whole text as a complete condition; nothing when any byte is off.
std::optional<ParsedCondition> parseCondition(QByteArrayView text);

// A typed number as a condition may carry it: 1 to 10 characters, an
// optional leading '-', digits and at most one '.', at least one digit.
std::optional<double> parseConditionNumber(QByteArrayView text);

// The number of complete groups: the count of ')'.
int conditionGroupCount(QByteArrayView text);

// The text for the condition box: brackets, comparators and joiners as
// their full-width captions, an item letter and day as the day name and the
// item's caption, a number as itself. Bytes that fit no element (a damaged
// server text) show as '?', so nothing from the peer reaches the screen raw.
QString renderCondition(QByteArrayView text);

} // namespace qdx
