#pragma once
// The 35 items a stock-selection condition is built from, in button order
// (the tag), with the letter the condition text carries and the caption the
// user sees. Tags 0-19 are quantities (14 is a typed number, right operand
// only), 20-29 signals, 30-32 comparators and 33-34 joiners.
#include <QString>
#include <optional>

namespace qdx {

enum class ConditionItemClass { Quantity, Number, Signal, Comparator, Joiner };

inline constexpr int kConditionItemCount = 35;
inline constexpr int kConditionNumberTag = 14;
// Days are today (0) and up to nine trading days back.
inline constexpr int kConditionDays = 10;

struct ConditionItem {
    int tag = 0;
    char letter = 0;
    ConditionItemClass itemClass = ConditionItemClass::Quantity;
    const char* traditional = "";
    const char* simplified = "";
};

// The item of a tag 0-34.
const ConditionItem& conditionItem(int tag);
// The item a letter stands for in condition text; nothing for other bytes.
const ConditionItem* conditionItemOfLetter(char letter);
// The caption in the current text mode.
QString conditionItemCaption(int tag);

// "今日", "前１日" ... "前９日": a day as the rendered condition names it.
QString conditionDayName(int day);
// "今日", "前一日" ... "前九日": a day as the day menu offers it.
QString conditionDayMenuText(int day);

} // namespace qdx
