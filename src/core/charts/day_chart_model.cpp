/*
 * Keeps the day chart's state. Payloads and setters change the series, switches or view and then
 * call recompute, which rebuilds the layout and frame, draws new random starting phases for the
 * animated marks and puts the cursor back cursorDistance_ bars from the end. key, wheel and
 * hoverAt move the cursor, the first visible bar or the magnifier, with key repeats throttled by
 * the last reported draw time. pulse steps the panel page and the mark phases on the injected
 * clock, and overlay turns the state into the texts and marks drawn over the base picture.
 * revision_ is raised on each recompute and colour change, and baseRevision exposes it.
 */
#include "core/charts/day_chart_model.h"

#include "core/bars/bar_math.h"
#include "core/bars/day_payload.h"
#include "core/charts/day_chart_texts.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

// A rough estimate of the chart font when no one measured it: digits about
// 0.6 of the point size wide, lines 1.4 of it high.
ChartTextMetrics estimatedMetrics(int fontSize)
{
    ChartTextMetrics m;
    m.digitWidth = std::max(1, fontSize * 6 / 10);
    m.textHeight = std::max(1, fontSize * 14 / 10);
    m.priceLabelWidth = 8 * m.digitWidth;
    return m;
}

// Pulses closer together than this are ignored.
constexpr qint64 kPulseMinMs = 33;
// The hover panel moves to its next page after this long.
constexpr qint64 kPageMs = 3000;

} // namespace

C_K_CHART::C_K_CHART(Region region, const Clock& clock, MetricsFor metrics)
    : region_(region), clock_(clock), metricsFor_(metrics ? std::move(metrics) : MetricsFor(estimatedMetrics))
{
}

BarFormResult C_K_CHART::apply(WindowMessage message, int routingTag, QByteArrayView payload,
                               const SeriesContext& context)
{
    // Any payload that is not ignored clears the pending older-bars request, so the Left key can
    // ask again. It also drops the cached codes and extremes.
    const BarFormResult result = applyDayPayload(series_, message, routingTag, payload, context);
    if (result.status != BarFormStatus::Ignored) {
        olderPending_ = false;
        cache_.invalidate();
    }
    if (result.resetZoom)
        resetZoom();
    // A distance of 2 puts the cursor on the second-to-last bar at the next recompute.
    if (result.cursorToLatest)
        cursorDistance_ = 2;
    if (result.redraw) {
        needsFullDrawing_ = true;
        // Without a redraw the cache is still invalidated, but the frame is not rebuilt.
        recompute();
    }
    return result;
}

void C_K_CHART::reload()
{
    olderPending_ = false;
    cache_.invalidate();
    resetZoom();
    cursorDistance_ = 2;
    needsFullDrawing_ = true;
    recompute();
}

void C_K_CHART::resetZoom()
{
    magnifier_ = MagnifierWindow{};
}

void C_K_CHART::setSwitches(const DayChartSwitches& switches)
{
    switches_ = switches;
    // Out-of-range modes from callers are pulled into the ranges the header documents.
    switches_.inventoryMode = std::clamp(switches_.inventoryMode, 0, 4);
    switches_.trendMode = std::clamp(switches_.trendMode, 0, 1);
    recompute();
}

void C_K_CHART::setColours(const DayChartColours& colours)
{
    colours_ = colours;
    // Colours do not change the layout, so only the revision moves and no recompute runs.
    ++revision_;
}

int C_K_CHART::markPhase(int index) const
{
    if (index < 0 || std::size_t(index) >= phases_.size())
        return 0;
    // The high nibble runs from 0 to 15, so values 2 to 15 all draw as phase 2; a mark rests at 2
    // for 14 of every 16 pulses.
    return std::min<int>(phases_[std::size_t(index)] >> 4, 2);
}

