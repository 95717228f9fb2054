/*
 * Turns tick replies into a drawable tick chart. C_TICK_CHART keeps one TickSeries per half (two
 * in the small form, one otherwise). Every change of data, size or view runs recompute, which
 * rebuilds each half's frame (extremes, price scale, labels) and the side panel, then moves the
 * cursor. layoutTickChart turns the widget size and a text measure into the pixel areas that the
 * frames and overlay share. Keys and hover move only the cursor and the pointer; overlay derives
 * the cursor line, the pointer price label, the panel's cursor rows and fading field highlights
 * from the stored frames.
 */
#include "core/charts/tick_chart_model.h"

#include "core/bars/bar_math.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

// A rough estimate of the chart font when no one measured it: ASCII about
// 0.6 of the point size wide, other characters twice that, lines 1.4 of it.
TickTextMeasure estimatedMeasure()
{
    TickTextMeasure m;
    // With point size 10, a line is 14 pixels high, an ASCII character is 6 wide and any other
    // character is 12.
    m.height = [](int pt) { return std::max(1, pt * 14 / 10); };
    m.width = [](int pt, const QString& text) {
        int w = 0;
        for (const QChar c : text)
            w += c.unicode() < 0x80 ? std::max(1, pt * 6 / 10) : std::max(2, pt * 12 / 10);
        return w;
    };
    return m;
}

// Its measured width sets the side panel width of the large chart, capped at the widget width.
const QString kPanelTemplate = QStringLiteral("012345678901234567890123");

// A numeric Taiwan code puts its scale on the exchange's price ticks; one
// that starts with '0' and then another digit is a warrant, with its own
// tick table.
bool usesTickRule(const STOCK_NAME& stock, Region region)
{
    const QByteArrayView code = stock.codeBytes();
    // Digits sort below 'A', so a code starting with a letter falls outside the tick rule.
    return region == Region::Taiwan && !code.isEmpty() && uint8_t(code[0]) < uint8_t('A');
}

bool isWarrantCode(const STOCK_NAME& stock)
{
    const QByteArrayView code = stock.codeBytes();
    return code.size() >= 2 && code[0] == '0' && code[1] != '0';
}

} // namespace

// Negative sizes count as 0. Example: 800×600 gives 1400 / 150 + 3 = 12 points large, and 1400 /
// 80 + 3 = 20 points small.
int tickChartFontSize(QSize size, bool small)
{
    const int sum = std::max(size.width(), 0) + std::max(size.height(), 0);
    return sum / (small ? 80 : 150) + 3;
}

TickChartLayout layoutTickChart(QSize size, bool small, const TickTextMeasure& measure)
{
    TickChartLayout layout;
    const int w = std::max(size.width(), 0);
    const int h = std::max(size.height(), 0);
    layout.fontSize = tickChartFontSize(size, small);
    layout.textHeight = std::max(1, measure.height(layout.fontSize));
    // The small chart packs its labels into 90% of a text line, at least 1 pixel.
    layout.labelHeight = small ? std::max(1, int(std::trunc(layout.textHeight * 0.9))) : layout.textHeight;
    layout.leftLabelWidth = measure.width(layout.fontSize, QStringLiteral("00000000"));
    layout.rightLabelWidth = measure.width(layout.fontSize, QStringLiteral("10.00%"));
    layout.hourLabelWidth = measure.width(layout.fontSize, QStringLiteral("00:"));
    if (small) {
        layout.drawingWidth = w;
        const int titleGap = int(std::trunc(layout.textHeight * 0.8));
        layout.halves[0].top = 0;
        // Example: h 401 gives half 0 rows 0..199 and half 1 from row 201 with height 200; each
        // pane then sits below a title gap of 0.8 text lines.
        layout.halves[0].height = h / 2;
        layout.halves[1].top = h / 2 + 1;
        layout.halves[1].height = std::max(0, h - layout.halves[1].top);
        for (TickHalfLayout& half : layout.halves) {
            half.paneTop = half.top + titleGap;
            half.paneHeight = std::max(0, half.height - titleGap - 1);
        }
        layout.priceTop = layout.halves[0].paneTop;
        layout.priceHeight = layout.halves[0].paneHeight;
    } else {
        const int panelWidth = std::min(measure.width(layout.fontSize, kPanelTemplate), w);
        layout.drawingWidth = w - panelWidth;
        layout.panel = QRect(layout.drawingWidth, 0, panelWidth, h);
        // Example: h 600 gives a top margin of 18 and rest 582; the volume pane gets trunc(174.6)
        // = 174 rows, the price pane 408, and volume starts at row 426.
        const int top = int(std::trunc(h * 0.03));
        const int rest = h - top;
        layout.volumeHeight = int(std::trunc(rest * 0.3));
        layout.priceTop = top;
        layout.priceHeight = rest - layout.volumeHeight;
        layout.volumeTop = top + layout.priceHeight;
    }
    layout.plotLeft = layout.leftLabelWidth;
    layout.plotWidth = layout.drawingWidth - layout.leftLabelWidth - layout.rightLabelWidth;
    // Frames get no scale and the overlay stays empty while this is false, for example when the
    // labels are wider than the drawing area.
    layout.ok = layout.plotWidth > 0 && layout.priceHeight > 0;
    return layout;
}

