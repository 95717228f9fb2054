/*
 * Turns each day bar's server state code into the code the chart shows. It walks the bars in
 * order, keeping a position state that starts unknown and a counter of bars since the last shown
 * signal. DeriveDayCodes writes display and breakLevel and clears promoted. Add signals come from
 * addSignal, and breakouts come from dayBreakoutAt for bars left without a main signal.
 * DayCodesCache keeps one derived copy and copies its three fields into the caller's codes, so
 * repeated drawings skip the walk until the cache is invalidated or the count or region changes.
 */
#include "core/signals/day_codes.h"

#include "core/signals/breakouts.h"

#include <algorithm>

namespace qdx {

namespace {

enum class Position { unknown, holdingLong, holdingShort };

bool isOneOf(char c, const char* set)
{
    for (; *set; ++set)
        if (c == *set)
            return true;
    return false;
}

// The add signals: a bar that closes well beyond the decision price on the
// side of the position, beyond the navigation line, near its extreme.
char addSignal(const K_DAY_BAR& bar, char code)
{
    // Guards the division below, so a zero, negative or NaN decision price gives no add signal.
    if (!(bar.decision > 0))
        return 0;
    // Percent distance of the close from the decision price, e.g. close 103 with decision 100
    // gives 3, past the 1.5 threshold for 'b'.
    const double d = (bar.close - bar.decision) * 100 / bar.decision;
    const double thirdOfRange = (bar.high - bar.low) / 3;
    // A short add needs the close at or below navigation, a down bar, and the close within the
    // lowest third of the range, e.g. with low 10 and high 13 the close must be at most 11.
    if ((code == 'S' || code == 'F') && bar.navigation >= bar.close && d < -1.5 && bar.close <= bar.open
        && thirdOfRange >= bar.close - bar.low)
        return 's';
    if ((code == 'B' || code == 'H') && bar.navigation <= bar.close && d > 1.5 && bar.close >= bar.open
        && thirdOfRange >= bar.high - bar.close)
        return 'b';
    return 0;
}

} // namespace

void DeriveDayCodes(std::span<const K_DAY_BAR> bars, std::span<DayBarCodes> codes, Region region)
{
    const std::size_t n = std::min(bars.size(), codes.size());
    Position position = Position::unknown;
    int sinceSignal = 3;   // bars since the last shown signal; only "< 3" matters
    for (std::size_t i = 0; i < n; ++i) {
        const K_DAY_BAR& bar = bars[i];
        DayBarCodes& out = codes[i];
        const char c = bar.stateCode();
        // Only 'H', 'F', 'b' and 's' show as they come; every other code starts blank until the
        // position machine or the breakout rule sets it.
        out.display = isOneOf(c, "HFbs") ? c : ' ';
        out.promoted = 0;
        out.breakLevel = 0;

        // The first directional code only settles the position, so a 'B' or 'S' that matches it
        // falls through below and shows nothing.
        if (position == Position::unknown) {
            if (isOneOf(c, "SFDs"))
                position = Position::holdingShort;
            else if (isOneOf(c, "BHUb"))
                position = Position::holdingLong;
        }

        // 'A' and 'P' always show and flip the position, while 'B' and 'S' show only against the
        // side held.
        if (c == 'A' || (c == 'B' && position == Position::holdingShort)) {
            out.display = c;
            position = Position::holdingLong;
            sinceSignal = 0;
        } else if (c == 'P' || (c == 'S' && position == Position::holdingLong)) {
            out.display = c;
            position = Position::holdingShort;
            sinceSignal = 0;
        } else if (sinceSignal < 3) {
            if (const char add = addSignal(bar, c))
                out.display = add;
        }

        // A breakout may replace 'H', 'F', an add code or a blank, but never a shown main signal.
        if (!isOneOf(out.display, "BSAP")) {
            if (const std::optional<Breakout> breakout = dayBreakoutAt(bars, i, region)) {
                out.display = breakout->display;
                out.breakLevel = breakout->level;
            }
        }
        // Capped at 3 so the counter stays bounded over long series.
        sinceSignal = std::min(sinceSignal + 1, 3);
    }
}

void DayCodesCache::applyTo(std::span<const K_DAY_BAR> bars, std::span<DayBarCodes> codes, Region region)
{
    const std::size_t n = std::min(bars.size(), codes.size());
    // Derivation starts from a copy of the caller's codes, so fields DeriveDayCodes leaves alone
    // ride along; only the three derived fields are copied back below, keeping the caller's hidden
    // flags.
    if (!valid_ || derived_.size() != n || region_ != region) {
        derived_.assign(codes.begin(), codes.begin() + std::ptrdiff_t(n));
        DeriveDayCodes(bars.first(n), derived_, region);
        region_ = region;
        valid_ = true;
        ++derivations_;
    }
    for (std::size_t i = 0; i < n; ++i) {
        codes[i].display = derived_[i].display;
        codes[i].promoted = derived_[i].promoted;
        codes[i].breakLevel = derived_[i].breakLevel;
    }
}

} // namespace qdx