void C_K_CHART::noteDrawDuration(qint64 ms)
{
    // The floor and the cap are one-shot: Left or Up sets them, and they shape only the next
    // report. With a floor of 80, a reported 30 is stored as 80.
    qint64 d = std::max<qint64>(ms, 0);
    if (durationFloorMs_ > 0)
        d = std::max(d, durationFloorMs_);
    if (durationCapMs_ > 0)
        d = std::min(d, durationCapMs_);
    durationFloorMs_ = 0;
    durationCapMs_ = 0;
    drawDurationMs_ = d;
}

void C_K_CHART::resize(QSize size)
{
    // While fontSize is 0 (an empty or first size), every call recomputes.
    if (size == size_ && frame_.layout.fontSize != 0)
        return;
    size_ = size;
    metrics_ = metricsFor_(dayChartFontSize(size));
    recompute();
}

void C_K_CHART::recompute()
{
    ++revision_;
    const int count = series_.count();
    if (count > 0) {
        const int first = count - dayVisibleCount(count, series_.header.firstVisible);
        // Keeps an active magnifier centred on the cursor, held inside the visible bars.
        if (magnifier_.level > 0)
            magnifier_ = magnifierAround(magnifier_.level, std::clamp(cursor_, first, count - 1), first, count - 1);
    }
    const DayChartLayout layout = layoutDayChart(size_, switches_, metrics_);
    computeDayChartFrame(frame_, series_, layout, switches_, magnifier_, region_, cache_);
    // A frame that cannot be drawn leaves the phases, the cursor and needsFullDrawing_ as they
    // were.
    if (!frame_.ok)
        return;
    ++fullDrawings_;

    // Each animated mark starts at a random phase so neighbouring marks do
    // not move in step. The low nibble is the phase to draw next, the high
    // nibble the one drawn now.
    phases_.assign(std::size_t(count), 0);
    // Both nibbles start equal, so the first drawn phase is the same random value that counts
    // down.
    std::uniform_int_distribution<int> nibble(0, 15);
    for (const DayMark& mark : frame_.animated) {
        const int phase = nibble(random_);
        phases_[std::size_t(mark.index)] = uint8_t(phase | (phase << 4));
    }

    drawnOnce_ = true;
    needsFullDrawing_ = false;
    if (cursorDistance_ < 1)
        cursorDistance_ = 2;
    // The distance is held to 1..count so the cursor index is never negative; with 100 bars and
    // distance 2, the cursor goes to 98.
    cursorDistance_ = std::min(cursorDistance_, count);
    placeCursor(count - cursorDistance_, true);
    // cursorY_ starts at -1, and this lifts it into the plot.
    if (cursorY_ < frame_.layout.plotTop)
        cursorY_ = frame_.layout.plotTop;
}

void C_K_CHART::restartPages()
{
    pageCounter_ = 0;
    pageChangeMs_ = clock_.nowMs();
}

void C_K_CHART::placeCursor(int i, bool fromMouse)
{
    const int count = series_.count();
    if (count < 1)
        return;
    // Storing the distance lets the next recompute keep the cursor the same number of bars from
    // the latest day after new bars arrive.
    i = std::clamp(i, frame_.firstVisible, count - 1);
    const bool changed = i != cursor_;
    cursor_ = i;
    cursorDistance_ = count - i;
    // Key moves always restart the page rotation; mouse moves restart it only when the bar
    // changes.
    if (changed || !fromMouse)
        restartPages();
}

void C_K_CHART::moveCursorTo(int i)
{
    placeCursor(i, false);
    afterKeyMagnifier();
}

bool C_K_CHART::rateLimited(qint64 guardMs) const
{
    return clock_.nowMs() - lastZoomKeyMs_ < guardMs;
}

void C_K_CHART::afterKeyMagnifier()
{
    if (magnifier_.level == 0 || !frame_.ok)
        return;
    const MagnifierWindow around =
        magnifierAround(magnifier_.level, cursor_, frame_.firstVisible, series_.count() - 1);
    // A recompute runs only when the window moved and is wider than the frame's normal width;
    // otherwise the new window is stored for the next one.
    const bool changed = (around.lo != magnifier_.lo || around.hi != magnifier_.hi)
        && around.width() > frame_.normalWidth;
    magnifier_ = around;
    if (changed)
        recompute();
}

