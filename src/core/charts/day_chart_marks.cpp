/*
 * Maps signals to day mark kinds and turns a kind into pixel geometry. dayMarkShape picks one of
 * four forms and sizes it from the bar width, offsetting short kinds upward through a negative
 * step d and long kinds downward. animatedMarkKind reads a bar's display code and, for add
 * signals, the large-holder and main-force figures of that bar and the one before it to choose a
 * plain or a strong add. The chart model passes that kind, with a phase it keeps per bar, into
 * dayMarkShape.
 */
#include "core/charts/day_chart_marks.h"

#include <algorithm>
#include <cmath>

namespace qdx {

bool isShortMark(DayMarkKind kind)
{
    switch (kind) {
    case DayMarkKind::AuxiliaryShort:
    case DayMarkKind::TopHint:
    case DayMarkKind::AddShort:
    case DayMarkKind::OverBought:
    case DayMarkKind::PrimaryShort:
    case DayMarkKind::StrongAddShort: return true;
    default: return false;
    }
}

DayMarkKind dayMarkKindOf(SignalMarkKind kind)
{
    switch (kind) {
    case SignalMarkKind::Top: return DayMarkKind::TopHint;
    case SignalMarkKind::Bottom: return DayMarkKind::BottomHint;
    case SignalMarkKind::PrimaryLong: return DayMarkKind::PrimaryLong;
    case SignalMarkKind::PrimaryShort: return DayMarkKind::PrimaryShort;
    case SignalMarkKind::AuxiliaryLong: return DayMarkKind::AuxiliaryLong;
    case SignalMarkKind::AuxiliaryShort: return DayMarkKind::AuxiliaryShort;
    }
    // Reached only for a value outside the listed enumerators.
    return DayMarkKind::TopHint;
}

DayMarkShape dayMarkShape(DayMarkKind kind, int x, int y, double barWidth, int phase)
{
    const bool large = kind == DayMarkKind::PrimaryShort || kind == DayMarkKind::PrimaryLong
        || kind == DayMarkKind::StrongAddShort || kind == DayMarkKind::StrongAddLong;
    // Non-finite widths count as 0 and wider ones stop at 200, so s runs from 7 to 208, plus 8 for
    // large kinds.
    const int width = std::isfinite(barWidth) ? static_cast<int>(std::clamp(barWidth, 0.0, 200.0)) : 0;
    // For a PrimaryShort with barWidth 10.6: width 10, s 18, h 9, d -10.
    const int s = std::max(width, 7) + (large ? 8 : 0);
    const int h = s / 2;
    const int d = (isShortMark(kind) ? -5 : 5) * (large ? 2 : 1);
    phase = std::clamp(phase, 0, 2);

    DayMarkShape shape;
    switch (kind) {
    case DayMarkKind::AuxiliaryShort:
    case DayMarkKind::AuxiliaryLong:
    case DayMarkKind::PrimaryShort:
    case DayMarkKind::PrimaryLong:
        shape.form = DayMarkForm::Arrow;
        // For that PrimaryShort at y 100, the tip is at 90 and the base at 70, so it points toward
        // the bar; the shaft runs from 70 to 60.
        shape.triangle = {QPoint(x, y + d), QPoint(x - h, y + 3 * d), QPoint(x + h, y + 3 * d)};
        shape.shaftFrom = QPoint(x, y + 3 * d);
        shape.shaftTo = QPoint(x, y + 4 * d);
        shape.shaftWidth = large ? 5 : 3;
        break;
    case DayMarkKind::TopHint:
    case DayMarkKind::BottomHint: {
        shape.form = DayMarkForm::Disc;
        // The disc is s rows tall, starting d rows off the bar and growing away from it; with s 7,
        // d 5 and y 100 it spans rows 105 to 111.
        const int far = y + d + (d < 0 ? -(s - 1) : s - 1);
        shape.ellipse = QRect(QPoint(x - h + 1, std::min(y + d, far)), QPoint(x + h, std::max(y + d, far)));
        break;
    }
    case DayMarkKind::AddShort:
    case DayMarkKind::AddLong:
    case DayMarkKind::StrongAddShort:
    case DayMarkKind::StrongAddLong: {
        shape.form = DayMarkForm::AddTriangle;
        const int yp = y + phase * d;   // steps away from the bar as the phase changes
        shape.triangle = {QPoint(x, yp + d), QPoint(x - h + 1, yp + 2 * d), QPoint(x + h - 1, yp + 2 * d)};
        break;
    }
    case DayMarkKind::OverBought:
    case DayMarkKind::OverSold: {
        shape.form = DayMarkForm::Ring;
        // Each phase shrinks the ring by 2 pixels, never below 1, and moves its near edge one
        // pixel further from the bar.
        const int size = std::max(s - 2 * phase, 1);
        const int near = y + d + (d < 0 ? -phase : phase);
        // For short kinds, near is the ring's bottom row, so the ring grows upward.
        const int top = d < 0 ? near - size + 1 : near;
        shape.ellipse = QRect(x - size / 2, top, size, size);
        break;
    }
    }
    return shape;
}

std::optional<DayMarkKind> animatedMarkKind(std::span<const K_DAY_BAR> bars, std::span<const DayBarCodes> codes,
                                            int i, const DayChartSwitches& switches)
{
    // An index is valid only if it lies in both spans. With both switches off, no mark is
    // returned.
    const int n = static_cast<int>(std::min(bars.size(), codes.size()));
    if (i < 0 || i >= n || !(switches.headBottomHints || switches.longShortArrows))
        return std::nullopt;
    const char display = codes[std::size_t(i)].display;
    if (display == 'U')
        return switches.headBottomHints ? std::optional(DayMarkKind::OverBought) : std::nullopt;
    if (display == 'D')
        return switches.headBottomHints ? std::optional(DayMarkKind::OverSold) : std::nullopt;
    if (display != 's' && display != 'b')
        return std::nullopt;

    bool strong = false;
    // The first two bars lack the history the checks need, so they only ever get a plain add.
    if (i >= 2) {
        const K_DAY_BAR& bar = bars[std::size_t(i)];
        const K_DAY_BAR& prev = bars[std::size_t(i - 1)];
        const char before = codes[std::size_t(i - 1)].display;
        const char twoBack = codes[std::size_t(i - 2)].display;
        // 64-bit: the holder counts are peer values and may sum past 32 bits.
        const int64_t backing = int64_t(bar.largeHolder) + prev.largeHolder + prev.mainForce / 2;
        if (display == 's') {
            const bool weak = bar.largeHolder < 1 || bar.mainForce < 1;
            const bool heldUp = backing > 0 && prev.close >= prev.navigation && bar.close >= bar.navigation;
            // An 's' on the bar before, or a 'P' one or two bars back, keeps the add plain.
            strong = weak && before != 's' && before != 'P' && twoBack != 'P' && !heldUp;
        } else {
            const bool bothSelling = bar.largeHolder < 0 && bar.mainForce < 0;
            const bool backed = backing >= 0 || prev.close > prev.navigation || bar.close > bar.navigation;
            // The same holds with 'b' and 'A' for add long, and the bar also has to be backed.
            strong = !bothSelling && before != 'b' && before != 'A' && twoBack != 'A' && backed;
        }
    }
    // A strong add shows with either switch; a plain one only with the hints.
    if (strong)
        return display == 's' ? DayMarkKind::StrongAddShort : DayMarkKind::StrongAddLong;
    if (switches.headBottomHints)
        return display == 's' ? DayMarkKind::AddShort : DayMarkKind::AddLong;
    return std::nullopt;
}

} // namespace qdx
