#pragma once
// The bars the simulated market produces, as plain values with the field
// names of the terminal's bar records, so a test can compare what a payload
// form carried with what was generated. Prices are exact multiples of one
// price unit (10^-decimals); percentages and ratios have two decimals.
#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <vector>

namespace qdx {

// State codes are NUL-padded text: a day bar's code letter and the position
// it leaves ('+' long, '-' short), or a minute code such as "LSS".
using StateText = std::array<char, 8>;

struct DayBar {
    qint32 time = 0;            // trading day 00:00 as seconds since 1970 (UTC); 0 for the placeholder
    double open = 0, high = 0, low = 0, close = 0;
    double decision = 0;        // the previous bar's pivot (high + low + close) / 3
    double navigation = 0;      // 10-bar average close
    double direction = 0;       // 60-bar average close
    double invEnergy = 0;       // 20-bar net main+large flow as a percent of volume
    double invAverage = 0;      // 10-bar average of invEnergy
    double invTrend = 0;        // invEnergy minus invEnergy three bars back
    double mainRatio = 0;       // mainForce / volume x 100
    double refPrice = 0;        // entry price of the reference position; 0 when flat
    StateText state{};          // empty, or code and position
    qint32 volume = 0;
    qint32 retail = 0, midHolder = 0, largeHolder = 0, mainForce = 0;

    bool operator==(const DayBar&) const = default;
};

struct MinuteBar {
    qint32 time = 0;            // end of the bar (local time as seconds since 1970); -1 for the forecast bar
    double open = 0, high = 0, low = 0, close = 0;
    double value = 0;           // volume-weighted average price, in price units
    double decision = 0;        // the previous bar's pivot
    double navigation = 0;      // 10-bar average close
    double invLevel = 0;        // 60-bar net main+large flow as a percent of volume
    double invTendency = 0;     // 10-bar average of invLevel
    double invTrend = 0;        // invLevel minus invLevel three bars back
    qint32 retail = 0, midHolder = 0, largeHolder = 0, mainForce = 0;
    qint32 invRetail = 0, invMid = 0, invLarge = 0, invMain = 0;   // 60-bar sums of each class
    StateText state{};
    QByteArray valueText;       // value with the price decimals
    QByteArray signalText;      // region's code page, under 48 bytes, no ',' or ';'

    bool operator==(const MinuteBar&) const = default;
};

struct ProfitFigures {
    qint32 amount = 0;          // money made following the reference signals with one lot
    qint32 rate = 0;            // the summed return of those trades, percent
    bool operator==(const ProfitFigures&) const = default;
};

struct MarketDaySeries {
    int decimals = 2;
    std::vector<DayBar> bars;   // oldest first; the last is the placeholder
    bool latestComplete = true; // the latest trading day has closed

    int tradingDays() const { return bars.empty() ? 0 : static_cast<int>(bars.size()) - 1; }
};

struct MarketMinuteSeries {
    int period = 1;
    int decimals = 2;
    std::vector<MinuteBar> bars; // oldest first; the last is the forecast bar
    bool latestForming = false;  // the bar before the forecast is still forming
};

inline QByteArray stateString(const StateText& state)
{
    return QByteArray(state.data(), static_cast<qsizetype>(qstrnlen(state.data(), state.size())));
}

} // namespace qdx
