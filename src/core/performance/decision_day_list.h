#pragma once
// The decision-day performance list: for every signal day of a day series,
// the profit a one-lot position made from the previous signal, once at the
// centre of the day's range and once at the decision price (the open when
// the decision lies outside the range), with both totals on the last line.
// The lines are comma-separated text, for the list window and for saving.
#include "core/bars/day_series.h"
#include "core/config/region.h"

#include <QStringList>

namespace qdx {

// Nothing for a series of 2 bars or fewer. The codes are derived here on a
// copy, so signals the chart promoted while drawing still count.
QStringList decisionDayLines(const DaySeries& series, Region region);

// The list window's title.
QString decisionDayListTitle();

} // namespace qdx
