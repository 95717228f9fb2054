#pragma once
// The payload forms of minute bars as the terminal parses them.
//
//   replies 16 / 17  full load: code; period; decimals; u16 n; n bars
//   replies 18 / 19  signal list: code; period; u16 n; "text,a,b,c,..." ';'
//   replies 106 / 107 live tail: code; period; 2 or 3 bars of 172 bytes
//
// The second number of each pair reaches only the second minute page.
#include "instrument_universe.h"
#include "market_bars.h"

#include <QByteArray>
#include <span>

namespace qdx {

QByteArray minuteFullForm(const Instrument& instrument, int period, std::span<const MinuteBar> bars);
QByteArray minuteSignalList(const Instrument& instrument, int period, std::span<const MinuteBar> bars);
// Two bars (the current bar and the forecast), or three when a bar has just
// closed (that bar, the new current bar and the forecast).
QByteArray minuteTailForm(const Instrument& instrument, int period, std::span<const MinuteBar> bars);

inline constexpr qsizetype kMinuteTailBarBytes = 172;

} // namespace qdx