// A measure missing either function is replaced whole by the estimate, so height and width always
// come from the same source.
C_TICK_CHART::C_TICK_CHART(bool small, Region region, const Clock& clock, TickTextMeasure measure)
    : small_(small), region_(region), clock_(clock), measure_(measure.height && measure.width ? std::move(measure)
                                                                                              : estimatedMeasure())
{
}

TickReplyResult C_TICK_CHART::applyTicks(QByteArrayView payload, const StockTable& table, QByteArrayView expectedCode)
{
    const TickReplyResult result = applyTickReply(halves_[0], payload, table, expectedCode);
    // An ignored reply leaves both the follow state and the revision untouched.
    if (result.status == TickReplyStatus::Ignored)
        return result;
    if (result.newInstrument) {
        // A new instrument puts the cursor back on the newest slot and stops mouse tracking.
        followLast_ = true;
        tracking_ = false;
    }
    if (result.replaced)
        lastStepMs_ = -1'000'000;   // the next periodic step comes at once
    recompute();
    return result;
}

TickReplyResult C_TICK_CHART::applySmallTicks(QByteArrayView payload, const StockTable& table)
{
    // Small replies may fill both halves and never change the follow or tracking state.
    const TickReplyResult result = applySmallTickReply(halves_, payload, table);
    if (result.status != TickReplyStatus::Ignored)
        recompute();
    return result;
}

// Clears both halves and all cursor state. previousLast_ -1 keeps an old slot index from pulling
// the cursor after the reset.
void C_TICK_CHART::reset()
{
    for (TickSeries& series : halves_)
        series.clear();
    followLast_ = true;
    tracking_ = false;
    keyboard_ = false;
    cursor_ = 0;
    previousLast_ = -1;
    recompute();
}

void C_TICK_CHART::reload()
{
    // The cursor goes back to the newest slot, but the data is kept.
    followLast_ = true;
    tracking_ = false;
    recompute();
}

void C_TICK_CHART::setPercentView(bool on)
{
    // Setting the same view again skips a full recompute and leaves revision_ unchanged.
    if (percentView_ == on)
        return;
    percentView_ = on;
    recompute();
}

bool C_TICK_CHART::flashing() const
{
    for (const TickSeries& series : halves_)
        for (const int k : series.quote.flash)
            if (k > 0)
                return true;
    return false;
}

bool C_TICK_CHART::periodicStep()
{
    const qint64 now = clock_.nowMs();
    // A clock that went backwards also lets the step run, so a step is never blocked until the
    // clock catches up again.
    if (now - lastStepMs_ < kStepMs && now >= lastStepMs_)
        return false;
    lastStepMs_ = now;
    bool any = false;
    for (TickSeries& series : halves_) {
        if (!series.hasData)
            continue;
        // Each lit field fades by kFlashStep down to 0; the return value says whether anything
        // changed and needs drawing.
        for (int& k : series.quote.flash) {
            if (k > 0) {
                k = std::max(0, k - kFlashStep);
                any = true;
            }
        }
    }
    return any;
}

void C_TICK_CHART::resize(QSize size)
{
    // fontSize 0 means no layout was ever made, so the first call lays out even when the size is
    // unchanged.
    if (size == size_ && layout_.fontSize != 0)
        return;
    size_ = size;
    layout_ = layoutTickChart(size, small_, measure_);
    recompute();
}

int C_TICK_CHART::slotX(int i) const
{
    // Both halves share half 0's capacity for their columns.
    return tickSlotX(i, layout_.plotLeft, layout_.plotWidth, halves_[0].capacity());
}

