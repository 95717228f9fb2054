#pragma once
// Promotion of day signals while the day chart draws. Over the bars that are
// drawn, in order, reference signals backed by the main force become
// unconditional ones ('B' to 'A', 'S' to 'P'), and a run of bars that keeps
// going the way of the last signal is promoted too. The result is the list
// of marks to draw; the codes of promoted bars are updated so the hover
// panel reads what is drawn. Which bars get promoted therefore depends on
// the first visible bar and on the hidden columns.
#include "core/bars/k_day_bar.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qdx {

struct PromotionToggles {
    bool longShortArrows = false;   // the primary marks
    bool shortBuySell = false;      // the auxiliary marks
    bool headBottomHints = false;
};

enum class SignalMarkKind { Top, Bottom, PrimaryLong, PrimaryShort, AuxiliaryLong, AuxiliaryShort };

struct SignalMark {
    SignalMarkKind kind;
    int index;   // bar index
    friend bool operator==(const SignalMark&, const SignalMark&) = default;
};

// drawn: the indices of the visible bars that are drawn, ascending. Indices
// outside the spans are skipped.
std::vector<SignalMark> PromoteSignals(std::span<const K_DAY_BAR> bars, std::span<DayBarCodes> codes,
                                       std::span<const int> drawn, const PromotionToggles& toggles);

} // namespace qdx
