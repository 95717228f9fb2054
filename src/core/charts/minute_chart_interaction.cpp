/*
 * Holds the minute chart's view state between the model and the view. redraw recomputes font,
 * metrics, layout, the model's frame and the bar geometry, and bumps the revision that tells the
 * view its base picture changed; moveCursor, hoverAt and key only change cursor, pointer and
 * price-line state, which overlay turns into lines and texts against the geometry of the last
 * drawing. Key moves pass fromMouse false and mark lastMoveFromKey_, so a cursor that does not
 * follow the mouse is not pinned on the next pointer move. requestCursorToLatest waits for a
 * drawing that has at least two bars.
 */
#include "core/charts/minute_chart_interaction.h"

#include "core/bars/bar_math.h"
#include "core/market/stock_kind.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qdx {

namespace {

constexpr Bgr kTitleColour{0x0000FFFF};    // yellow
constexpr Bgr kColumnText{0x00FFFFFF};     // white on the black block
constexpr Bgr kSignalColour{0x00FF0000};   // blue on the silver block
constexpr Bgr kLabelBackground{0x0000FFFF};

// Without the font's own sizes: about 4/3 pixels per point for a CJK face.
MinuteChartMetrics estimatedMetrics(const MinuteChartFont& font)
{
    // Example: point size 9 gives 12-pixel characters, hence 14, 132 and 8 * 7 + 3 = 59, in the
    // order the metrics declare them.
    const int character = std::max(font.pointSize * 4 / 3, 1);
    return {character + 2, 11 * character, 8 * (character / 2 + 1) + 3};
}

QString fixedPrice(double value, int decimals)
{
    char number[400];
    // A NaN or infinite value prints as 0.
    const auto written = std::to_chars(number, number + sizeof number, std::isfinite(value) ? value : 0.0,
                                       std::chars_format::fixed, clampDecimals(decimals));
    // A failed conversion gives an empty string.
    return QString::fromLatin1(number, written.ec == std::errc() ? written.ptr - number : 0);
}

} // namespace

MinuteChartInteraction::MinuteChartInteraction(int period, Region region, MetricsFor metrics)
    : model_(period, region), metricsFor_(metrics ? std::move(metrics) : MetricsFor(estimatedMetrics))
{
}

void MinuteChartInteraction::setColours(const DayChartColours& colours)
{
    colours_ = colours;
    // The trend colours are copied into the model, and the revision bump makes the view repaint
    // its base picture.
    model_.trendUpColour = colours.trendUp.value;
    model_.trendDownColour = colours.trendDown.value;
    ++revision_;
}

MinutePaneSwitches MinuteChartInteraction::paneSwitches() const
{
    const MinuteChartSwitches& s = model_.switches;
    // The last switch is set only for the spot kind.
    return {s.trendPane, s.energyPane, s.inventoryPane, model_.series().header.stock.kind == kKindSpot};
}

void MinuteChartInteraction::resize(QSize size)
{
    // An unchanged size skips the full drawing.
    if (size == size_)
        return;
    size_ = size;
    redraw();
}

void MinuteChartInteraction::redraw()
{
    font_ = minuteChartFont(size_.height());
    metrics_ = metricsFor_(font_);
    const MinuteChartLayout layout = minuteChartLayout(size_, 0, metrics_, paneSwitches());
    frame_ = model_.draw();
    geometry_ = minuteChartGeometry(layout, model_.series().bars(), frame_.firstVisible);
    drawnOnce_ = true;
    ++drawings_;
    ++revision_;
    // A price line outside the new main pane, e.g. after the view shrank, is dropped.
    if (priceLineY_ && (*priceLineY_ < layout.plotTop || *priceLineY_ >= geometry_.mainBottom()))
        priceLineY_.reset();
    // The request stays pending until a drawing has at least two bars.
    if (cursorToLatestPending_ && model_.series().count() >= 2) {
        model_.cursorToLatest();
        cursorToLatestPending_ = false;
    }
    // A cursor scrolled off to the left draws at the first visible bar.
    if (geometry_.ok)
        cursorX_ = geometry_.centreX(std::max(model_.cursor(), geometry_.firstVisible));
}

