#include "core/charts/day_price_suggestion.h"

#include "core/bars/bar_math.h"

#include <cmath>

namespace qdx {

namespace {


// The long bands, tried from the top: an open above the decision price
// enters a little above D, an open below it a little above D as well, since
// the long side waits for the price to come back over the line.
double longEntry(double d, double o)
{
    if (o >= 1.025 * d) return 1.015 * d;
    if (o >= 1.02 * d) return 1.01 * d;
    if (o >= 1.015 * d) return 1.009 * d;
    if (o >= 1.01 * d) return 1.007 * d;
    if (o >= 1.005 * d) return 1.005 * d;
    if (o >= d) return 1.002 * d;
    if (o <= 0.98 * d) return 1.005 * d;
    if (o <= 0.985 * d) return 1.006 * d;
    if (o <= 0.99 * d) return 1.007 * d;
    if (o <= 0.995 * d) return 1.006 * d;
    if (o < d) return 1.005 * d;
    return o;
}

double shortEntry(double d, double o)
{
    if (o <= 0.975 * d) return 0.98 * d;
    if (o <= 0.98 * d) return 0.985 * d;
    if (o <= 0.985 * d) return 0.99 * d;
    if (o <= 0.99 * d) return 0.993 * d;
    if (o <= 0.995 * d) return 0.996 * d;
    if (o <= d) return 0.999 * d;
    if (o >= 1.015 * d) return 0.999 * d;
    if (o >= 1.01 * d) return 0.998 * d;
    if (o >= 1.005 * d) return 0.997 * d;
    if (o > d) return 0.996 * d;
    return o;
}

} // namespace

double suggestedEntryPrice(double decision, double open, bool isLong)
{
    if (!(decision > 0) || !std::isfinite(decision) || !std::isfinite(open))
        return open;
    return isLong ? longEntry(decision, open) : shortEntry(decision, open);
}

std::optional<SuggestedRange> suggestedRange(const K_DAY_BAR& bar, char display, Region region,
                                             const CodeFlags& flags)
{
    bool isLong = false;
    if (display == 'A' || display == 'B')
        isLong = true;
    else if (display != 'S' && display != 'P')
        return std::nullopt;
    SuggestedRange range;
    range.isLong = isLong;
    range.to = isLong ? bar.high : bar.low;
    if (bar.refPrice > 0) {
        range.from = bar.refPrice;
        return range;
    }

    double p = suggestedEntryPrice(bar.decision, bar.open, isLong);
    // An entry the bar never traded at is pulled toward the bar by the
    // smallest of three steps that reaches it.
    if (isLong && p < bar.low) {
        if (p * 1.005 >= bar.low) p *= 1.005;
        else if (p * 1.0075 >= bar.low) p *= 1.0075;
        else p *= 1.01;
    } else if (!isLong && p > bar.high) {
        if (p * 0.995 <= bar.high) p *= 0.995;
        else if (p * 0.9925 <= bar.high) p *= 0.9925;
        else p *= 0.99;
    }
    if (region == Region::Taiwan && flags.belowLetters) {
        p = FloorToTick(p, flags.warrant, region).price;
        range.to = FloorToTick(range.to, flags.warrant, region).price;
    }
    if (p > bar.high || p < bar.low)
        p = (bar.high + bar.low) / 2;
    range.from = p;
    return range;
}

int optionStrike(double decision, bool isLong)
{
    const double hundreds = isLong ? (decision + 100) * 0.01 - 1 : (decision - 100) * 0.01 + 1;
    if (!std::isfinite(hundreds) || std::fabs(hundreds) > 2.0e7)
        return 0;
    return static_cast<int>(std::trunc(hundreds)) * 100;
}

} // namespace qdx
