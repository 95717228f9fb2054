#pragma once
// The marks of the day chart: which kind each signal is drawn as, and the
// pixel geometry of every kind. Short kinds stand above the bar's high and
// point down, long kinds stand below its low and point up. The add signals
// ('s', 'b') and the breakouts ('U', 'D') are animated: each pulse steps a
// phase that moves or shrinks the mark.
#include "core/bars/k_day_bar.h"
#include "core/charts/day_chart_layout.h"
#include "core/signals/signal_promotion.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace qdx {

enum class DayMarkKind : uint8_t {
    AuxiliaryShort = 0,
    AuxiliaryLong = 1,
    TopHint = 2,
    BottomHint = 3,
    AddShort = 4,
    AddLong = 5,
    OverBought = 6,
    OverSold = 7,
    PrimaryShort = 8,
    PrimaryLong = 9,
    StrongAddShort = 12,
    StrongAddLong = 13,
};

bool isShortMark(DayMarkKind kind);
DayMarkKind dayMarkKindOf(SignalMarkKind kind);

enum class DayMarkForm { Arrow, Disc, AddTriangle, Ring };

struct DayMarkShape {
    DayMarkForm form = DayMarkForm::Arrow;
    std::array<QPoint, 3> triangle{};   // Arrow, AddTriangle
    QPoint shaftFrom, shaftTo;          // Arrow
    int shaftWidth = 0;
    QRect ellipse;                      // Disc (filled), Ring (hollow)
};

// The shape of a mark at bar centre x; y is the high's row for short kinds
// and the low's row for long kinds. phase 0..2 animates the add signals and
// the breakout rings.
DayMarkShape dayMarkShape(DayMarkKind kind, int x, int y, double barWidth, int phase = 0);

// The animated mark of bar i after promotion, from its display code: 's'
// add short (strong when the large holders and main force do not back the
// bar), 'b' add long (strong when they do), 'U' over-bought, 'D' over-sold.
// Nothing when the code has none or the switches do not show it.
std::optional<DayMarkKind> animatedMarkKind(std::span<const K_DAY_BAR> bars, std::span<const DayBarCodes> codes,
                                            int i, const DayChartSwitches& switches);

} // namespace qdx
