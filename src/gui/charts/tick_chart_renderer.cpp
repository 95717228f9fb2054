/*
 * Turns a prepared C_TICK_CHART into pixels. The model supplies the layout, each half's frame
 * (scale levels, close line, hour labels, volume labels, extremes) and the series slots; this file
 * only draws them. render clears the image, then either paints two halves, each a price pane plus
 * a title, divided by a double white line (small chart), or paints the price pane, the volume pane
 * and the information panel in that order (large chart). linePoints and the volume loop both
 * reduce the slots to a few values per pixel column. tickChartMeasure gives the model the font
 * sizes it uses to place the panel texts.
 */
#include "gui/charts/tick_chart_renderer.h"

#include "core/charts/tick_chart_model.h"
#include "gui/charts/chart_fonts.h"
#include "gui/paint/bgr_qcolor.h"
#include "gui/paint/font_fit.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

struct Pane {
    int top = 0, height = 0;
};

// Returns the distance of level from close as an unsigned percent with two decimals. A close of
// zero or below gives 0.00%. Example: level 105 and close 100 give 5.00%.
QString percentText(double level, double close)
{
    const double percent = close > 0 ? std::abs(level - close) * 100.0 / close : 0.0;
    return QString::number(percent, 'f', 2) + QLatin1Char('%');
}

// A label right-aligned in its column and centred on the line at y,
// written at its baseline (no layout box: scales write dozens of them).
void columnLabel(QPainter& p, int left, int width, int y, int height, const QString& text, Bgr colour)
{
    const QFontMetrics metrics = p.fontMetrics();
    // Right-aligned with 2 pixels of padding from the column's right edge.
    const int x = left + width - 2 - metrics.horizontalAdvance(text);
    // Centres the font's line height inside a box of the given height centred on y. Example: y
    // 100, height 20 and font height 14 give a top of 100−10+3 = 93.
    const int top = y - height / 2 + (height - metrics.height()) / 2;
    p.setPen(toQColor(colour));
    p.drawText(QPoint(x, top + metrics.ascent()), text);
}

// The line through the slots' values. With more slots than pixel columns,
// each column keeps its first, lowest, highest and last point, so the
// shape is the same and the point count follows the width, not the day.
QPolygon linePoints(const TickSeries& series, const TickPriceScale& scale, const TickChartLayout& l, bool second)
{
    QPolygon points;
    const int capacity = series.capacity();
    // Reserves at most four points per pixel column plus a little slack, never more than the slot
    // count.
    points.reserve(std::min(capacity, l.plotWidth * 4 + 4));
    // INT_MIN means no column has started yet, and flush does nothing in that state.
    int columnX = INT_MIN, first = 0, low = 0, high = 0, last = 0;
    auto flush = [&] {
        if (columnX == INT_MIN)
            return;
        points << QPoint(columnX, first);
        // Each point is added only if it differs from the point before it in the order first, low,
        // high, last, so a flat column emits a single point.
        if (low != first)
            points << QPoint(columnX, low);
        if (high != low)
            points << QPoint(columnX, high);
        if (last != high)
            points << QPoint(columnX, last);
    };
    for (int i = 0; i < capacity; ++i) {
        const TICK_SLOT& slot = series.slots[std::size_t(i)];
        const double value = second ? slot.price2 : slot.price;
        // Slots with no positive value (zero, negative or NaN) are skipped, and the line joins
        // straight across them.
        if (!(value > 0))
            continue;
        const int x = tickSlotX(i, l.plotLeft, l.plotWidth, capacity);
        // The value is clamped to bottom−halfRange..top+halfRange before conversion, so outliers
        // land at the edge of that band.
        const int y = scale.yOf(std::clamp(value, scale.bottom - scale.halfRange, scale.top + scale.halfRange));
        if (x != columnX) {
            flush();
            columnX = x;
            first = low = high = last = y;
        } else {
            low = std::max(low, y);    // larger y is lower on screen
            high = std::min(high, y);
            last = y;
        }
    }
    flush();
    return points;
}

