#pragma once
// The values the data server computes for the terminal: decision price,
// navigation and direction lines, energies, inventories, reference price,
// state codes and profit figures, for day bars and minute bars. The model
// (docs/demo-market.md) in short:
//   decision = previous bar's pivot (high + low + close) / 3
//   navigation, direction = 10- and 60-bar average close
//   energies = the four classes' net flows (sum to zero); mainRatio = mainForce / volume x 100
//   inventory = windowed sums of the flows; inventory level, average and trend
//   states: a reference position that turns where the close crosses the
//   navigation line, with add, top, bottom, over-bought and over-sold codes
//   for days, and stop-loss and stop-profit exits for minutes.
#include "market_bars.h"
#include "price_process.h"
#include "core/text/code_page.h"

#include <span>

namespace qdx {

// A minute bar's raw values: the minutes of one bar period summed.
struct RawBin {
    SimSeconds end = 0;        // scheduled end of the period (local time)
    qint64 open = 0, high = 0, low = 0, close = 0;
    qint64 volume = 0;
    qint64 retail = 0, midHolder = 0, largeHolder = 0, mainForce = 0;
    double turnover = 0;
    bool closed = true;        // false while the period is still trading
};

// One day bar per raw day, in order. The first bars lack the history the
// averages need; callers compute a warm-up before the bars they show.
std::vector<DayBar> computeDayBars(std::span<const RawDay> days, const InstrumentProfile& profile);

// The trailing bar of a day series: time 0, the last close as its prices,
// and the decision and lines projected for the next trading day (the next
// bar's decision is this bar's pivot; the averages assume an unchanged close).
DayBar projectedDayBar(std::span<const DayBar> bars, const InstrumentProfile& profile);

// Following the day codes with one lot: long from 'A' or 'B', short from
// 'S' or 'P', the open position valued at the last close. The placeholder
// is skipped.
ProfitFigures profitFigures(std::span<const DayBar> bars, const InstrumentProfile& profile);

// Minute bars of one period. marginWording picks the margin-trading texts
// (China A shares) for the signal texts instead of the futures texts.
std::vector<MinuteBar> computeMinuteBars(std::span<const RawBin> bins, const InstrumentProfile& profile,
                                         int period, CodePage codePage, bool marginWording);

// The forecast bar that ends a minute series (time -1).
MinuteBar forecastMinuteBar(std::span<const MinuteBar> bars, const InstrumentProfile& profile);

// A price in units written with the decimals: 1234 with 2 gives "12.34".
QByteArray formatUnits(qint64 units, int decimals);
// A value known to be a multiple of 10^-decimals, in units.
qint64 unitsOf(double value, int decimals);

} // namespace qdx
