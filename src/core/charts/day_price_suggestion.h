#pragma once
// The price range the day chart's hover panel suggests on a reference
// signal bar, and the option strikes it names for the Taiwan index futures.
#include "core/bars/k_day_bar.h"
#include "core/bars/series_header.h"
#include "core/config/region.h"

#include <optional>

namespace qdx {

struct SuggestedRange {
    double from = 0;   // the suggested entry price
    double to = 0;     // the bar's high (long) or low (short)
    bool isLong = true;
};

// The entry price from the decision price D and the open O, by the bands of
// the open around D; O itself outside every band or without a positive D.
double suggestedEntryPrice(double decision, double open, bool isLong);

// For a bar whose display code is 'A' or 'B' (long) or 'S' or 'P' (short):
// from the server's reference price when it sent one, else from the entry
// price pulled into the bar's range and, in the Taiwan region for codes
// that sort before 'A', cut to the tick grid. Nothing for other codes.
std::optional<SuggestedRange> suggestedRange(const K_DAY_BAR& bar, char display, Region region,
                                             const CodeFlags& flags);

// Strike of the put bought on a short signal and of the call bought on a
// long one, in whole hundreds below (long) or above (short) the decision
// price; 0 when the decision price is not a usable number.
int optionStrike(double decision, bool isLong);

} // namespace qdx