bool MinuteChartInteraction::moveCursor(QPoint at, bool fromMouse)
{
    int x = at.x();
    const int y = at.y();
    // A cursor that does not follow the mouse keeps its bar; only the price
    // line follows the pointer.
    if (!follow_ && fromMouse && !lastMoveFromKey_)
        x = cursorX_;
    // Cleared on every call, so only one pointer move after a key escapes the pin.
    lastMoveFromKey_ = false;
    // No hit test before the first drawing, with fewer than two bars, or without a price scale.
    if (!drawnOnce_ || model_.series().count() < 2 || !geometry_.ok)
        return false;
    const MinuteChartLayout& l = geometry_.layout;
    const int bar = geometry_.barAt(x);
    if (bar >= 0) {
        // The price line follows only rows of the main pane and columns inside the plot.
        const bool inPlot = x >= l.plotLeft && x < l.plotRight && y >= l.plotTop && y < geometry_.mainBottom();
        if (model_.switches.priceLine && inPlot)
            priceLineY_ = y;
        model_.setCursor(bar);
    }
    // Outside the plot the cursor keeps its last in-plot coordinates.
    if (x >= l.plotLeft && x < l.plotRight)
        cursorX_ = x;
    if (y >= l.plotTop && y < geometry_.mainBottom())
        cursorY_ = y;
    return bar >= 0;
}

void MinuteChartInteraction::hoverAt(QPoint at)
{
    pointer_ = at;
    moveCursor(at, true);
}

void MinuteChartInteraction::key(ChartKey key)
{
    switch (key) {
    case ChartKey::End:
    case ChartKey::Home:
    case ChartKey::Left:
    case ChartKey::Right: {
        // The model redraws only when the key scrolled or changed the view.
        if (model_.key(key))
            redraw();
        if (!geometry_.ok)
            return;
        // The cursor's bar moved; the vertical line follows it at the price
        // line's row.
        moveCursor({geometry_.centreX(model_.cursor()), cursorY_}, false);
        // Set after moveCursor, which clears it.
        lastMoveFromKey_ = true;
        return;
    }
    case ChartKey::Up:
    case ChartKey::Down:
        lastMoveFromKey_ = false;
        if (model_.key(key)) {
            redraw();
            // The pointer is replayed against the new geometry so the cursor lands on whatever bar
            // is now under it.
            if (pointer_)
                moveCursor(*pointer_, true);
        }
        return;
    case ChartKey::Plus:
    case ChartKey::Minus: {
        lastMoveFromKey_ = false;
        if (!pointer_ || !geometry_.ok)
            return;
        QPoint point = *pointer_;
        const int top = geometry_.layout.plotTop;
        // Plus moves the pointer one row up, stopping at the plot's top; Minus one row down,
        // stopping at the main pane's last row.
        if (key == ChartKey::Plus && point.y() > top)
            point.ry() -= 1;
        else if (key == ChartKey::Minus && point.y() < geometry_.mainBottom() - 1)
            point.ry() += 1;
        pointer_ = point;
        moveCursor(point, true);
        return;
    }
    default:
        return;
    }
}

