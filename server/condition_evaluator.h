#pragma once
// The server side of the condition search: each instrument's quantities and
// signals on today and the nine trading days before it, taken once from its
// day bars, and a condition evaluated over all of them.
//
// Quantities (by item tag): open, high, low, close, volume, decision,
// navigation, large-holder and main-force volume; the volume ratio (volume
// over the average of the five days before, %); the decision, navigation and
// direction ratios (close over the line, less one, %); change % and change
// against the previous close; the position the reference signals leave
// (1 long, -1 short, 0 flat); inventory energy, average and trend.
// Signals: buy (A, B), sell (S, P), top (H), bottom (F), over-bought (U),
// over-sold (D), long and short position held, add-buy (b), add-sell (s).
//
// A group compares its two sides; "=" holds when they agree to two decimals.
// "&" binds before "|": (a)|(b)&(c) is a or (b and c). A day an instrument
// has no bar for fails every group that names it.
#include "core/conditions/condition_items.h"
#include "core/conditions/condition_text.h"
#include "market_bars.h"

#include <QByteArray>
#include <array>
#include <span>
#include <vector>

namespace qdx {

inline constexpr int kConditionQuantities = 20;   // tags 0-19 (14, the number, unused)
inline constexpr int kConditionSignals = 10;      // tags 20-29

struct ConditionDay {
    std::array<float, kConditionQuantities> quantity{};
    uint16_t signals = 0;   // bit (tag - 20)
    bool present = false;
};

struct ConditionRow {
    std::array<ConditionDay, kConditionDays> days;   // [0] today
};

// The row of an instrument from its day bars (oldest first, complete days
// and the day trading now; no placeholder).
ConditionRow conditionRowOf(std::span<const DayBar> bars);

// A parsed condition in the form the evaluation loop reads.
class CompiledCondition {
public:
    explicit CompiledCondition(const ParsedCondition& condition);
    bool matches(const ConditionRow& row) const;

private:
    struct Term {
        uint8_t leftItem = 0, leftDay = 0;
        char comparator = 0;                // 0: a signal
        bool rightIsNumber = false;
        uint8_t rightItem = 0, rightDay = 0;
        float number = 0;
        bool startsOr = false;              // a '|' comes before this group
    };
    bool term(const Term& t, const ConditionRow& row) const;
    std::vector<Term> terms_;
};

// Indexes of the rows that meet the condition, in row order.
std::vector<int> matchingRows(const CompiledCondition& condition, std::span<const ConditionRow> rows);

} // namespace qdx
