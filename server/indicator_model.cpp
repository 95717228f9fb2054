#include "indicator_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qdx {

namespace {

constexpr int kNavigationBars = 10;
constexpr int kDirectionBars = 60;
constexpr int kDayInventoryBars = 20;
constexpr int kMinuteInventoryBars = 60;
constexpr int kAverageBars = 10;
constexpr int kTrendLag = 3;
constexpr int kMainSumBars = 5;

// Day codes, in units of the daily volatility sigma: an add signal needs a
// close this far beyond the decision price within two bars of the signal; a
// top or bottom this far from the navigation line against the main force's
// flow; over-bought or over-sold this large a three-day move to a new
// extreme.
constexpr double kAddMove = 0.5;
constexpr double kExtremeDeviation = 2.0;
constexpr double kBreakoutMove = 2.5;
// Minute exits, in units of one bar's volatility: a stop is checked before
// a crossing, so a crossing reverses only a position still inside its stops.
constexpr double kStopLoss = 1.2;
constexpr double kStopProfit = 3.0;
constexpr double kStopLossTicks = 1.5;
constexpr double kStopProfitTicks = 2.5;
// A crossing is an unconditional 'A' or 'P' when the main force's last five
// days agree with it and either the close is on the same side of the
// direction line or the flow is at least this share of their volume.
constexpr double kStrongMainShare = 0.02;
// How far beyond the decision price, in percent, the terminal wants the
// close of a bar after a signal before it shows an add signal of its own.
constexpr double kDerivedAddPercent = 1.5;

qint32 clamp32(qint64 value)
{
    return static_cast<qint32>(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

double hundredths(double value)
{
    return static_cast<double>(std::llround(value * 100)) / 100;
}

StateText stateOf(const char* text)
{
    StateText state{};
    for (size_t i = 0; i + 1 < state.size() && text[i] != 0; ++i)
        state[i] = text[i];
    return state;
}

// Average of values[from..to] (inclusive), rounded to a whole unit.
qint64 averageUnits(const std::vector<qint64>& values, size_t to, size_t count)
{
    const size_t from = to + 1 >= count ? to + 1 - count : 0;
    double sum = 0;
    for (size_t i = from; i <= to; ++i)
        sum += static_cast<double>(values[i]);
    return std::llround(sum / static_cast<double>(to - from + 1));
}

struct SignalWording {
    const char* code;
    const char* futuresTraditional;
    const char* futuresSimplified;
    const char* marginTraditional;
    const char* marginSimplified;
};

constexpr SignalWording kSignalWordings[] = {
    {"B", "參考多開", "参考多开", "參考買入或融資", "参考买入或融资"},
    {"S", "參考空開", "参考空开", "參考賣出或融券", "参考卖出或融券"},
    {"LS", "多平(停損)", "多平(停损)", "融資賣出(停損)", "融资卖出(停损)"},
    {"PS", "多平(停利)", "多平(停利)", "融資賣出(停利)", "融资卖出(停利)"},
    {"LB", "空平(停損)", "空平(停损)", "融券回補(停損)", "融券回补(停损)"},
    {"PB", "空平(停利)", "空平(停利)", "融券回補(停利)", "融券回补(停利)"},
    {"LSS", "多平(停損)並空開", "多平(停损)并空开", "融資賣出(停損)並融券", "融资卖出(停损)并融券"},
    {"PSS", "多平(停利)並空開", "多平(停利)并空开", "融資賣出(停利)並融券", "融资卖出(停利)并融券"},
    {"LBB", "空平(停損)並多開", "空平(停损)并多开", "融券回補(停損)並融資", "融券回补(停损)并融资"},
    {"PBB", "空平(停利)並多開", "空平(停利)并多开", "融券回補(停利)並融資", "融券回补(停利)并融资"},
};

QByteArray signalText(const char* code, qint64 price, int decimals, CodePage page, bool margin)
{
    for (const SignalWording& wording : kSignalWordings) {
        if (qstrcmp(wording.code, code) != 0)
            continue;
        const bool big5 = page == CodePage::Big5;
        const char* text = margin ? (big5 ? wording.marginTraditional : wording.marginSimplified)
                                  : (big5 ? wording.futuresTraditional : wording.futuresSimplified);
        return encodeCodePage(QString::fromUtf8(text), page) + ' ' + formatUnits(price, decimals);
    }
    return {};
}

} // namespace

QByteArray formatUnits(qint64 units, int decimals)
{
    const bool negative = units < 0;
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    QByteArray digits = QByteArray::number(magnitude);
    if (decimals > 0) {
        if (digits.size() <= decimals)
            digits = QByteArray(decimals + 1 - digits.size(), '0') + digits;
        digits.insert(digits.size() - decimals, '.');
    }
    return negative ? '-' + digits : digits;
}

qint64 unitsOf(double value, int decimals)
{
    return std::llround(value * std::pow(10.0, decimals));
}

std::vector<DayBar> computeDayBars(std::span<const RawDay> days, const InstrumentProfile& profile)
{
    const double scale = static_cast<double>(profile.scale);
    const double sigma = profile.dailyVolatility;
    const auto price = [scale](qint64 units) { return static_cast<double>(units) / scale; };
    const size_t n = days.size();
    std::vector<DayBar> bars(n);
    std::vector<qint64> closes(n), navigation(n), energy(n);
    int position = 0;        // the reference position: 1 long, -1 short, 0 none yet
    qint64 reference = 0;    // the signed reference price of the position, in units
    int recognisedAdds = 0;  // continuations the terminal would show as add signals
    int sinceSignal = 1000;

    for (size_t i = 0; i < n; ++i) {
        const RawDay& d = days[i];
        DayBar& bar = bars[i];
        closes[i] = d.close;
        bar.time = clamp32(d.day * kSecondsPerDay);
        bar.open = price(d.open);
        bar.high = price(d.high);
        bar.low = price(d.low);
        bar.close = price(d.close);
        bar.volume = clamp32(d.volume);
        bar.retail = clamp32(d.retail);
        bar.midHolder = clamp32(d.midHolder);
        bar.largeHolder = clamp32(d.largeHolder);
        bar.mainForce = clamp32(d.mainForce);
        bar.mainRatio = d.volume > 0 ? hundredths(100.0 * static_cast<double>(d.mainForce) / static_cast<double>(d.volume)) : 0;

        const qint64 decision = i > 0 ? std::llround(static_cast<double>(days[i - 1].high + days[i - 1].low
                                                                         + days[i - 1].close) / 3.0)
                                      : 0;
        navigation[i] = averageUnits(closes, i, kNavigationBars);
        bar.decision = price(decision);
        bar.navigation = price(navigation[i]);
        bar.direction = price(averageUnits(closes, i, kDirectionBars));

        double flow = 0;
        double volume = 0;
        for (size_t k = i + 1 >= kDayInventoryBars ? i + 1 - kDayInventoryBars : 0; k <= i; ++k) {
            flow += static_cast<double>(days[k].mainForce + days[k].largeHolder);
            volume += static_cast<double>(days[k].volume);
        }
        energy[i] = volume > 0 ? std::llround(100.0 * flow / volume * scale) : 0;
        bar.invEnergy = price(energy[i]);
        bar.invAverage = price(averageUnits(energy, i, kAverageBars));
        bar.invTrend = price(energy[i] - energy[i >= kTrendLag ? i - kTrendLag : 0]);

        qint64 mainSum = 0;
        qint64 volumeSum = 0;
        for (size_t k = i + 1 >= kMainSumBars ? i + 1 - kMainSumBars : 0; k <= i; ++k) {
            mainSum += days[k].mainForce;
            volumeSum += days[k].volume;
        }
        const double mainShare = volumeSum > 0 ? static_cast<double>(mainSum) / static_cast<double>(volumeSum) : 0;

        // The reference position turns where the close crosses the
        // navigation line; 'A' and 'P' where the main force agrees.
        const bool crossUp = i > 0 && closes[i - 1] <= navigation[i - 1] && d.close > navigation[i];
        const bool crossDown = i > 0 && closes[i - 1] >= navigation[i - 1] && d.close < navigation[i];
        const double c = static_cast<double>(d.close);
        const double nav = static_cast<double>(navigation[i]);
        const double deviation = nav > 0 ? (c - nav) / nav : 0;
        const double move3 = i >= 3 && closes[i - 3] > 0 ? std::log(c / static_cast<double>(closes[i - 3])) : 0;
        const double direction = bar.direction * scale;
        char code = 0;
        ++sinceSignal;
        // The reference price of a turn is the navigation line the close
        // crossed, when the bar crossed it while trading (it opened on the
        // old side). A bar that opened past the line turned in the gap: it
        // carries the line negated, and the terminal suggests a price from
        // the decision price and the open instead.
        const qint64 line = navigation[i];
        const qint64 crossing = (crossUp && d.open <= line) || (crossDown && d.open >= line) ? line : -line;
        const double dec = static_cast<double>(decision);
        if (crossUp && position != 1) {
            code = mainShare > 0 && (c > direction || mainShare >= kStrongMainShare) ? 'A' : 'B';
            position = 1;
            reference = crossing;
            sinceSignal = 0;
        } else if (crossDown && position != -1) {
            code = mainShare < 0 && (c < direction || mainShare <= -kStrongMainShare) ? 'P' : 'S';
            position = -1;
            reference = crossing;
            sinceSignal = 0;
        } else if (position == 1 && sinceSignal <= 2 && d.close >= d.open && decision > 0
                   && c > dec * (1 + kAddMove * sigma)) {
            // Of the continuations the terminal recognises as add signals
            // itself (beyond the navigation line, well above the decision
            // price, closing in the top third of its range), every second one
            // repeats the plain reference code and the terminal derives the
            // add; the others, and weaker ones, carry the server's add code.
            const bool derived = line <= d.close && (c - dec) * 100 / dec > kDerivedAddPercent
                                 && (d.high - d.low) / 3.0 >= static_cast<double>(d.high - d.close)
                                 && ++recognisedAdds % 2 == 0;
            code = derived ? 'B' : 'b';
        } else if (position == -1 && sinceSignal <= 2 && d.close <= d.open && decision > 0
                   && c < dec * (1 - kAddMove * sigma)) {
            const bool derived = line >= d.close && (c - dec) * 100 / dec < -kDerivedAddPercent
                                 && (d.high - d.low) / 3.0 >= static_cast<double>(d.close - d.low)
                                 && ++recognisedAdds % 2 == 0;
            code = derived ? 'S' : 's';
        } else if (position == 1 && deviation > kExtremeDeviation * sigma && d.mainForce < 0) {
            code = 'H';
        } else if (position == -1 && deviation < -kExtremeDeviation * sigma && d.mainForce > 0) {
            code = 'F';
        } else if (move3 > kBreakoutMove * sigma && d.high >= std::max(days[i - 1].high, days[i - 2].high)) {
            code = 'U';
        } else if (move3 < -kBreakoutMove * sigma && d.low <= std::min(days[i - 1].low, days[i - 2].low)) {
            code = 'D';
        }
        if (code != 0) {
            bar.state[0] = code;
            bar.state[1] = position > 0 ? '+' : position < 0 ? '-' : 0;
        }
        bar.refPrice = position != 0 ? price(reference) : 0;
    }
    return bars;
}

DayBar projectedDayBar(std::span<const DayBar> bars, const InstrumentProfile& profile)
{
    DayBar bar;
    if (bars.empty())
        return bar;
    const int decimals = profile.decimals;
    const double scale = static_cast<double>(profile.scale);
    const DayBar& last = bars.back();
    bar.open = bar.high = bar.low = bar.close = last.close;
    const qint64 pivot = std::llround(static_cast<double>(unitsOf(last.high, decimals) + unitsOf(last.low, decimals)
                                                          + unitsOf(last.close, decimals)) / 3.0);
    bar.decision = static_cast<double>(pivot) / scale;
    // The next bar's averages if it closed unchanged.
    const auto projected = [&](size_t count) {
        std::vector<qint64> closes;
        const size_t from = bars.size() + 1 >= count ? bars.size() + 1 - count : 0;
        for (size_t i = from; i < bars.size(); ++i)
            closes.push_back(unitsOf(bars[i].close, decimals));
        closes.push_back(unitsOf(last.close, decimals));
        return static_cast<double>(averageUnits(closes, closes.size() - 1, count)) / scale;
    };
    bar.navigation = projected(kNavigationBars);
    bar.direction = projected(kDirectionBars);
    return bar;
}

ProfitFigures profitFigures(std::span<const DayBar> bars, const InstrumentProfile& profile)
{
    double amount = 0;
    double rate = 0;
    int position = 0;
    double entry = 0;
    double last = 0;
    const auto settle = [&](double price) {
        if (position != 0 && entry > 0) {
            amount += (price - entry) * position * profile.lotValue;
            rate += (price - entry) / entry * position * 100;
        }
    };
    for (const DayBar& bar : bars) {
        if (bar.time >= 0 && bar.time < kSecondsPerDay)
            continue;   // the placeholder
        last = bar.close;
        const char code = bar.state[0];
        const int to = code == 'A' || code == 'B' ? 1 : code == 'S' || code == 'P' ? -1 : 0;
        if (to == 0 || to == position)
            continue;
        settle(bar.close);
        position = to;
        entry = bar.close;
    }
    settle(last);
    const auto truncated = [](double value) {
        return static_cast<qint32>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
    };
    return ProfitFigures{truncated(amount), truncated(rate)};
}

std::vector<MinuteBar> computeMinuteBars(std::span<const RawBin> bins, const InstrumentProfile& profile,
                                         int period, CodePage codePage, bool marginWording)
{
    const int decimals = profile.decimals;
    const double scale = static_cast<double>(profile.scale);
    const auto price = [scale](qint64 units) { return static_cast<double>(units) / scale; };
    const double minutesPerDay = std::max(1, TradingCalendar(profile.hours).minutesPerDay());
    const double sigma = profile.dailyVolatility * std::sqrt(std::min<double>(period, minutesPerDay) / minutesPerDay);
    const size_t n = bins.size();
    std::vector<MinuteBar> bars(n);
    std::vector<qint64> closes(n), navigation(n);
    std::vector<double> level(n);
    int position = 0;
    double entry = 0;

    for (size_t k = 0; k < n; ++k) {
        const RawBin& b = bins[k];
        MinuteBar& bar = bars[k];
        closes[k] = b.close;
        bar.time = clamp32(b.end);
        bar.open = price(b.open);
        bar.high = price(b.high);
        bar.low = price(b.low);
        bar.close = price(b.close);
        const qint64 value = b.volume > 0 ? std::llround(b.turnover / static_cast<double>(b.volume)) : b.close;
        bar.value = price(value);
        bar.valueText = formatUnits(value, decimals);
        bar.retail = clamp32(b.retail);
        bar.midHolder = clamp32(b.midHolder);
        bar.largeHolder = clamp32(b.largeHolder);
        bar.mainForce = clamp32(b.mainForce);

        const qint64 decision = k > 0 ? std::llround(static_cast<double>(bins[k - 1].high + bins[k - 1].low
                                                                         + bins[k - 1].close) / 3.0)
                                      : 0;
        navigation[k] = averageUnits(closes, k, kNavigationBars);
        bar.decision = price(decision);
        bar.navigation = price(navigation[k]);

        qint64 sums[4] = {};
        double flow = 0;
        double volume = 0;
        for (size_t i = k + 1 >= kMinuteInventoryBars ? k + 1 - kMinuteInventoryBars : 0; i <= k; ++i) {
            sums[0] += bins[i].retail;
            sums[1] += bins[i].midHolder;
            sums[2] += bins[i].largeHolder;
            sums[3] += bins[i].mainForce;
            flow += static_cast<double>(bins[i].mainForce + bins[i].largeHolder);
            volume += static_cast<double>(bins[i].volume);
        }
        bar.invRetail = clamp32(sums[0]);
        bar.invMid = clamp32(sums[1]);
        bar.invLarge = clamp32(sums[2]);
        bar.invMain = clamp32(sums[3]);
        level[k] = volume > 0 ? hundredths(100.0 * flow / volume) : 0;
        bar.invLevel = level[k];
        double levelSum = 0;
        const size_t from = k + 1 >= kAverageBars ? k + 1 - kAverageBars : 0;
        for (size_t i = from; i <= k; ++i)
            levelSum += level[i];
        bar.invTendency = hundredths(levelSum / static_cast<double>(k - from + 1));
        bar.invTrend = hundredths(level[k] - level[k >= kTrendLag ? k - kTrendLag : 0]);

        // A reference position that turns at crossings of the navigation
        // line and is closed early at a stop loss or a stop profit.
        const bool crossUp = k > 0 && closes[k - 1] <= navigation[k - 1] && b.close > navigation[k];
        const bool crossDown = k > 0 && closes[k - 1] >= navigation[k - 1] && b.close < navigation[k];
        const double c = static_cast<double>(b.close);
        // Stops at least a few ticks away, or a coarse tick would stop out
        // every position at its first move.
        const double tick = static_cast<double>(tickUnitsAt(profile, b.close));
        const double loss = std::max(kStopLoss * sigma * entry, kStopLossTicks * tick);
        const double gain = std::max(kStopProfit * sigma * entry, kStopProfitTicks * tick);
        const char* code = nullptr;
        if (position == 1) {
            if (c <= entry - loss) {
                code = "LS";
                position = 0;
            } else if (c >= entry + gain) {
                code = "PS";
                position = 0;
            } else if (crossDown) {
                code = c < entry ? "LSS" : "PSS";
                position = -1;
                entry = c;
            }
        } else if (position == -1) {
            if (c >= entry + loss) {
                code = "LB";
                position = 0;
            } else if (c <= entry - gain) {
                code = "PB";
                position = 0;
            } else if (crossUp) {
                code = c > entry ? "LBB" : "PBB";
                position = 1;
                entry = c;
            }
        } else if (crossUp) {
            code = "B";
            position = 1;
            entry = c;
        } else if (crossDown) {
            code = "S";
            position = -1;
            entry = c;
        }
        if (code != nullptr) {
            bar.state = stateOf(code);
            bar.signalText = signalText(code, b.close, decimals, codePage, marginWording);
        }
    }
    return bars;
}

MinuteBar forecastMinuteBar(std::span<const MinuteBar> bars, const InstrumentProfile& profile)
{
    MinuteBar bar;
    bar.time = -1;
    bar.valueText = formatUnits(0, profile.decimals);
    if (bars.empty())
        return bar;
    const int decimals = profile.decimals;
    const double scale = static_cast<double>(profile.scale);
    const MinuteBar& last = bars.back();
    bar.open = bar.high = bar.low = bar.close = last.close;
    bar.decision = static_cast<double>(std::llround(static_cast<double>(unitsOf(last.high, decimals)
                                                                        + unitsOf(last.low, decimals)
                                                                        + unitsOf(last.close, decimals)) / 3.0))
                   / scale;
    std::vector<qint64> closes;
    const size_t from = bars.size() + 1 >= kNavigationBars ? bars.size() + 1 - kNavigationBars : 0;
    for (size_t i = from; i < bars.size(); ++i)
        closes.push_back(unitsOf(bars[i].close, decimals));
    closes.push_back(unitsOf(last.close, decimals));
    bar.navigation = static_cast<double>(averageUnits(closes, closes.size() - 1, kNavigationBars)) / scale;
    return bar;
}

} // namespace qdx
