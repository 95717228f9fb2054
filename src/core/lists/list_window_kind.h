#pragma once
// The sixteen ranking and pick list windows: eleven with an upper grid of
// strong or positive entries above a lower grid of weak or negative ones,
// five with a single grid. Each is created once and refilled from the last
// payload of its list.
#include "core/config/region.h"

#include <QString>
#include <QStringList>

namespace qdx {

enum class TwoGridList {
    EnergyDay,           // reply 4, a heading record first
    EnergyReal,          // reply 7
    SelectEnd,           // reply 15, after-hours header
    SelectReal,          // reply 15, real-time header
    PickDecision,        // reply 22 section 1
    PickTopBottom,       // sections 2 (tops, lower) and 3 (bottoms, upper)
    PickOverBoughtSold,  // sections 4 (over-bought, lower) and 5 (over-sold, upper)
    PickEnergy3Days,     // sections 6 and 7
    PickEnergy6Days,     // sections 8 and 9
    PickContinued,       // sections 10 (long, upper) and 11 (short, lower)
    UserPick,            // reply 26, the last list that arrived
};
inline constexpr int kTwoGridListCount = 11;

enum class SingleGridList {
    BuyList,          // reply 8, sign above 0
    SellList,         // reply 8, the others
    GainMoney,        // reply 10
    GainPercent,      // reply 11
    ConditionSearch,  // reply 27
};
inline constexpr int kSingleGridListCount = 5;

// The window's title (its caption before any counts).
QString twoGridTitle(TwoGridList list);
// Code and name titles, then the list's further column titles (the user
// pick list has its own).
QStringList twoGridColumnTitles(TwoGridList list, Region region);

// The caption base ("參考買進各股", ...) and whether the caption carries the
// row count.
QString singleGridTitle(SingleGridList list);
bool singleGridCounted(SingleGridList list);
QStringList singleGridColumnTitles(SingleGridList list, Region region);

// "%s [共有 %d ]".
QString countedCaption(const QString& base, int count);

// The hint every list grid shows.
QString listGridHint();
// The close button of every list window.
QString listCloseCaption(Region region);

} // namespace qdx
