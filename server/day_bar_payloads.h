#pragma once
// The payload forms of day bars as the terminal parses them. Bars come from
// the market simulator (market_bars.h); the instrument names the series.
//
//   reply 2    binary form: code; decimals; u16 n; n binary bars
//   reply 9    profit figures, message form: code,amount,rate
//   reply 14   energy list: code; then one item per bar
//   reply 105  live tail: code; two binary bars with volume
//   reply 109  a first byte naming the form, then the form:
//              100 / 101 letter form (full / update), 10 / 11 / 12 tagged form
//              (full / older / latest), 1 comma form (older), 20 tagged profit
//
// The letter and tagged forms write prices as integers relative to the bar's
// close K in price units (K - value), so K's item comes first.
#include "instrument_universe.h"
#include "market_bars.h"

#include <QByteArray>
#include <span>

namespace qdx {

enum DayUpdateForm : uint8_t {
    kDayOlderComma = 1,
    kDayFullTagged = 10,
    kDayOlderTagged = 11,
    kDayLatestTagged = 12,
    kDayProfitTagged = 20,
    kDayFullLetter = 100,
    kDayUpdateLetter = 101,
};

// "kind,rawCode,decimals,total,first,n;" then per bar its time and items.
QByteArray letterDayForm(const Instrument& instrument, std::span<const DayBar> bars, int total, int first);
// "kind,rawCode,decimals,n;" then per bar its time and items.
QByteArray taggedDayForm(const Instrument& instrument, std::span<const DayBar> bars);
// "kind,rawCode,n;" then per bar its time and 17 comma fields.
QByteArray commaDayForm(const Instrument& instrument, std::span<const DayBar> bars);
// "code;decimals;" u16 n, then per bar the binary values and four text fields.
QByteArray binaryDayForm(const Instrument& instrument, std::span<const DayBar> bars);
QByteArray profitMessage(const Instrument& instrument, const ProfitFigures& profit);
// "kind,rawCode,A<amount>,B<rate>".
QByteArray taggedProfitForm(const Instrument& instrument, const ProfitFigures& profit);
// "code;" and two 112-byte bars: the latest day and the placeholder.
QByteArray dayTailForm(const Instrument& instrument, const DayBar& latest, const DayBar& placeholder);
QByteArray dayEnergyList(const Instrument& instrument, std::span<const DayBar> bars);

// Reply 109: the form's first byte, then the form.
QByteArray dayUpdatePayload(DayUpdateForm form, const QByteArray& body);

inline constexpr qsizetype kDayTailBarBytes = 112;

} // namespace qdx
