#pragma once
// The six ways the trading page simulates an account: a price rule (the
// decision price, or the open when the decision lies outside the day's range;
// or the centre of the day's range) times a lot rule (7 then 2 then 1; 8 then
// 2; all 10 at once). The method number 0..5 is what the setting stores.
#include <QString>
#include <optional>

namespace qdx {

enum class PriceRule { DecisionOrOpen, Centre };
enum class LotRule { SevenTwoOne, EightTwo, AllAtOnce };

struct GainCalcMethod {
    static constexpr int kCount = 6;
    static constexpr int kDefault = 2;
    static constexpr int kPositionLimit = 10;   // lots

    int index = kDefault;

    // A stored value outside 0..5, or none, gives the default.
    static GainCalcMethod fromStored(std::optional<int> stored);

    PriceRule priceRule() const { return index / 3 == 0 ? PriceRule::DecisionOrOpen : PriceRule::Centre; }
    LotRule lotRule() const { return static_cast<LotRule>(index % 3); }
    // Lots bought or sold at a signal.
    int initialLots() const;
    // The combo box item of method i (0..5), in the current text mode.
    static QString caption(int i);
};

} // namespace qdx