// Returns f.extremes.priced, which render adds into slotsPainted_. Returns 0 when the half's frame
// is not drawable.
int paintPricePane(QPainter& p, const C_TICK_CHART& chart, int half, Pane pane)
{
    const TickChartLayout& l = chart.layout();
    const TickHalfFrame& f = chart.frame(half);
    const TickSeries& series = chart.series(half);
    if (!f.drawable)
        return 0;
    const TickPriceScale& scale = f.scale;
    const int decimals = series.quote.decimals;
    const int labelHeight = l.labelHeight;
    const int right = l.plotRight();
    p.save();
    // The clip spans the full drawing width, so the side label columns can be drawn while nothing
    // spills into another pane.
    p.setClipRect(QRect(0, pane.top, l.drawingWidth, pane.height));

    QPen dotted(toQColor(bgr::red), 1, Qt::DotLine);
    for (const TickPriceLevel& level : scale.levels) {
        p.setPen(dotted);
        p.drawLine(l.plotLeft, level.y, right - 1, level.y);
        // Levels above the close are red and the others lime. The price is written in the left
        // column and its percent distance in the right.
        const Bgr colour = level.above ? bgr::red : bgr::lime;
        columnLabel(p, 0, l.leftLabelWidth, level.y, labelHeight, QString::number(level.price, 'f', decimals), colour);
        columnLabel(p, right, l.rightLabelWidth, level.y, labelHeight, percentText(level.price, scale.close), colour);
    }
    // A horizontal line three pixels thick is a filled band.
    p.fillRect(QRect(l.plotLeft, scale.closeY - 1, l.plotWidth, 3), toQColor(bgr::red));
    columnLabel(p, 0, l.leftLabelWidth, scale.closeY, labelHeight, QString::number(scale.close, 'f', decimals), bgr::white);
    // The close line's distance from the close is zero by definition, so its percent is written as
    // a literal.
    columnLabel(p, right, l.rightLabelWidth, scale.closeY, labelHeight, QStringLiteral("0.00%"), bgr::white);

    if (!f.hours.empty()) {
        p.save();
        const QRect row(0, 0, l.hourLabelWidth, l.textHeight);
        // Sizes the font so a two-digit hour fits a row hourLabelWidth wide. The enclosing save
        // and restore bring the earlier font back.
        FitFontSize(&p, QStringLiteral("00:"), row);
        const int textTop = pane.top + pane.height - l.textHeight;
        for (const TickHourLabel& hour : f.hours) {
            // Hour lines use the same tickSlotX as the price line, so each one lines up with its
            // slot.
            const int x = tickSlotX(hour.slot, l.plotLeft, l.plotWidth, series.capacity());
            p.setPen(toQColor(tickcolour::hourLine));
            p.drawLine(x, pane.top, x, pane.top + pane.height - 1);
            p.setPen(toQColor(bgr::white));
            p.drawText(QRect(x + 2, textTop, l.hourLabelWidth * 2, l.textHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("%1").arg(hour.hour, 2, 10, QLatin1Char('0')));
        }
        p.restore();
    }

    // For the lines the clip narrows to the plot, so clamped extremes cannot draw over the label
    // columns.
    p.setClipRect(QRect(l.plotLeft, pane.top, l.plotWidth, pane.height));
    // Two pixels wide in the large chart: the one-pixel line twice, one row
    // apart, which the rasteriser draws far faster than a wide pen's outline.
    p.setPen(QPen(toQColor(tickcolour::secondLine), 1));
    // The second line is drawn before the price line so the white price line stays on top.
    QPolygon second = linePoints(series, scale, l, true);
    if (second.size() > 1) {
        p.drawPolyline(second);
        if (!chart.small()) {
            second.translate(0, 1);
            p.drawPolyline(second);
        }
    }
    p.setPen(QPen(toQColor(bgr::white), 1));
    const QPolygon line = linePoints(series, scale, l, false);
    if (line.size() > 1)
        p.drawPolyline(line);
    else if (line.size() == 1)
        p.drawPoint(line.front());
    p.restore();
    return f.extremes.priced;
}

// Uses half 0 only. Draws nothing when the frame is not drawable, when there is no positive
// maximum volume, or when the pane has no height.
void paintVolumePane(QPainter& p, const C_TICK_CHART& chart)
{
    const TickChartLayout& l = chart.layout();
    const TickHalfFrame& f = chart.frame(0);
    const TickSeries& series = chart.series(0);
    const int maxVolume = f.extremes.maxVolume;
    if (!f.drawable || maxVolume <= 0 || l.volumeHeight <= 0)
        return;
    const int bottom = l.volumeTop + l.volumeHeight;
    p.save();
    p.setClipRect(QRect(0, l.volumeTop, l.drawingWidth, l.volumeHeight));
    for (const TickVolumeLabel& label : f.volumes) {
        p.setPen(QPen(toQColor(bgr::red), 1, Qt::DotLine));
        p.drawLine(l.plotLeft, label.y, l.plotRight() - 1, label.y);
        columnLabel(p, 0, l.leftLabelWidth, label.y, l.textHeight, QString::number(label.value), bgr::yellow);
    }
    // One bar per pixel column, as tall as the column's largest volume,
    // handed to the painter in one call.
    const int capacity = series.capacity();
    QList<QLine> bars;
    bars.reserve(std::min(capacity, l.plotWidth + 1));
    int columnX = INT_MIN, columnVolume = 0;
    auto flush = [&] {
        if (columnX == INT_MIN || columnVolume <= 0)
            return;
        // Scales the column's volume to the pane height and truncates it, so bars under one pixel
        // are dropped. Example: volume 500, maximum 1000 and height 60 give a 30-pixel bar ending
        // at bottom−1.
        const int height = int(std::trunc(double(columnVolume) * l.volumeHeight / maxVolume));
        if (height > 0)
            bars.append(QLine(columnX, bottom - height, columnX, bottom - 1));
    };
    for (int i = 0; i < capacity; ++i) {
        const TICK_SLOT& slot = series.slots[std::size_t(i)];
        // Slots with no volume or not filled add nothing to their column.
        if (slot.volume <= 0 || !slot.filled())
            continue;
        const int x = tickSlotX(i, l.plotLeft, l.plotWidth, capacity);
        if (x != columnX) {
            flush();
            columnX = x;
            columnVolume = 0;
        }
        // A column keeps its largest slot volume, not the sum of its slots.
        columnVolume = std::max(columnVolume, slot.volume);
    }
    flush();
    p.setPen(QPen(toQColor(bgr::yellow), 1));
    p.drawLines(bars);
    p.restore();
}

// Every position, colour and text comes from the model's panel; this function only switches fonts
// and strokes.
void paintPanel(QPainter& p, const C_TICK_CHART& chart)
{
    const TickPanel& panel = chart.panel();
    if (panel.area.isEmpty())
        return;
    p.save();
    p.setClipRect(panel.area);
    p.setPen(toQColor(bgr::gray));
    p.drawLine(panel.area.left(), panel.area.top(), panel.area.left(), panel.area.bottom());
    for (const TickPanelBar& bar : panel.bars) {
        if (bar.outline) {
            p.setPen(toQColor(bar.colour));
            p.setBrush(Qt::NoBrush);
            p.drawRect(bar.rect.adjusted(0, 0, -1, -1));
        } else {
            p.fillRect(bar.rect, toQColor(bar.colour));
        }
    }
    p.setPen(toQColor(bgr::gray));
    for (const int y : panel.separators)
        p.drawLine(panel.area.left() + 2, y, panel.area.right() - 2, y);
    const QFont base = p.font();
    QFont larger = base;
    larger.setPointSize(base.pointSize() + 1);
    const QFontMetrics baseMetrics(base);
    const QFontMetrics largerMetrics(larger);
    // current tracks which of the two fonts is set, so setFont is called only when a text's delta
    // changes between zero and nonzero. Any nonzero pointDelta uses the font one point larger.
    int current = 0;
    for (const TickPanelText& text : panel.texts) {
        // Texts are written at their baseline: no layout box per text.
        const int delta = text.pointDelta != 0 ? 1 : 0;
        if (delta != current) {
            p.setFont(delta ? larger : base);
            current = delta;
        }
        const QFontMetrics& metrics = delta ? largerMetrics : baseMetrics;
        // The background covers the text's advance width and the font height from text.at,
        // matching its top-left placement.
        if (text.background)
            p.fillRect(QRect(text.at, QSize(metrics.horizontalAdvance(text.text), metrics.height())),
                       toQColor(*text.background));
        p.setPen(toQColor(text.colour));
        p.drawText(QPoint(text.at.x(), text.at.y() + metrics.ascent()), text.text);
    }
    // Puts the base font back so the caller's painter font is unchanged.
    p.setFont(base);
    p.restore();
}

} // namespace

