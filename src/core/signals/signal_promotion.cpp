/*
 * Walks only the drawn bar indices in ascending order, turning display codes into chart marks and
 * rewriting some codes in place through promote, which sets display and promoted together. One run
 * counter carries across the walk. It starts at 1 or -1 on a 'B' or 'S' and grows while later
 * quiet bars keep going that way. A run past two bars whose bar closes on the matching side of
 * navigation is promoted. Because run follows drawn order, skipped indices change which bars get
 * promoted.
 */
#include "core/signals/signal_promotion.h"

#include "core/signals/bar_readings.h"

#include <algorithm>

namespace qdx {

namespace {

void promote(DayBarCodes& codes, char code)
{
    codes.display = code;
    codes.promoted = code;
}

} // namespace

std::vector<SignalMark> PromoteSignals(std::span<const K_DAY_BAR> bars, std::span<DayBarCodes> codes,
                                       std::span<const int> drawn, const PromotionToggles& toggles)
{
    std::vector<SignalMark> marks;
    const int n = static_cast<int>(std::min(bars.size(), codes.size()));
    const bool anyArrows = toggles.longShortArrows || toggles.shortBuySell;
    int run = 0;   // > 0: bars going long since a 'B'; < 0: going short since an 'S'
    for (const int i : drawn) {
        if (i < 0 || i >= n)
            continue;
        const K_DAY_BAR& bar = bars[std::size_t(i)];
        DayBarCodes& code = codes[std::size_t(i)];

        if (toggles.headBottomHints && code.display == 'H') {
            marks.push_back({SignalMarkKind::Top, i});
        } else if (anyArrows && (code.display == 'S' || code.display == 'P')) {
            // A short signal becomes primary when it is already 'P' or when mainSum5 is below 1;
            // bar 0 is kept out of the mainSum5 test.
            if (toggles.longShortArrows && (code.display == 'P' || (i > 0 && mainSum5(bars, i) < 1))) {
                run = 0;
                promote(code, 'P');
                marks.push_back({SignalMarkKind::PrimaryShort, i});
            } else if (toggles.shortBuySell) {
                marks.push_back({SignalMarkKind::AuxiliaryShort, i});
            }
        }

        if (toggles.headBottomHints && code.display == 'F') {
            marks.push_back({SignalMarkKind::Bottom, i});
        } else if (anyArrows && (code.display == 'B' || code.display == 'A')) {
            // The long test mirrors the short one, with mainSum5 of 0 or more counting as backed.
            if (toggles.longShortArrows && (code.display == 'A' || (i > 0 && mainSum5(bars, i) >= 0))) {
                run = 0;
                promote(code, 'A');
                marks.push_back({SignalMarkKind::PrimaryLong, i});
            } else if (toggles.shortBuySell) {
                marks.push_back({SignalMarkKind::AuxiliaryLong, i});
            }
        }

        // Runs on the display after promotion, so a bar turned into 'A' or 'P' falls to default
        // and leaves run at 0, while an unpromoted 'B' or 'S' restarts it.
        switch (code.display) {
        case 'B': run = 1; break;
        case 'S': run = -1; break;
        // Quiet bars extend the run. E.g. after a 'B' (run 1), two bars with positive mainForce or
        // a close at or above navigation reach 3, and if the second closes at or above navigation
        // it is promoted to 'A'.
        case ' ': case 'H': case 'F': case 'U': case 'D':
            if (run > 0 && (bar.mainForce > 0 || bar.close >= bar.navigation))
                ++run;
            if (run < 0 && (bar.mainForce < 0 || bar.close <= bar.navigation))
                --run;
            break;
        // Any other code, such as 'b', 's', 'A' or 'P', ends the run.
        default: run = 0; break;
        }

        // run is reset on promotion, so the next promotion needs a fresh run.
        if (toggles.longShortArrows && run > 2 && bar.close >= bar.navigation) {
            run = 0;
            promote(code, 'A');
            marks.push_back({SignalMarkKind::PrimaryLong, i});
        }
        if (toggles.longShortArrows && run < -2 && bar.close <= bar.navigation) {
            run = 0;
            promote(code, 'P');
            marks.push_back({SignalMarkKind::PrimaryShort, i});
        }
    }
    return marks;
}

} // namespace qdx