void C_TICK_CHART::computeHalf(int half)
{
    const TickSeries& series = halves_[half];
    TickHalfFrame& frame = frames_[half];
    // The frame is rebuilt from scratch; extremes, the last drawn slot and the small title exist
    // even when nothing can be drawn.
    frame = TickHalfFrame{};
    frame.extremes = scanTicks(series.slots);
    frame.lastDrawn = series.lastPricedSlot();
    if (small_) {
        frame.title = tickHalfTitle(series.quote, region_, percentView_);
        frame.titleColour = tickPriceColours(series.quote.value(kQuoteLast), series.quote.previousClose()).text;
    }
    if (!layout_.ok || !series.hasData)
        return;
    TickScaleInput input;
    input.close = series.quote.previousClose();
    input.decimals = series.quote.decimals;
    input.small = small_;
    input.tickRule = usesTickRule(series.stock(), region_);
    input.warrant = isWarrantCode(series.stock());
    input.paneTop = small_ ? layout_.halves[half].paneTop : layout_.priceTop;
    input.paneHeight = small_ ? layout_.halves[half].paneHeight : layout_.priceHeight;
    input.labelHeight = layout_.labelHeight;
    frame.scale = tickPriceScale(frame.extremes, input);
    frame.drawable = frame.scale.ok;
    if (!frame.drawable || small_)
        return;
    // A capacity of 0 gives slot width 0 rather than a division by zero.
    const double slotWidth = series.capacity() > 0 ? double(layout_.plotWidth) / series.capacity() : 0.0;
    frame.hours = hourLabels(series.slots, layout_.plotLeft, slotWidth, layout_.hourLabelWidth);
    frame.volumes = volumeLabels(frame.extremes.maxVolume, layout_.volumeTop, layout_.volumeHeight,
                                 layout_.labelHeight);
}

void C_TICK_CHART::recompute()
{
    // revision_ rises on every recompute so that anything keyed on it draws again.
    ++revision_;
    if (layout_.fontSize == 0)
        layout_ = layoutTickChart(size_, small_, measure_);
    for (int half = 0; half < (small_ ? 2 : 1); ++half)
        computeHalf(half);
    depth_ = tickDepth(halves_[0].quote);
    if (!small_) {
        TickPanelInput input;
        input.area = layout_.panel;
        input.textHeight = layout_.textHeight;
        input.region = region_;
        input.percentView = percentView_;
        input.averagePrice = frames_[0].extremes.mean;
        input.hasData = halves_[0].hasData;
        const int pointSize = layout_.fontSize;
        // The width callback uses the font size taken here and the chart's own measure_.
        panel_ = layoutTickPanel(halves_[0], input,
                                 [this, pointSize](const QString& text) { return measure_.width(pointSize, text); });
    }
    ++fullDrawings_;
    // The cursor keeps up with the newest slot when it follows it or stood
    // on it (or on the one before a merge added another).
    const int last = frames_[0].lastDrawn;
    // Example: cursor on 41, the previous last slot, and a merge makes 42 the last: the cursor
    // moves to 42; a cursor parked on 30 stays there.
    if (last >= 0 && (followLast_ || cursor_ == last || cursor_ == previousLast_))
        cursor_ = last;
    // With no drawn slot, last is -1 and the cursor settles on 0.
    cursor_ = std::clamp(cursor_, 0, std::max(last, 0));
    previousLast_ = last;
}

void C_TICK_CHART::key(ChartKey key)
{
    // The small form has no cursor or pointer.
    if (small_)
        return;
    const int last = std::max(frames_[0].lastDrawn, 0);
    const int paneBottom = layout_.priceTop + layout_.priceHeight - 1;
    switch (key) {
    case ChartKey::Up:
        // The first Up or Down puts the pointer at the top of the price pane; later presses move
        // it one pixel, kept inside the pane.
        pointerY_ = std::clamp(pointerY_ < 0 ? layout_.priceTop : pointerY_ - 1, layout_.priceTop, paneBottom);
        return;   // the pointer keys leave tracking as it is
    case ChartKey::Down:
        pointerY_ = std::clamp(pointerY_ < 0 ? layout_.priceTop : pointerY_ + 1, layout_.priceTop, paneBottom);
        return;
    case ChartKey::Left:
        cursor_ = std::max(0, cursor_ - 1);
        followLast_ = false;
        break;
    case ChartKey::Right:
        cursor_ = std::min(last, cursor_ + 1);
        followLast_ = false;
        break;
    case ChartKey::Home:
        cursor_ = 0;
        followLast_ = false;
        break;
    case ChartKey::End:
        cursor_ = last;
        // Only End resumes following the newest slot; Left, Right and Home pin the cursor where it
        // is.
        followLast_ = true;
        break;
    case ChartKey::Space:
        ++revision_;   // the panel is drawn again
        break;
    default:
        break;
    }
    // Any other key lands here: keyboard_ blocks hoverAt from moving the cursor until toggleFollow
    // clears it.
    keyboard_ = true;
    tracking_ = false;
}