ChartOverlay MinuteChartInteraction::overlay() const
{
    ChartOverlay out;
    out.fontPointSize = font_.pointSize;
    const MinuteChartLayout& l = geometry_.layout;
    const MinuteSeries& series = model_.series();
    const int count = series.count();
    if (l.plotWidth <= 0 || size_.isEmpty())
        return out;
    out.cursorArea = QRect(l.plotLeft, l.plotTop, l.plotWidth, std::max(l.mainPaneHeight + l.subPaneHeight, 1));
    // An empty series puts the cursor at 0.
    const int cursor = std::clamp(model_.cursor(), 0, std::max(count - 1, 0));
    // The vertical line is drawn only while the cursor's bar is visible.
    if (geometry_.ok && count >= 2 && cursor >= geometry_.firstVisible)
        out.cursorX = geometry_.centreX(cursor);

    // The energy reading over the plot, on the yellow strip of the base picture.
    if (count >= 1)
        out.texts << OverlayText{{l.plotLeft + 2, l.headerTop}, model_.energyReading(cursor), bgr::black, {}};

    if (geometry_.ok && model_.switches.priceLine && priceLineY_) {
        out.cursorY = *priceLineY_;
        double price = geometry_.priceAt(*priceLineY_);
        // On Taiwan charts with this flag the price is floored to a tick.
        if (model_.region() == Region::Taiwan && series.header.flags.belowLetters)
            price = FloorToTick(price, series.header.flags.warrant, Region::Taiwan).price;
        int labelY = *priceLineY_;
        // Near the bottom of the main pane the label moves above the line.
        if (labelY + metrics_.dayTextHeight > geometry_.mainBottom())
            labelY -= metrics_.dayTextHeight;
        out.texts << OverlayText{{l.plotLeft + 1, labelY}, fixedPrice(price, series.header.decimals), bgr::black,
                                 kLabelBackground};
    }

    if (count < 1 || l.columnWidth <= 0)
        return out;
    const MinutePanel panel = model_.panel(cursor);
    const int lineHeight = this->lineHeight();
    const int left = l.plotRight + 2;
    int row = 0;
    const auto line = [&](const QString& text, Bgr colour) {
        if (!text.isEmpty())
            out.texts << OverlayText{{left, row}, text, colour, {}};
        // The row advances even for empty text, so each line keeps its place.
        row += lineHeight;
    };
    line(panel.title, kTitleColour);
    line(panel.periodLine, kColumnText);
    line(panel.timeLine, kColumnText);
    for (const PanelLine* p : {&panel.decision, &panel.navigation, &panel.open, &panel.high, &panel.low, &panel.close})
        line(p->text, Bgr{p->colour});
    row = kMinuteColumnTitleLines * lineHeight;
    // Status lines beyond the block's 4 lines are dropped.
    for (const PanelLine& p : panel.status)
        if (row < (kMinuteColumnTitleLines + kMinuteColumnStatusLines) * lineHeight)
            line(p.text, Bgr{p.colour});
    row = (kMinuteColumnTitleLines + kMinuteColumnStatusLines) * lineHeight;
    // Signal text beyond the block's 2 lines is dropped.
    for (const QString& piece : panel.signalText)
        if (row < (kMinuteColumnTitleLines + kMinuteColumnStatusLines + kMinuteColumnSignalLines) * lineHeight)
            line(piece, kSignalColour);

    // Readouts: one line per slot, the inventory slot's lines stacked, each
    // block centred in its slot.
    std::size_t next = 0;
    // Stops at the last slot or when the readouts run out.
    for (std::size_t s = 0; s < l.slots.size() && next < panel.readouts.size(); ++s) {
        const MinuteSlot& slot = l.slots[s];
        std::size_t lines = 1;
        if (slot.pane == MinutePane::Inventory)
            lines = panel.readouts.size() - next;
        const int block = int(lines) * metrics_.dayTextHeight;
        // Example: a 60-row slot with two 14-row lines starts (60 - 28) / 2 = 16 rows below its
        // top.
        row = slot.top + std::max((slot.height - block) / 2, 0);
        for (std::size_t k = 0; k < lines; ++k, ++next) {
            const PanelLine& p = panel.readouts[next];
            if (!p.text.isEmpty())
                out.texts << OverlayText{{left, row}, p.text, Bgr{p.colour}, {}};
            row += metrics_.dayTextHeight;
        }
    }
    return out;
}

} // namespace qdx
