/*
 * Holds the fixed table of the 35 condition items and the two day-name lists, and answers lookups
 * by tag or by letter from it. Captions and day names come out in the current text mode through
 * textFor, which is given both the traditional and the simplified form and picks one. Each entry's
 * tag equals its index in the table, which is what lets conditionItem index by tag.
 */
#include "core/conditions/condition_items.h"

#include "core/text/text_mode.h"

#include <array>

namespace qdx {

namespace {

using C = ConditionItemClass;

// Kept in tag order, so entry i has tag i; every letter appears once, so a letter names exactly
// one item.
constexpr std::array<ConditionItem, kConditionItemCount> kItems{{
    {0, 'O', C::Quantity, "開", "开"},
    {1, 'H', C::Quantity, "高", "高"},
    {2, 'L', C::Quantity, "低", "低"},
    {3, 'C', C::Quantity, "收", "收"},
    {4, 'V', C::Quantity, "量", "量"},
    {5, 'd', C::Quantity, "決策價", "决策价"},
    {6, 'r', C::Quantity, "導航價", "导航价"},
    {7, 'G', C::Quantity, "大戶量", "大户量"},
    {8, 'M', C::Quantity, "主力量", "主力量"},
    {9, 'E', C::Quantity, "量能比％", "量能比％"},
    {10, 'W', C::Quantity, "決策比％", "决策比％"},
    {11, 'X', C::Quantity, "導航比％", "导航比％"},
    {12, 'Y', C::Quantity, "漲跌幅％", "涨跌幅％"},
    {13, 'Z', C::Quantity, "漲跌", "涨跌"},
    {14, 'n', C::Number, "數值", "数值"},
    {15, 'F', C::Quantity, "導向比％", "导向比％"},
    {16, 'I', C::Quantity, "多空趨勢", "多空趋势"},
    {17, 'P', C::Quantity, "庫存能量", "库存能量"},
    {18, 'Q', C::Quantity, "庫存平均", "库存平均"},
    {19, 'R', C::Quantity, "庫存動向", "库存动向"},
    {20, 'B', C::Signal, "有買進", "有买进"},
    {21, 'S', C::Signal, "有賣出", "有卖出"},
    {22, 'h', C::Signal, "有頭部", "有头部"},
    {23, 'f', C::Signal, "有底部", "有底部"},
    {24, 'U', C::Signal, "有超漲", "有超涨"},
    {25, 'D', C::Signal, "有超跌", "有超跌"},
    {26, 'c', C::Signal, "持續多", "持续多"},
    {27, 'p', C::Signal, "持續空", "持续空"},
    {28, 'b', C::Signal, "有加買", "有加买"},
    {29, 's', C::Signal, "有加賣", "有加卖"},
    {30, '>', C::Comparator, "＞", "＞"},
    {31, '=', C::Comparator, "＝", "＝"},
    {32, '<', C::Comparator, "＜", "＜"},
    {33, '&', C::Joiner, "且", "且"},
    {34, '|', C::Joiner, "或", "或"},
}};

constexpr std::array<const char*, kConditionDays> kDayDigits{"１", "２", "３", "４", "５",
                                                             "６", "７", "８", "９", ""};
constexpr std::array<const char*, kConditionDays> kDayWords{"一", "二", "三", "四", "五",
                                                            "六", "七", "八", "九", ""};

} // namespace

const ConditionItem& conditionItem(int tag)
{
    // An out-of-range tag falls back to entry 0 rather than reading past the table, so a bad tag
    // yields the first quantity instead of failing.
    return kItems[static_cast<size_t>(tag >= 0 && tag < kConditionItemCount ? tag : 0)];
}

const ConditionItem* conditionItemOfLetter(char letter)
{
    // Linear scan of the 35 entries; since letters are unique the first match is the only one.
    for (const ConditionItem& item : kItems)
        if (item.letter == letter)
            return &item;
    return nullptr;
}

QString conditionItemCaption(int tag)
{
    const ConditionItem& item = conditionItem(tag);
    return textFor(item.traditional, item.simplified);
}

QString conditionDayName(int day)
{
    // Day 0 and anything outside 1-9 read as today; day 3 indexes kDayDigits[2] and gives 前３日.
    if (day <= 0 || day >= kConditionDays)
        return textFor("今日", "今日");
    return QStringLiteral("前") + QString::fromUtf8(kDayDigits[static_cast<size_t>(day - 1)])
           + QStringLiteral("日");
}

QString conditionDayMenuText(int day)
{
    if (day <= 0 || day >= kConditionDays)
        return textFor("今日", "今日");
    return QStringLiteral("前") + QString::fromUtf8(kDayWords[static_cast<size_t>(day - 1)])
           + QStringLiteral("日");
}

} // namespace qdx