void C_K_CHART::key(ChartKey key)
{
    if (key == ChartKey::Space) {
        pageCounter_ = 0;
        pageShown_ = 1;   // differs from the counter: the panel is drawn again
        return;
    }
    if (key == ChartKey::MagnifyUp || key == ChartKey::MagnifyDown) {
        magnify(key == ChartKey::MagnifyUp ? 1 : -1);
        return;
    }
    const int count = series_.count();
    // Navigation needs a drawn frame and at least two bars.
    if (!drawnOnce_ || count < 2 || !frame_.ok)
        return;
    const int first = frame_.firstVisible;
    // One eighth of the bars in view, at least one so a short view can
    // still widen.
    const int step = std::max(1, static_cast<int>((count - first) * 10 * 0.0125));
    // End stops on the second-to-last bar, as the default distance of 2 does.
    const int last = count - 2;
    const qint64 now = clock_.nowMs();

    switch (key) {
    case ChartKey::End: placeCursor(last, false); break;
    case ChartKey::Home: placeCursor(first, false); break;
    case ChartKey::Left:
        // Arrow repeats wait for the last draw time plus 10 ms.
        if (rateLimited(drawDurationMs_ + 10))
            return;
        lastZoomKeyMs_ = now;
        if (cursor_ - 1 >= first) {
            placeCursor(cursor_ - 1, false);
        } else if (first > 0) {
            // At the view's left edge, the view widens by one step. The distance is set for one
            // bar left of the cursor, so recompute lands the cursor there, and placeCursor then
            // restarts the pages.
            series_.header.firstVisible = std::max(0, first - step);
            cursorDistance_ = count - (cursor_ - 1);
            durationFloorMs_ = 80;
            drawDurationMs_ = std::max<qint64>(drawDurationMs_, 80);
            recompute();
            placeCursor(cursor_, false);
        } else if (!olderPending_ && olderBars_) {
            // Past the oldest bar: older days are asked for once until a
            // payload arrives.
            olderPending_ = true;
            olderBars_();
        }
        break;
    case ChartKey::Right:
        if (rateLimited(drawDurationMs_ + 10))
            return;
        lastZoomKeyMs_ = now;
        placeCursor(std::min(cursor_ + 1, count - 1), false);
        break;
    case ChartKey::Up:
        if (rateLimited(drawDurationMs_))
            return;
        lastZoomKeyMs_ = now;
        // Zooming in keeps at least 20 bars in view. With 200 bars and first at 170, the step is
        // 3, so the new first is 173.
        if (first < count - 20) {
            const int newFirst = std::min(first + step, count - 20);
            series_.header.firstVisible = newFirst;
            // The cursor is held inside the narrowed view and never past the second-to-last bar.
            cursorDistance_ = count - std::clamp(cursor_, newFirst, last);
            durationCapMs_ = 200;
            drawDurationMs_ = std::min<qint64>(drawDurationMs_, 200);
            recompute();
        }
        // Up and Down skip afterKeyMagnifier, because recompute already recentres the magnifier.
        return;
    case ChartKey::Down:
        if (rateLimited(drawDurationMs_ + 100))
            return;
        lastZoomKeyMs_ = now;
        if (first > 0) {
            series_.header.firstVisible = std::max(0, first - step);
            recompute();
        }
        return;
    // Plus and Minus move the price line one pixel, staying inside the main pane.
    case ChartKey::Plus: cursorY_ = std::max(cursorY_ - 1, frame_.layout.plotTop); break;
    case ChartKey::Minus: cursorY_ = std::min(cursorY_ + 1, frame_.layout.mainBottom() - 1); break;
    default: break;
    }
    afterKeyMagnifier();
}