void C_TICK_CHART::hoverAt(QPoint at)
{
    if (small_ || !tracking_ || keyboard_ || !frames_[0].drawable)
        return;
    // A slot past the last drawn one snaps the cursor back to the newest drawn slot.
    const int slot = tickSlotAt(at.x(), layout_.plotLeft, layout_.plotWidth, halves_[0].capacity());
    if (slot >= 0) {
        cursor_ = std::min(slot, std::max(frames_[0].lastDrawn, 0));
        followLast_ = false;
    }
    // The pointer only follows the mouse inside the price pane; elsewhere it keeps its last row.
    if (at.y() >= layout_.priceTop && at.y() < layout_.priceTop + layout_.priceHeight)
        pointerY_ = at.y();
}

void C_TICK_CHART::toggleFollow()
{
    tracking_ = !tracking_;
    keyboard_ = false;
}

ChartOverlay C_TICK_CHART::overlay() const
{
    ChartOverlay overlay;
    const TickSeries& series = halves_[0];
    const TickHalfFrame& frame = frames_[0];
    if (small_ || !layout_.ok || !series.hasData)
        return overlay;
    overlay.fontPointSize = layout_.fontSize;
    const int bottom = layout_.volumeTop + layout_.volumeHeight;
    overlay.cursorArea = QRect(layout_.plotLeft, layout_.priceTop, layout_.plotWidth, bottom - layout_.priceTop);
    overlay.cursorColour = bgr::silver;
    const int capacity = series.capacity();
    if (frame.drawable && capacity > 0) {
        // The cursor line runs through the middle of the slot, halfway between its left edge and
        // the next slot's.
        overlay.cursorX = (slotX(cursor_) + slotX(cursor_ + 1)) / 2;
        if (pointerY_ >= layout_.priceTop && pointerY_ < layout_.priceTop + layout_.priceHeight) {
            overlay.cursorY = pointerY_;
            // Example: closeY 200, pointer at 180, 10 pixels per price unit: the label reads close
            // + 2.0.
            const double price = frame.scale.close + (frame.scale.closeY - pointerY_) / frame.scale.pixelsPerPrice;
            const QString text = QString::number(price, 'f', series.quote.decimals);
            const int width = measure_.width(layout_.fontSize, text) + 4;
            // The label sits just right of the cursor and one text line above the pointer, clamped
            // so it stays inside the plot and the price pane.
            const int x = std::clamp(*overlay.cursorX + 3, layout_.plotLeft,
                                     std::max(layout_.plotLeft, layout_.plotRight() - width));
            const int y = std::clamp(pointerY_ - layout_.textHeight, layout_.priceTop,
                                     std::max(layout_.priceTop, layout_.priceTop + layout_.priceHeight - layout_.textHeight));
            overlay.texts.push_back({QPoint(x, y), text, bgr::black, bgr::yellow});
        }
    }

    // The cursor rows of the panel.
    if (!panel_.cursorRows.isEmpty() && panel_.cursorRows.bottom() < layout_.panel.bottom()) {
        overlay.panel = panel_.cursorRows;
        overlay.panelBackground = tickcolour::background;
        const TickCursorTexts texts = tickCursorTexts(series, cursor_, region_);
        const int x = panel_.cursorRows.left() + 2;
        int y = panel_.cursorRows.top();
        overlay.texts.push_back({QPoint(x, y), texts.time, bgr::white, std::nullopt});
        y += panel_.rowHeight;
        overlay.texts.push_back({QPoint(x, y), texts.price, texts.priceColours.text, texts.priceColours.background});
        // The difference follows the price on the same row, at the measured width of the price
        // text.
        const int after = x + measure_.width(layout_.fontSize, texts.price);
        overlay.texts.push_back({QPoint(after, y), texts.difference, texts.differenceColour, std::nullopt});
        y += panel_.rowHeight;
        overlay.texts.push_back({QPoint(x, y), texts.volume, bgr::yellow, std::nullopt});
    }

    // Changed fields, on a background that fades back to the chart's.
    for (const TickPanelText& text : panel_.texts) {
        // Field 0 and indexes outside the quote's fields never flash.
        if (text.field <= 0 || text.field >= kQuoteFieldCount)
            continue;
        const int k = series.quote.flash[std::size_t(text.field)];
        if (k <= 0)
            continue;
        // Each channel is lifted by the flash level; with level 40 the background RGB(20,0,20)
        // becomes RGB(60,40,60), and it returns to the plain background as periodicStep lowers the
        // level.
        const Bgr lit = Bgr::fromRgb(tickcolour::background.red() + k, tickcolour::background.green() + k,
                                     tickcolour::background.blue() + k);
        overlay.texts.push_back({text.at, text.text, text.colour, lit});
    }
    return overlay;
}

} // namespace qdx
