/*
 * Turns each bar's server state code into chart marks. minuteStateOf cuts the code out of the bar.
 * MinuteSignalMachine::step matches the code against the opening table, then the closing table,
 * and updates the side and the close permission. minuteChartMarks runs a fresh machine from the
 * first visible bar, rebuilds each visible bar's noticeArmed and adds the breakout marks.
 * minuteStatusCode runs its own machine from bar 0 for a single bar, so the two can differ. The
 * last two functions sort codes for colours and strength readings.
 */
#include "core/charts/minute_chart_marks.h"

#include <cstring>

namespace qdx {

namespace {

using Kind = MinuteMarkKind;

// The opening codes: the side they leave and the marks they draw (the
// arrow first).
struct Opening {
    const char* code;
    MinuteSide to;
    Kind arrow;
    std::optional<Kind> circle;
};

// Codes are compared whole, so the order of the rows does not matter. A reversal code draws its
// arrow plus the circle of the side it closes, e.g. "PSS" draws a short arrow and a stop-profit
// circle at the low.
constexpr Opening kOpenings[] = {
    {"S", MinuteSide::Short, Kind::ShortArrow, std::nullopt},
    {"PSS", MinuteSide::Short, Kind::ShortArrow, Kind::StopProfitBelow},
    {"LSS", MinuteSide::Short, Kind::ShortArrow, Kind::StopLossBelow},
    {"B", MinuteSide::Long, Kind::LongArrow, std::nullopt},
    {"PBB", MinuteSide::Long, Kind::LongArrow, Kind::StopProfitAbove},
    {"LBB", MinuteSide::Long, Kind::LongArrow, Kind::StopLossAbove},
};

// The closing codes and their circle.
struct Closing {
    const char* code;
    Kind circle;
};

// A closing code draws only its circle; the side it closes follows from whether that circle sits
// above or below the bar.
constexpr Closing kClosings[] = {
    {"LS", Kind::StopLossAbove},
    {"PS", Kind::StopProfitAbove},
    {"LB", Kind::StopLossBelow},
    {"PB", Kind::StopProfitBelow},
};

double markPrice(const K_MIN_BAR& bar, Kind kind)
{
    // The kind's parity decides: even kinds stand at the high, odd kinds at the low.
    return isShortMark(kind) ? bar.high : bar.low;
}

} // namespace

QByteArrayView minuteStateOf(const K_MIN_BAR& bar)
{
    // The state field may fill its whole buffer with no NUL; then the full buffer size is the
    // length.
    const void* nul = std::memchr(bar.state.data(), 0, bar.state.size());
    const auto length = nul ? static_cast<const char*>(nul) - bar.state.data()
                            : static_cast<std::ptrdiff_t>(bar.state.size());
    return QByteArrayView(bar.state.data(), length);
}

MinuteStep MinuteSignalMachine::step(QByteArrayView state)
{
    MinuteStep out;
    // This runs before the side check, so a repeated "S" or "B" that is refused still allows the
    // next close. The reversal codes leave this flag as it was.
    if (state == "S" || state == "B")
        closeAllowed_ = true;
    for (const Opening& opening : kOpenings) {
        if (state != QByteArrayView(opening.code))
            continue;
        // An opening code needs the other side or an unknown one.
        if (side_ == opening.to)
            return out;
        // An accepted opening always draws its arrow first; the circle, if any, goes into the
        // second mark slot.
        side_ = opening.to;
        out.fits = true;
        out.opens = true;
        out.marks[out.markCount++] = opening.arrow;
        if (opening.circle)
            out.marks[out.markCount++] = *opening.circle;
        return out;
    }
    for (const Closing& closing : kClosings) {
        if (state != QByteArrayView(closing.code))
            continue;
        // After one close, further closes are refused until the next "S" or "B". The flag starts
        // true, so a close before any opening is accepted.
        if (!closeAllowed_)
            return out;
        side_ = MinuteSide::Unknown;
        closeAllowed_ = false;
        out.fits = true;
        out.marks[out.markCount++] = closing.circle;
        return out;
    }
    return out;
}

std::vector<MinuteMark> minuteChartMarks(std::span<K_MIN_BAR> bars, int firstVisible, MinuteMarkSwitches switches)
{
    std::vector<MinuteMark> marks;
    const int count = static_cast<int>(bars.size());
    MinuteSignalMachine machine;
    // The machine starts fresh at firstVisible, so codes before the view have no effect on these
    // marks.
    for (int i = std::max(firstVisible, 0); i < count; ++i) {
        K_MIN_BAR& bar = bars[static_cast<size_t>(i)];
        // Cleared on every visible bar so a flag from an earlier drawing does not last. Bars
        // before firstVisible keep their old value.
        bar.noticeArmed = 0;
        const MinuteStep step = machine.step(minuteStateOf(bar));
        // The machine moves on every visible bar; marks only between the
        // first and the last bar of the series.
        if (switches.arrows && step.fits && i > 0 && i < count - 1) {
            for (int k = 0; k < step.markCount; ++k)
                marks.push_back({i, step.marks[k], markPrice(bar, step.marks[k])});
            if (step.opens)
                bar.noticeArmed = 1;
        }
        // Breakout marks do not depend on the machine or the arrows switch, and they can sit on
        // the first or the last bar.
        if (switches.headBottom && bar.display == 'D')
            marks.push_back({i, Kind::OverSold, bar.low});
        else if (switches.headBottom && bar.display == 'U')
            marks.push_back({i, Kind::OverBought, bar.high});
    }
    return marks;
}

std::optional<QByteArrayView> minuteStatusCode(std::span<const K_MIN_BAR> bars, int i)
{
    const int count = static_cast<int>(bars.size());
    // The first and the last bar of the series never show a status code.
    if (i <= 0 || i >= count - 1)
        return std::nullopt;
    MinuteSignalMachine machine;
    MinuteStep step;
    // The machine has to replay every bar up to i, so each call costs i + 1 steps; only the step
    // for bar i is kept.
    for (int k = 0; k <= i; ++k)
        step = machine.step(minuteStateOf(bars[static_cast<size_t>(k)]));
    if (!step.fits)
        return std::nullopt;
    return minuteStateOf(bars[static_cast<size_t>(i)]);
}

bool minuteCodeBuys(QByteArrayView code)
{
    // Buying codes are the long openings plus the closes whose circle is below the bar ("LB",
    // "PB").
    return code == "B" || code == "PBB" || code == "LBB" || code == "LB" || code == "PB";
}

bool minuteCodeOpens(QByteArrayView code)
{
    // Uses the same table as the machine, so the two lists of opening codes cannot drift apart.
    for (const Opening& opening : kOpenings)
        if (code == QByteArrayView(opening.code))
            return true;
    return false;
}

} // namespace qdx
