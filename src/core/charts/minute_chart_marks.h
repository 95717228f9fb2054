#pragma once
// The signal marks of a minute chart, read from the server's minute state
// codes by a small position machine. The machine keeps a position p
// (unknown, long or short) and a flag that allows one closing mark after an
// opening code:
//   "S" / "B"            open short / long (arrow), when not already on that side
//   "PSS" "LSS"          a long closed at stop profit / stop loss and reversed
//   "PBB" "LBB"          the same for a short
//   "LS" "PS" "LB" "PB"  a position closed at a stop; the first one after an
//                        opening code only, and one right at the start counts
// A code that does not fit the machine draws nothing and changes nothing
// (so "S" on two bars running marks only the first).
//
// The marks start at the first visible bar, as the chart draws them; the
// status of the information column runs the same machine from bar 0. After
// scrolling the two can disagree about a bar; the chart keeps it that way.
#include "core/bars/k_min_bar.h"

#include <QByteArrayView>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qdx {

// Mark kinds: even kinds are short marks above the bar in the sell-arrow
// colour, odd kinds long marks below it in the buy-arrow colour.
enum class MinuteMarkKind : uint8_t {
    ShortArrow = 0,
    LongArrow = 1,
    StopProfitAbove = 2,   // filled circle at the high
    StopProfitBelow = 3,   // filled circle at the low
    StopLossAbove = 4,     // hollow circle at the high
    StopLossBelow = 5,     // hollow circle at the low
    OverBought = 6,        // two triangles above the high
    OverSold = 7,          // two triangles below the low
};

constexpr bool isShortMark(MinuteMarkKind kind) { return (static_cast<int>(kind) & 1) == 0; }

struct MinuteMark {
    int bar = 0;
    MinuteMarkKind kind = MinuteMarkKind::ShortArrow;
    // The price the mark stands at: the bar's high for short kinds, its low
    // for long kinds. The breakout marks stand 12 pixels further out.
    double price = 0;

    bool operator==(const MinuteMark&) const = default;
};

enum class MinuteSide : int8_t { Unknown = -1, Short = 0, Long = 1 };

// What one state code did to the machine.
struct MinuteStep {
    bool fits = false;       // the code changed the machine (and draws marks)
    bool opens = false;      // an opening code: "S", "B", "PSS", "LSS", "PBB", "LBB"
    MinuteMarkKind marks[2]{};
    int markCount = 0;
};

class MinuteSignalMachine {
public:
    MinuteStep step(QByteArrayView state);
    MinuteSide side() const { return side_; }

private:
    MinuteSide side_ = MinuteSide::Unknown;
    bool closeAllowed_ = true;
};

// The state code of a bar as text, up to its first NUL.
QByteArrayView minuteStateOf(const K_MIN_BAR& bar);

struct MinuteMarkSwitches {
    bool arrows = false;        // long/short arrows (either arrow button down)
    bool headBottom = false;    // head/bottom hints: the breakout marks
};

// One drawing's marks over bars firstVisible..count-1, in bar order. Every
// visible bar's noticeArmed is rebuilt: 1 on a bar where an opening code drew
// its marks, else 0. Signal marks need the arrows switch and a bar strictly
// between the first and the last of the series; breakout marks ('U', 'D'
// from MarkBreakouts) need the head/bottom switch.
std::vector<MinuteMark> minuteChartMarks(std::span<K_MIN_BAR> bars, int firstVisible, MinuteMarkSwitches switches);

// The code bar i shows in the information column: the machine run from bar
// 0 to i; the code of bar i when it fits there, and bar i is neither the
// first nor the last bar. Nothing otherwise.
std::optional<QByteArrayView> minuteStatusCode(std::span<const K_MIN_BAR> bars, int i);

// Codes that buy show in red, codes that sell in blue.
bool minuteCodeBuys(QByteArrayView code);
bool minuteCodeOpens(QByteArrayView code);

} // namespace qdx
