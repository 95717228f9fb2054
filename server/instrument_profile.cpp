/*
 * Builds the simulation profile of one instrument: its decimals and scale, base price, daily
 * volatility, typical volume, price limit, lot value and tick. profileFor hashes the instrument's
 * kind and code into a stable key, seeds a random generator with that key XOR the server seed, and
 * passes the profile to a foreign, Taiwan or China routine chosen by kind and the taiwan flag.
 * Those routines pick ranges by kind and board, draw levels and volumes log-uniformly, and for
 * some kinds overwrite the draw with fixed levels from tables of well-known instruments. A final
 * floor keeps the base price at least 150 ticks. tickUnitsAt and roundToTick turn prices into
 * ticks, using price bands when the profile asks for them.
 */
#include "instrument_profile.h"

#include "instrument_universe.h"
#include "seeded_random.h"

#include <cmath>
#include <cstring>

namespace qdx {

namespace {

// A well-known instrument's level and, where it differs from its kind's,
// its volatility and tick.
struct KnownLevel {
    uint16_t kind;
    const char* rawCode;
    double price;
    double volatility;   // 0: the kind's
    int tickUnits;       // 0: one unit
};

// Entries match on both kind and raw code, so "000001" under kind 1 and under kind 2 are two
// different instruments with different levels.
constexpr KnownLevel kKnownChina[] = {
    {1, "000001", 3200, 0, 0},  {1, "000016", 2500, 0, 0},  {1, "000300", 3800, 0, 0},
    {2, "399001", 10500, 0, 0}, {2, "399006", 2100, 0, 0},  {1, "600000", 7.5, 0, 0},
    {1, "600036", 33, 0, 0},    {1, "600519", 1650, 0, 0},  {1, "601318", 45, 0, 0},
    {2, "000001", 11, 0, 0},    {2, "000002", 8, 0, 0},     {2, "000858", 140, 0, 0},
    {2, "002594", 250, 0, 0},   {2, "300750", 190, 0, 0},
};

constexpr KnownLevel kKnownTaiwan[] = {
    {96, "2330", 900, 0, 0},   {96, "2317", 180, 0, 0},    {96, "2454", 1200, 0, 0},
    {96, "2412", 120, 0.012, 0}, {96, "2881", 85, 0, 0},   {96, "2882", 60, 0, 0},
    {96, "1101", 35, 0, 0},    {96, "1216", 80, 0, 0},     {96, "1301", 60, 0, 0},
    {96, "2002", 28, 0, 0},    {160, "0000", 17000, 0, 0}, {160, "0001", 900, 0, 0},
    {160, "0002", 1800, 0, 0}, {160, "0003", 230, 0, 0},   {160, "0004", 15000, 0, 0},
    {160, "0005", 16000, 0, 0},
};

// Commodity futures by product (third and fourth characters of the code).
struct ProductLevel {
    const char* product;
    double price;
    int tickUnits;
};

constexpr ProductLevel kProducts[] = {
    {"cu", 72000, 10}, {"al", 19500, 5}, {"zn", 23000, 5}, {"au", 460, 2},   {"ag", 5800, 1},
    {"rb", 3700, 1},   {"jd", 4100, 1},  {"pp", 7500, 1},  {"eg", 4500, 1},  {"cs", 2700, 1},
    {"jm", 1500, 5},   {"lh", 16000, 5}, {"SR", 6300, 1},  {"CF", 15500, 5}, {"MA", 2500, 1},
    {"RM", 2600, 1},   {"FG", 1700, 1},  {"OI", 8500, 1},  {"sc", 560, 1},   {"lu", 4300, 1},
    {"bc", 62000, 10},
};

struct ForeignLevel {
    const char* rawCode;
    double price;
    double volatility;
};

// Matched on raw code alone, whatever the market, so every instrument of the foreign kind with one
// of these codes gets the same level and volatility.
constexpr ForeignLevel kForeignLevels[] = {
    {"USIND", 38000, 0.01},  {"USTEC", 16000, 0.013}, {"USCMP", 5000, 0.011}, {"JPIDX", 38000, 0.012},
    {"HKIDX", 18000, 0.014}, {"UKIDX", 8000, 0.009},  {"DEIDX", 18000, 0.011}, {"FRIDX", 7500, 0.011},
    {"KRIDX", 2600, 0.012},  {"SGIDX", 3300, 0.008},  {"USDCNY", 7.2, 0.002},  {"EURUSD", 1.08, 0.005},
    {"USDJPY", 150, 0.006},  {"GBPUSD", 1.27, 0.005}, {"AUDUSD", 0.66, 0.006}, {"USDHKD", 7.8, 0.001},
    {"USDCHF", 0.88, 0.005}, {"EURJPY", 162, 0.006},  {"XAUUSD", 2300, 0.01},  {"XAGUSD", 27, 0.018},
    {"XPTUSD", 950, 0.015},  {"XPDUSD", 1000, 0.02},
};

// Uniform on a log scale: price levels and volumes spread over decades.
double logUniform(SeededRandom& random, double low, double high)
{
    // The draw is shifted right 11 bits and scaled by 2^-53, which gives u in [0, 1) when next()
    // yields 64 bits; low·(high/low)^u then spreads evenly over the log range, e.g. low 3, high
    // 80, u 0.5 gives 3·√26.67 ≈ 15.49.
    const double u = static_cast<double>(random.next() >> 11) * 0x1.0p-53;
    return low * std::exp(u * std::log(high / low));
}

qint64 power10(int decimals)
{
    // Example: 2 decimals give a scale of 100, so 12.34 is 1234 units.
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    return scale;
}

bool isTaiwanWarrant(const Instrument& instrument)
{
    const QByteArray& code = instrument.rawCode;
    // "012345" counts as a warrant; "001234" and any code not six characters long do not.
    return code.size() == 6 && code[0] == '0' && code[1] != '0';
}

// The bond futures of the Taiwan showcase: A010 to A012.
bool isTaiwanBondFutures(const Instrument& instrument)
{
    const QByteArray& code = instrument.rawCode;
    // Accepts exactly A010, A011 and A012; A013 or A01x with a letter fails the digit range.
    return code.size() == 4 && code.startsWith("A01") && code[3] >= '0' && code[3] <= '2';
}

void applyKnown(InstrumentProfile& profile, std::span<const KnownLevel> table, const Instrument& instrument)
{
    for (const KnownLevel& known : table) {
        // Returns at the first match, so a known entry only replaces the fields it sets and leaves
        // the drawn volume alone.
        if (known.kind == instrument.kind && instrument.rawCode == known.rawCode) {
            profile.basePrice = known.price;
            if (known.volatility > 0)
                profile.dailyVolatility = known.volatility;
            if (known.tickUnits > 0)
                profile.tickUnits = known.tickUnits;
            return;
        }
    }
}

void chinaProfile(InstrumentProfile& p, const Instrument& instrument, SeededRandom& random)
{
    switch (instrument.kind) {
    case kKindShanghai:
    case kKindShenzhen:
        switch (instrument.market) {
        case kBoardIndex:
            p.basePrice = logUniform(random, 1000, 6000);
            p.dailyVolatility = 0.012;
            p.baseVolume = logUniform(random, 5e7, 4e8);
            p.lotValue = 1;
            break;
        case kBoardA:
            p.basePrice = logUniform(random, 3, 80);
            p.dailyVolatility = 0.022;
            p.baseVolume = logUniform(random, 5e4, 2e6);
            p.priceLimit = 0.10;
            break;
        case kBoardB:
            // Shanghai quotes in US dollars with three decimals, Shenzhen in
            // Hong Kong dollars with two.
            p.basePrice = instrument.kind == kKindShanghai ? logUniform(random, 0.3, 3) : logUniform(random, 2, 15);
            p.dailyVolatility = 0.02;
            p.baseVolume = logUniform(random, 1e4, 3e5);
            p.priceLimit = 0.10;
            break;
        case kBoardFund:
            p.basePrice = logUniform(random, 0.8, 4);
            p.dailyVolatility = 0.012;
            p.baseVolume = logUniform(random, 1e5, 5e6);
            p.priceLimit = 0.10;
            break;
        case kBoardBond:
            // logUniform(1, 2) − 1 lies in [0, 1), so bond prices fall between 97 and 104.
            p.basePrice = 97 + 7 * (logUniform(random, 1, 2) - 1);
            p.dailyVolatility = 0.0025;
            p.baseVolume = logUniform(random, 1e3, 5e4);
            p.lotValue = 10;
            break;
        case kBoardConvertible:
            p.basePrice = logUniform(random, 100, 160);
            p.dailyVolatility = 0.013;
            p.baseVolume = logUniform(random, 1e4, 5e5);
            p.lotValue = 10;
            break;
        case kBoardRepo:
            p.basePrice = logUniform(random, 1.5, 3.5);
            p.dailyVolatility = 0.03;
            p.baseVolume = logUniform(random, 1e6, 1e7);
            p.lotValue = 1000;
            break;
        default:
            p.basePrice = logUniform(random, 5, 30);
            p.dailyVolatility = 0.015;
            p.baseVolume = logUniform(random, 1e3, 1e5);
            p.priceLimit = 0.10;
            break;
        }
        applyKnown(p, kKnownChina, instrument);
        break;
    case kKindIndexProduct:
        // Market 1 takes its level from the first two characters of the code; any other product
        // gets 3800, 2600, 5600 or 6000 by that test, and other markets get a random level.
        if (instrument.market == 1) {
            const QByteArray product = instrument.rawCode.left(2);
            p.basePrice = product == "IF" ? 3800 : product == "IH" ? 2600 : product == "IC" ? 5600 : 6000;
            p.dailyVolatility = 0.014;
            p.baseVolume = logUniform(random, 5e4, 2e5);
            p.priceLimit = 0.10;
            p.lotValue = 300;
        } else {
            p.basePrice = logUniform(random, 20, 150);
            p.dailyVolatility = 0.05;
            p.baseVolume = logUniform(random, 1e3, 3e4);
            p.lotValue = 100;
        }
        // Set after both branches, so every product of this kind moves in steps of 2 units.
        p.tickUnits = 2;   // 0.2 at one decimal
        break;
    case kKindFutures: {
        // The loop does not break, and a product not in the table keeps 1000 and whatever tick the
        // profile already had; the level is then jittered by up to ±5%.
        const QByteArray product = instrument.rawCode.mid(2, 2);
        p.basePrice = 1000;
        for (const ProductLevel& level : kProducts) {
            if (product == level.product) {
                p.basePrice = level.price;
                p.tickUnits = level.tickUnits;
            }
        }
        p.basePrice *= logUniform(random, 0.95, 1.05);
        p.dailyVolatility = product == "au" ? 0.01 : 0.015;
        p.baseVolume = logUniform(random, 1e5, 8e5);
        p.priceLimit = 0.07;
        p.lotValue = 10;
        break;
    }
    case kKindSpot: {
        const double low[] = {2000, 800, 8000};
        // Market is clamped to 1..3 before indexing low[], so 0 behaves like 1 and anything above
        // 3 like 3; each range spans a factor of six.
        const int market = std::clamp<int>(instrument.market, 1, 3) - 1;
        p.basePrice = logUniform(random, low[market], low[market] * 6);
        p.dailyVolatility = 0.013;
        p.baseVolume = logUniform(random, 1e3, 5e4);
        p.lotValue = 10;
        break;
    }
    default:
        break;
    }
}

void taiwanProfile(InstrumentProfile& p, const Instrument& instrument, SeededRandom& random)
{
    switch (instrument.kind) {
    case kKindListed:
    case kKindOverTheCounter:
        p.bandedTicks = true;
        p.priceLimit = 0.10;
        p.lotValue = 1000;
        if (isTaiwanWarrant(instrument)) {
            p.warrant = true;
            p.basePrice = logUniform(random, 0.3, 5);
            p.dailyVolatility = 0.06;
            p.baseVolume = logUniform(random, 100, 5000);
            p.priceLimit = 0;
        } else {
            p.basePrice = logUniform(random, 10, 600);
            p.dailyVolatility = instrument.kind == kKindListed ? 0.019 : 0.023;
            p.baseVolume = logUniform(random, 500, 5e4);
        }
        break;
    case kKindTaiwanIndex:
        if (instrument.market == 1 && isTaiwanBondFutures(instrument)) {
            // Ten-year government bond futures: quoted near par with two
            // decimals, a tick of 0.05, moving a few tenths of a percent a day.
            p.basePrice = 130;
            p.dailyVolatility = 0.003;
            p.baseVolume = logUniform(random, 500, 5000);
            p.priceLimit = 0.03;
            p.lotValue = 50000;
            p.tickUnits = 5;
        } else if (instrument.market == 1) {
            // An empty code is treated as series 'A' because front() on an empty array must not be
            // called.
            const char series = instrument.rawCode.isEmpty() ? 'A' : instrument.rawCode.front();
            // The last three digits give the group: "A005" yields 5, (5 − 1) / 3 = 1, a level of
            // 900; a non-numeric tail yields 0 and (0 − 1) / 3 truncates to group 0.
            const int group = (instrument.rawCode.right(3).toInt() - 1) / 3;   // near/next/quarter of one index
            p.basePrice = series == 'B' ? 17000 : group == 0 ? 17000 : group == 1 ? 900 : 1800;
            p.dailyVolatility = 0.013;
            p.baseVolume = logUniform(random, 5e4, 2e5);
            p.priceLimit = 0.10;
            p.lotValue = series == 'B' ? 50 : 200;
        } else {
            p.basePrice = logUniform(random, 200, 2000);
            p.dailyVolatility = 0.011;
            p.baseVolume = logUniform(random, 1e6, 5e6);
            p.lotValue = 1;
        }
        break;
    case kKindIndexAbroad:
        p.basePrice = 800;
        p.dailyVolatility = 0.013;
        p.baseVolume = logUniform(random, 2e4, 8e4);
        p.lotValue = 100;
        break;
    default:
        break;
    }
    // Runs for every kind, including the default branch, so a known Taiwan entry sets the price of
    // an instrument whose kind drew nothing.
    applyKnown(p, kKnownTaiwan, instrument);
}

void foreignProfile(InstrumentProfile& p, const Instrument& instrument, SeededRandom& random)
{
    p.basePrice = 100;
    p.dailyVolatility = 0.01;
    for (const ForeignLevel& level : kForeignLevels) {
        if (instrument.rawCode == level.rawCode) {
            p.basePrice = level.price;
            p.dailyVolatility = level.volatility;
        }
    }
    p.baseVolume = logUniform(random, 5e4, 2e5);
    // Market 1 foreign instruments are valued at 10000 per lot, all others at 1.
    p.lotValue = instrument.market == 1 ? 10000 : 1;
}

} // namespace

quint64 stableHash(const char* bytes, qsizetype size, quint64 basis)
{
    // XOR each byte then multiply by the 64-bit FNV prime, the FNV-1a scheme; the result depends
    // only on the bytes and basis, so a code maps to the same key in every run.
    quint64 hash = basis;
    for (qsizetype i = 0; i < size; ++i) {
        hash ^= static_cast<uint8_t>(bytes[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

InstrumentProfile profileFor(const Instrument& instrument, bool taiwan, quint32 seed)
{
    InstrumentProfile p;
    p.hours = marketHoursFor(instrument, taiwan);
    // Clamped to 0..6 so power10 stays small and the scale never overflows.
    p.decimals = std::clamp<int>(instrument.decimals, 0, 6);
    p.scale = power10(p.decimals);
    // The kind's two bytes are written low byte first explicitly, so the key does not depend on
    // the host's byte order.
    const char kindBytes[2] = {static_cast<char>(instrument.kind & 0xFF), static_cast<char>(instrument.kind >> 8)};
    // The kind hash is the basis for the code hash, so equal codes of different kinds get
    // different keys.
    p.key = stableHash(instrument.code.constData(), instrument.code.size(), stableHash(kindBytes, 2));
    // XOR with the key gives each instrument its own stream: the same seed reproduces every
    // profile, and a different seed changes them all.
    SeededRandom random(seed ^ p.key, 0x9F0F11E);
    if (instrument.kind == kKindForeign)
        foreignProfile(p, instrument, random);
    else if (taiwan)
        taiwanProfile(p, instrument, random);
    else
        chinaProfile(p, instrument, random);
    // A level that the decimals can still show in steps of under a percent.
    p.basePrice = std::max(p.basePrice, 150.0 * static_cast<double>(p.tickUnits) / static_cast<double>(p.scale));
    return p;
}

qint64 tickUnitsAt(const InstrumentProfile& profile, qint64 priceUnits)
{
    // Unbanded profiles use their fixed tick, raised to one unit when it is zero or negative.
    if (!profile.bandedTicks)
        return std::max<qint64>(profile.tickUnits, 1);
    // Bands in whole currency; the units are hundredths (two decimals).
    struct Band {
        double from;
        double tick;
        double warrantTick;
    };
    // Bands run from high to low so the first band whose lower bound the price reaches wins:
    // 120.00 falls in the 100 band, a tick of 0.5, which is 50 units at scale 100, or 1.00 for a
    // warrant.
    static constexpr Band kBands[] = {
        {1000, 5, 5}, {500, 1, 5}, {100, 0.5, 1}, {50, 0.1, 0.5}, {10, 0.05, 0.1}, {5, 0.01, 0.05}, {0, 0.01, 0.01},
    };
    const double price = static_cast<double>(priceUnits) / static_cast<double>(profile.scale);
    for (const Band& band : kBands) {
        if (price >= band.from) {
            const double tick = profile.warrant ? band.warrantTick : band.tick;
            return std::max<qint64>(std::llround(tick * static_cast<double>(profile.scale)), 1);
        }
    }
    // Only a negative price reaches here, since the last band starts at 0.
    return 1;
}

qint64 roundToTick(const InstrumentProfile& profile, double price)
{
    const qint64 units = std::llround(price * static_cast<double>(profile.scale));
    const qint64 tick = tickUnitsAt(profile, units);
    // Rounds half up to a multiple of the tick found at the unrounded price: 12347 units with a
    // tick of 5 gives (12347 + 2) / 5 · 5 = 12345.
    const qint64 rounded = (units + tick / 2) / tick * tick;
    // Zero and negative prices come out as one tick, so the result is always positive.
    return std::max(rounded, tick);
}

} // namespace qdx
