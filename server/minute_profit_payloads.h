#pragma once
// The minute signal list of the terminal's minute profit study (list reply
// 200, sub-type 10), built from the same minute bars the minute chart gets:
//
//   10;kind;rawCode;period;n;k;t..,S..,O..,H..,L..,N..,T..,A..;...
//
// one record per signal of the bars' reference position, oldest first, and
// the forecast bar last (time -1, no state), split into payloads of at most
// recordsPerPayload records; k is the index of each payload's first record.
//
// States: "B" and "S" open a long or short position at the turning price T
// (the navigation line of the bar before, where the close crossed it); a
// stop closes at the bar's close with two letters, the side closed first:
// "BL"/"SL" stop loss, "BP"/"SP" stop profit; a crossing against the
// position closes it at the exit price A (the same navigation value) with
// "BRS" or "SRB" and opens the other side with a record of its own for the
// same bar.
#include "instrument_universe.h"
#include "market_bars.h"

#include <QByteArray>
#include <span>
#include <vector>

namespace qdx {

inline constexpr int kProfitRecordsPerPayload = 20;

std::vector<QByteArray> minuteProfitPayloads(const Instrument& instrument, int period,
                                             std::span<const MinuteBar> bars,
                                             int recordsPerPayload = kProfitRecordsPerPayload);

} // namespace qdx
