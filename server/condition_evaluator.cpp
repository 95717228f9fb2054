/*
 * Turns an instrument's day bars into the ten-day row the condition search reads, and evaluates
 * parsed conditions against such rows. conditionRowOf walks the bars once to carry the held
 * position forward, then fills today and each earlier day from the newest bar back.
 * CompiledCondition resolves each group's item letters to quantity indexes or signal bits once, so
 * matches only indexes arrays per row. matchingRows then applies it to every row in order.
 */
#include "condition_evaluator.h"

#include "core/conditions/condition_items.h"

#include <cmath>

namespace qdx {

namespace {

// A day bar's state code letter and position letter.
char codeOf(const DayBar& bar) { return bar.state[0]; }

float percentOver(double value, double line)
{
    // Percent by which value stands over line: a close of 105 against a line of 100 gives 5.0, and
    // a zero line gives 0 rather than dividing by zero.
    return line != 0 ? float((value / line - 1.0) * 100.0) : 0.0f;
}

int signalBit(char letter)
{
    const ConditionItem* item = conditionItemOfLetter(letter);
    // Signal items carry tags from 20 up, so tag 20 maps to bit 0; an unknown letter gives no bit.
    return item ? 1 << (item->tag - 20) : 0;
}

int quantityIndex(char letter)
{
    const ConditionItem* item = conditionItemOfLetter(letter);
    return item ? item->tag : 0;
}

} // namespace

ConditionRow conditionRowOf(std::span<const DayBar> bars)
{
    ConditionRow row;
    const int n = int(bars.size());
    // The position the reference signals leave, bar by bar from the oldest.
    std::vector<int> position(static_cast<size_t>(n), 0);
    // The last buy code (A, B) or sell code (S, P) stays in force until the opposite one appears:
    // codes A, none, none, S give 1, 1, 1, -1, and days before any such code stay 0.
    int held = 0;
    for (int i = 0; i < n; ++i) {
        const char code = codeOf(bars[size_t(i)]);
        if (code == 'A' || code == 'B')
            held = 1;
        else if (code == 'S' || code == 'P')
            held = -1;
        position[size_t(i)] = held;
    }
    for (int d = 0; d < kConditionDays; ++d) {
        const int i = n - 1 - d;
        // Fewer bars than kConditionDays leave the oldest days with present false, so any group
        // naming them fails.
        if (i < 0)
            break;
        const DayBar& bar = bars[size_t(i)];
        ConditionDay& day = row.days[size_t(d)];
        day.present = true;
        // The oldest bar has no earlier close, so its change is measured against its own open.
        const double previousClose = i > 0 ? bars[size_t(i - 1)].close : bar.open;
        double volumeSum = 0;
        int volumeDays = 0;
        // Averages only those of the five bars before this one that exist: a volume of 1500 after
        // five days summing 5000 gives 1500 / 1000 * 100 = 150.
        for (int k = i - 5; k < i; ++k) {
            if (k >= 0) {
                volumeSum += bars[size_t(k)].volume;
                ++volumeDays;
            }
        }
        auto& q = day.quantity;
        q[0] = float(bar.open);
        q[1] = float(bar.high);
        q[2] = float(bar.low);
        q[3] = float(bar.close);
        q[4] = float(bar.volume);
        q[5] = float(bar.decision);
        q[6] = float(bar.navigation);
        q[7] = float(bar.largeHolder);
        q[8] = float(bar.mainForce);
        q[9] = volumeDays > 0 && volumeSum > 0 ? float(bar.volume / (volumeSum / volumeDays) * 100.0) : 0.0f;
        q[10] = percentOver(bar.close, bar.decision);
        q[11] = percentOver(bar.close, bar.navigation);
        q[12] = percentOver(bar.close, previousClose);
        q[13] = float(bar.close - previousClose);
        q[15] = percentOver(bar.close, bar.direction);
        q[16] = float(position[size_t(i)]);
        q[17] = float(bar.invEnergy);
        q[18] = float(bar.invAverage);
        q[19] = float(bar.invTrend);

        const char code = codeOf(bar);
        uint16_t s = 0;
        if (code == 'A' || code == 'B') s |= signalBit('B');
        if (code == 'S' || code == 'P') s |= signalBit('S');
        if (code == 'H') s |= signalBit('h');
        if (code == 'F') s |= signalBit('f');
        if (code == 'U') s |= signalBit('U');
        if (code == 'D') s |= signalBit('D');
        if (code == 'b') s |= signalBit('b');
        if (code == 's') s |= signalBit('s');
        if (position[size_t(i)] > 0) s |= signalBit('c');
        if (position[size_t(i)] < 0) s |= signalBit('p');
        day.signals = s;
    }
    return row;
}

CompiledCondition::CompiledCondition(const ParsedCondition& condition)
{
    for (size_t g = 0; g < condition.groups.size(); ++g) {
        const ConditionGroup& group = condition.groups[g];
        Term t;
        t.leftDay = uint8_t(group.left.day);
        t.comparator = group.comparator;
        if (group.comparator == 0) {
            t.leftItem = uint8_t(signalBit(group.left.item) ? conditionItemOfLetter(group.left.item)->tag - 20 : 0);
        } else {
            t.leftItem = uint8_t(quantityIndex(group.left.item));
            t.rightIsNumber = group.right.item == 'n';
            t.rightItem = uint8_t(t.rightIsNumber ? 0 : quantityIndex(group.right.item));
            t.rightDay = uint8_t(group.right.day);
            t.number = float(group.right.number);
        }
        t.startsOr = g > 0 && condition.joiners[g - 1] == '|';
        terms_.push_back(t);
    }
}

bool CompiledCondition::term(const Term& t, const ConditionRow& row) const
{
    const ConditionDay& left = row.days[t.leftDay];
    if (!left.present)
        return false;
    if (t.comparator == 0)
        return (left.signals >> t.leftItem) & 1;
    float right = t.number;
    if (!t.rightIsNumber) {
        const ConditionDay& other = row.days[t.rightDay];
        if (!other.present)
            return false;
        right = other.quantity[t.rightItem];
    }
    const float value = left.quantity[t.leftItem];
    switch (t.comparator) {
    case '>': return value > right;
    case '<': return value < right;
    // Any other comparator is equality within 0.005, so 2.004 matches 2.0 but 2.006 does not.
    default: return std::fabs(value - right) < 0.005f;
    }
}

bool CompiledCondition::matches(const ConditionRow& row) const
{
    // An "or" of "and" runs: a run fails at its first false group.
    bool run = true;
    for (const Term& t : terms_) {
        // For (a)|(b)&(c), a true a returns as soon as b's group is reached; a false a resets the
        // run, and then b and c decide. An empty condition matches nothing.
        if (t.startsOr) {
            if (run)
                return true;
            run = true;
        }
        if (run)
            run = term(t, row);
    }
    return run && !terms_.empty();
}

std::vector<int> matchingRows(const CompiledCondition& condition, std::span<const ConditionRow> rows)
{
    std::vector<int> out;
    for (size_t i = 0; i < rows.size(); ++i)
        if (condition.matches(rows[i]))
            out.push_back(int(i));
    return out;
}

} // namespace qdx