void C_K_CHART::magnify(int delta)
{
    const int level = magnifier_.level + (delta > 0 ? 1 : -1);
    // Levels run from 0 to 10; a step beyond either end is ignored.
    if (level < 0 || level > 10)
        return;
    magnifier_.level = level;
    if (frame_.ok)
        magnifier_ = magnifierAround(level, cursor_, frame_.firstVisible, series_.count() - 1);
    recompute();
}

void C_K_CHART::wheel(int delta)
{
    // Only the sign of the wheel turn matters, one level per call.
    if (delta != 0)
        magnify(delta);
}

void C_K_CHART::hoverAt(QPoint at)
{
    // Mouse moves are ignored while follow is off, which leaves the cursor where the keys put it.
    if (!follow_ || !drawnOnce_ || series_.count() < 2 || !frame_.ok)
        return;
    // A negative index from barAt leaves the cursor where it was.
    const int i = frame_.barAt(at.x());
    if (i >= 0)
        placeCursor(i, true);
    const DayChartLayout& layout = frame_.layout;
    const int priceBottom = layout.volumeHeight > 0 ? layout.volumeTop : layout.mainBottom();
    // The price line follows the mouse only inside the price area, above any volume band.
    if (at.y() >= layout.plotTop && at.y() < priceBottom)
        cursorY_ = at.y();
}

void C_K_CHART::toggleFollow()
{
    follow_ = !follow_;
    // Turning follow off recentres the magnifier on the cursor the mouse left behind.
    if (!follow_)
        afterKeyMagnifier();
}

void C_K_CHART::pulse()
{
    const qint64 now = clock_.nowMs();
    // Nothing animates before a full drawing, and pulses come at most every 33 ms.
    if (needsFullDrawing_ || now - lastPulseMs_ < kPulseMinMs)
        return;
    lastPulseMs_ = now;
    // Pages also turn when the clock went backwards, so a time jump cannot freeze the rotation.
    if (now - pageChangeMs_ >= kPageMs || now < pageChangeMs_) {
        ++pageCounter_;
        pageChangeMs_ = now;
    }
    pageShown_ = pageCounter_;
    for (const DayMark& mark : frame_.animated) {
        uint8_t& phase = phases_[std::size_t(mark.index)];
        const uint8_t next = phase & 0x0F;
        // The high nibble takes the old low nibble, and the low nibble counts down modulo 16. From
        // 0x33 the steps are 0x32, 0x21, 0x10, 0x0F, 0xFE and on, drawing phases 2, 2, 1, 0, 2.
        phase = uint8_t(((next - 1) & 0x0F) | (next << 4));
    }
}

