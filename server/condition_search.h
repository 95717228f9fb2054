#pragma once
// Answers the condition search (command 254) from the simulated market: a
// row of each instrument's last ten trading days, taken from its day bars
// and refreshed as the simulated time moves on, and the instruments whose
// row meets the condition (reply 27). Also the reference conditions the
// server offers (reply 252).
#include "condition_evaluator.h"
#include "instrument_universe.h"
#include "market_simulator.h"

#include <QByteArray>
#include <vector>

namespace qdx {

class ConditionSearch {
public:
    // At most this many codes in one result list.
    static constexpr int kMaxResults = 2000;
    // Rows older than this (simulated seconds) are taken again.
    static constexpr SimSeconds kRefreshSeconds = 3600;
    // Taking an instrument's day series costs the simulator tens of
    // milliseconds, so the demo searches the first shares of its table
    // rather than every instrument; the evaluation itself is cheap.
    static constexpr size_t kSearchedInstruments = 30;

    ConditionSearch(MarketSimulator& market, const InstrumentUniverse& universe);

    // The codes that meet the condition at now, as reply 27 carries them.
    QByteArray resultsPayload(const ParsedCondition& condition, SimSeconds now);
    std::vector<const Instrument*> matches(const ParsedCondition& condition, SimSeconds now);
    // The instruments the search looks at.
    const std::vector<const Instrument*>& searched() const { return searched_; }

    // "text description;" items in the region's code page.
    static QByteArray referencePayload(CodePage codePage);

private:
    void refresh(SimSeconds now);

    MarketSimulator& market_;
    const InstrumentUniverse& universe_;
    std::vector<const Instrument*> searched_;
    std::vector<ConditionRow> rows_;   // by searched_
    SimSeconds builtAt_ = 0;
    bool built_ = false;
};

} // namespace qdx
