#pragma once
// What the simulated market takes from an instrument: where its price sits,
// how much it moves and trades, its tick, its price limit, its hours and the
// stream of the seed that drives it. Derived from the instrument's kind,
// market, decimals and code alone, so the same instrument behaves the same
// whatever else the universe holds.
#include "trading_calendar.h"

#include <QtGlobal>

namespace qdx {

struct Instrument;

struct InstrumentProfile {
    MarketHours hours = MarketHours::ChinaStocks;
    int decimals = 2;
    qint64 scale = 100;              // 10^decimals: one price unit is 1/scale
    double basePrice = 10;           // the level the price wanders around
    double dailyVolatility = 0.02;   // standard deviation of a day's log return
    double baseVolume = 1e5;         // a typical day's volume
    double priceLimit = 0;           // largest move from the previous close, as a fraction; 0 none
    double lotValue = 100;           // money per 1.0 of price for one lot (profit figures)
    bool bandedTicks = false;        // Taiwan stocks: tick by price band
    bool warrant = false;            // with banded ticks: the warrant bands
    qint64 tickUnits = 1;            // otherwise: the tick in price units
    quint64 key = 0;                 // names the instrument's random streams
};

// seed is the server's seed; the profile's draws (base price, volume) come
// from the instrument's own stream of it.
InstrumentProfile profileFor(const Instrument& instrument, bool taiwan, quint32 seed);

// The tick in price units at a price (in units).
qint64 tickUnitsAt(const InstrumentProfile& profile, qint64 priceUnits);

// The nearest price on the tick grid, in price units, at least one tick.
qint64 roundToTick(const InstrumentProfile& profile, double price);

// FNV-1a over the bytes: a platform-independent key for an instrument's code.
quint64 stableHash(const char* bytes, qsizetype size, quint64 basis = 0xcbf29ce484222325ull);

} // namespace qdx