ChartOverlay C_K_CHART::overlay() const
{
    ChartOverlay overlay;
    const int count = series_.count();
    // Until a frame is drawn and there are at least two bars, the overlay is empty.
    if (!frame_.ok || !drawnOnce_ || count < 2)
        return overlay;
    const DayChartLayout& layout = frame_.layout;
    overlay.fontPointSize = layout.fontSize;
    overlay.cursorArea = QRect(layout.plotLeft, layout.plotTop, std::max(layout.plotWidth, 1),
                               std::max(layout.areaHeight, 1));
    const int lineHeight = metrics_.textHeight + 2;
    if (frame_.inView(cursor_))
        overlay.cursorX = frame_.centreX(cursor_);

    const int priceBottom = layout.volumeHeight > 0 ? layout.volumeTop : layout.mainBottom();
    if (switches_.priceLine && frame_.pricesUsable && cursorY_ >= layout.plotTop && cursorY_ < priceBottom) {
        overlay.cursorY = cursorY_;
        // The price comes from the pixel row: with 4 pixels per price unit, a row 20 pixels below
        // the top reads priceAtTop minus 5.
        double price = frame_.priceAtTop - (cursorY_ - layout.plotTop) / frame_.pixelsPerPrice;
        QString text;
        const QByteArrayView code = series_.header.stock.codeBytes();
        // In the Taiwan region, codes starting with a digit are floored to the tick and shown with
        // two decimals; all others use the series' decimals.
        if (region_ == Region::Taiwan && !code.isEmpty() && code[0] >= '0' && code[0] <= '9')
            text = QString::number(FloorToTick(price, series_.header.flags.warrant, region_).price, 'f', 2);
        else
            text = priceText(price, series_.header.decimals);
        const int width = metrics_.digitWidth * int(text.size()) + 4;
        // The label sits 3 pixels right of the cursor line and stays inside the plot. The max
        // keeps the upper bound from falling below the lower, which std::clamp requires.
        const int x = std::clamp(overlay.cursorX.value_or(layout.plotLeft) + 3, layout.plotLeft,
                                 std::max(layout.plotLeft, layout.plotRight() - width));
        // The label goes one line above the price row, held between the plot top and the bottom of
        // the price area.
        const int y = std::clamp(cursorY_ - lineHeight, layout.plotTop, std::max(layout.plotTop, priceBottom - lineHeight));
        overlay.texts.push_back({QPoint(x, y), text, bgr::black, bgr::yellow});
    }

    if (layout.infoWidth > 0) {
        overlay.panel = QRect(layout.plotRight(), layout.areaTop, layout.infoWidth, std::max(layout.areaHeight, 1));
        int y = layout.areaTop + 2;
        // Panel lines follow the page counter and stop before one would cross the bottom of the
        // area.
        for (const ColouredText& line : dayPanelLines(series_, cursor_, region_, pageCounter_)) {
            if (y + lineHeight > layout.areaTop + layout.areaHeight)
                break;
            overlay.texts.push_back({QPoint(layout.plotRight() + 2, y), line.text, line.colour, std::nullopt});
            y += lineHeight;
        }
    }

    if (layout.slotCount > 0 && overlay.cursorX) {
        const std::vector<ColouredText> readout = daySubPaneReadout(series_, cursor_, region_, switches_);
        const int width = metrics_.digitWidth * 16;
        int x = *overlay.cursorX + 4;
        // The readout, 16 digits wide, goes right of the cursor line and flips to its left when it
        // would pass the plot's right edge.
        if (x + width > layout.plotRight())
            x = std::max(layout.plotLeft, *overlay.cursorX - 4 - width);
        int y = layout.subTop + 2;
        for (const ColouredText& line : readout) {
            if (y + lineHeight > layout.subTop + layout.subHeight)
                break;
            overlay.texts.push_back({QPoint(x, y), line.text, line.colour, std::nullopt});
            y += lineHeight;
        }
    }

    // Marks need a usable price scale to find their rows.
    if (frame_.pricesUsable) {
        for (const DayMark& mark : frame_.animated) {
            const bool isShort = isShortMark(mark.kind);
            const K_DAY_BAR& bar = series_[mark.index];
            // Short marks are anchored at the bar's high, long ones at its low, with the phase
            // each bar shows now.
            const DayMarkShape shape = dayMarkShape(mark.kind, frame_.centreX(mark.index),
                                                    frame_.y(isShort ? bar.high : bar.low),
                                                    frame_.barWidth(mark.index), markPhase(mark.index));
            PulseMark pulse;
            pulse.steady = true;
            pulse.colour = isShort ? colours_.sellArrow : colours_.buyArrow;
            // A ring passes its centre and diameter. Other forms pass the tip point, the base
            // width and the height from tip to base, without any shaft.
            if (shape.form == DayMarkForm::Ring) {
                pulse.shape = MarkShape::Ring;
                pulse.at = shape.ellipse.center();
                pulse.size = shape.ellipse.width();
            } else {
                pulse.shape = isShort ? MarkShape::TriangleDown : MarkShape::TriangleUp;
                pulse.at = shape.triangle[0];
                pulse.size = shape.triangle[2].x() - shape.triangle[1].x();
                pulse.height = std::abs(shape.triangle[1].y() - shape.triangle[0].y());
            }
            overlay.marks.push_back(pulse);
        }
    }
    return overlay;
}

} // namespace qdx