// Keeps a static cache of QFontMetrics keyed by point size clamped to 1..400. Each entry is
// created on first use and kept from then on. Both returned lambdas go through the same cache.
TickTextMeasure tickChartMeasure()
{
    // Metrics are kept per point size: the panel measures every value it
    // right-aligns on each drawing.
    auto metrics = [](int pointSize) -> const QFontMetrics& {
        static QHash<int, QFontMetrics*> cache;
        QFontMetrics*& m = cache[std::clamp(pointSize, 1, 400)];
        if (!m)
            m = new QFontMetrics(chartFont(std::clamp(pointSize, 1, 400)));
        return *m;
    };
    TickTextMeasure measure;
    measure.height = [metrics](int pointSize) { return metrics(pointSize).height(); };
    measure.width = [metrics](int pointSize, const QString& text) { return metrics(pointSize).horizontalAdvance(text); };
    return measure;
}

void TickChartRenderer::render(QImage& image)
{
    // The fill runs before the layout check, so a layout that is not ok still leaves a plain
    // background and a count of 0.
    image.fill(toQColor(tickcolour::background));
    slotsPainted_ = 0;
    const TickChartLayout& l = chart_.layout();
    if (!l.ok || image.isNull())
        return;
    QPainter p(&image);
    p.setFont(chartFont(l.fontSize));
    if (chart_.small()) {
        for (int half = 0; half < 2; ++half) {
            const TickHalfLayout& h = l.halves[half];
            slotsPainted_ += paintPricePane(p, chart_, half, Pane{h.paneTop, h.paneHeight});
            const TickHalfFrame& f = chart_.frame(half);
            // A title is written only for a half whose stock has code bytes. Its font is one point
            // larger and is switched back right after.
            if (!chart_.series(half).stock().codeBytes().isEmpty()) {
                QFont title = chartFont(l.fontSize + 1);
                p.setFont(title);
                p.setPen(toQColor(f.titleColour));
                p.drawText(QRect(2, h.top, l.drawingWidth - 2, l.textHeight + 2),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, f.title);
                p.setFont(chartFont(l.fontSize));
            }
        }
        p.setPen(toQColor(bgr::white));
        // Two white rows, middle−1 and middle, where middle is the upper half's height, divide the
        // halves.
        const int middle = l.halves[0].height;
        p.drawLine(0, middle - 1, l.drawingWidth - 1, middle - 1);
        p.drawLine(0, middle, l.drawingWidth - 1, middle);
        return;
    }
    // The large chart draws only half 0.
    slotsPainted_ = paintPricePane(p, chart_, 0, Pane{l.priceTop, l.priceHeight});
    paintVolumePane(p, chart_);
    paintPanel(p, chart_);
}

} // namespace qdx
