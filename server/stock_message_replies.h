#pragma once
// The demo server's stock message cards (command 37, reply 1): for a request
// "kind,rawCode;tag;" the card "code;name;t0;...;t14;" in the region's code
// page, written from the instrument's day bars as they stand: where the
// close lies against the decision, navigation and direction lines, the
// latest levels, and the same read ahead from the latest day's pivot. Text
// 14 is a note the terminal keeps but does not show.
#include "civil_time.h"
#include "instrument_universe.h"
#include "market_simulator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace qdx {

// None for a request that names no instrument of the universe.
std::optional<QByteArray> stockMessagePayload(MarketSimulator& market, const InstrumentUniverse& universe,
                                              QByteArrayView request, SimSeconds now);

} // namespace qdx
