/*
 * Paints the day chart's base picture from the chart's frame, which holds the layout, the indices
 * of the bars to draw, their x positions, the price-to-y mapping and the extremes. render lays the
 * chart out for the image and fills the background. If the frame is usable it then paints the
 * header and the information column, the trend bars, candles, extreme labels and decision line
 * (clipped to the main pane), the volume pane, and finally the sub-panes. The helpers share one
 * Painting bundle. Every render, including an early return, reports its time through
 * noteDrawDuration.
 */
#include "gui/charts/day_chart_renderer.h"

#include "core/charts/day_chart_model.h"
#include "core/charts/day_chart_texts.h"
#include "core/signals/bar_readings.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/series_strip_renderer.h"
#include "gui/paint/bgr_qcolor.h"
#include "gui/paint/rect_batch.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <optional>

namespace qdx {

namespace {

// The grey header band starts 42 px from the left edge; header text starts 2 px after that.
constexpr int kHeaderLeftMargin = 42;

// Bundles the painter and the read-only chart state every helper needs. darkBackground chooses
// light or dark label text and lines.
struct Painting {
    QPainter& p;
    const C_K_CHART& chart;
    const DaySeries& series;
    const DayChartFrame& frame;
    const DayChartLayout& layout;
    const DayChartColours& colours;
    const DayChartSwitches& switches;
    bool darkBackground;
};

// A falling bar (open above close) uses the down colour and a rising bar uses the up colour. A
// flat bar uses the centre colour, unless it is the last bar and a placeholder. Volume bars use
// the same colours.
Bgr candleColour(const Painting& c, int i)
{
    const K_DAY_BAR& bar = c.series[i];
    if (bar.open > bar.close)
        return c.colours.down;
    if (bar.open < bar.close)
        return c.colours.up;
    if (i == c.series.count() - 1 && bar.isPlaceholder())
        return DayChartColours::placeholder;
    return c.colours.centre;
}

int bodyWidth(double barWidth)
{
    // Non-finite widths count as 0 and large ones are capped at 10000 before truncation. Widths of
    // 4 or more lose one pixel as a gap between neighbours, and the result is never below 1. For
    // example, 6.7 gives 5, 3.2 gives 3 and 0.4 gives 1.
    const int w = std::isfinite(barWidth) ? static_cast<int>(std::clamp(barWidth, 0.0, 10'000.0)) : 0;
    return std::max(1, w >= 4 ? w - 1 : w);
}

Bgr lighten(Bgr colour, int by)
{
    // Adds by to each channel, capped at 255. For example, RGB (200,100,0) lightened by 96 gives
    // (255,196,96).
    return Bgr::fromRgb(std::min(colour.red() + by, 255), std::min(colour.green() + by, 255),
                        std::min(colour.blue() + by, 255));
}

void paintTrendBars(const Painting& c)
{
    // In Navigation and Direction modes, each bar gets a column. When the close is at or above the
    // line, the column runs from the line's price down to the pane bottom; otherwise it runs from
    // the pane top down to the line. Compare mode draws gap bars instead.
    const TrendBarsMode mode = c.switches.trendBars;
    if (mode == TrendBarsMode::None)
        return;
    const int priceBottom = c.layout.mainBottom() - 1;
    for (const int i : c.frame.drawn) {
        const K_DAY_BAR& bar = c.series[i];
        // The column is one pixel wider than the bar, at least 2 px, and centred on it. The cap
        // keeps the conversion to int in range.
        const int pen = std::max(2, static_cast<int>(std::min(c.frame.barWidth(i) + 1, 10'000.0)));
        const int left = c.frame.centreX(i) - pen / 2;
        const auto stroke = [&](int from, int to, Bgr colour) {
            c.p.fillRect(left, std::min(from, to), pen, std::abs(to - from) + 1, toQColor(colour));
        };
        if (mode == TrendBarsMode::Navigation || mode == TrendBarsMode::Direction) {
            const bool navigation = mode == TrendBarsMode::Navigation;
            const double line = navigation ? bar.navigation : bar.direction;
            // A line value of zero means the bar has no such line, so it gets no column.
            if (line == 0)
                continue;
            const bool up = bar.close >= line;
            Bgr colour = up ? c.colours.trendUp : c.colours.trendDown;
            // Direction columns are lightened: falling ones by 160 and rising ones by 96.
            if (!navigation)
                colour = lighten(colour, up ? 96 : 160);
            // The line's y is clamped into the pane, so a price far outside the view still gives a
            // full-height column.
            const int y = std::clamp(c.frame.y(line), c.layout.plotTop, priceBottom);
            if (up)
                stroke(y, priceBottom, colour);
            else
                stroke(c.layout.plotTop, y, colour);
            continue;
        }
        // Compare: the navigation gap from the middle of the upper half, the
        // direction gap from the bottom of the lower half.
        const int areaBottom = c.layout.mainBottom() - c.layout.volumeHeight;
        // half is half the price area above the volume pane. The navigation baseline sits three
        // quarters of the way down the upper half, and the direction baseline is the last row
        // above the volume pane. For example, plotTop 20 and areaBottom 420 give half 200,
        // upperBase 170 and lowerBase 419. The length of each bar is |close − line| ×
        // deviationScale, capped at half. Positive gaps use the up colour. Both bars grow upward
        // from their baselines.
        const int half = (areaBottom - c.layout.plotTop) / 2;
        const int upperBase = c.layout.plotTop + half / 2 + half / 4;
        const int lowerBase = areaBottom - 1;
        if (bar.navigation != 0) {
            const double gap = bar.close - bar.navigation;
            const int length = std::min(static_cast<int>(std::fabs(gap) * c.frame.deviationScale), half);
            stroke(upperBase, upperBase - length, gap >= 0 ? c.colours.trendUp : c.colours.trendDown);
        }
        if (bar.direction != 0) {
            const double gap = bar.close - bar.direction;
            const int length = std::min(static_cast<int>(std::fabs(gap) * c.frame.deviationScale), half);
            stroke(lowerBase, lowerBase - length, gap >= 0 ? c.colours.trendUp : c.colours.trendDown);
        }
    }
    // Writes one caption beside each Compare baseline. The region chooses between the traditional
    // and the simplified form of the caption.
    if (mode == TrendBarsMode::Compare) {
        QFont font = chartFont(11);
        c.p.setFont(font);
        c.p.setPen(QColor(0, 0, 255));
        const int areaBottom = c.layout.mainBottom() - c.layout.volumeHeight;
        const int half = (areaBottom - c.layout.plotTop) / 2;
        const bool taiwan = c.chart.region() == Region::Taiwan;
        c.p.drawText(c.layout.plotLeft + 2, c.layout.plotTop + half / 2 + half / 4 - 2,
                     taiwan ? QStringLiteral("導航") : QStringLiteral("导航"));
        c.p.drawText(c.layout.plotLeft + 2, areaBottom - 3, taiwan ? QStringLiteral("導向") : QStringLiteral("导向"));
    }
}

// An arrow fills its head triangle, then draws a flat-capped shaft of the shape's width. A ring is
// drawn as an outline only.
void paintMark(QPainter& p, const DayMarkShape& shape, const QColor& colour)
{
    p.setPen(colour);
    p.setBrush(colour);
    switch (shape.form) {
    case DayMarkForm::Arrow:
        p.drawPolygon(QPolygon({shape.triangle[0], shape.triangle[1], shape.triangle[2]}));
        p.setPen(QPen(colour, shape.shaftWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(shape.shaftFrom, shape.shaftTo);
        break;
    case DayMarkForm::AddTriangle:
        p.drawPolygon(QPolygon({shape.triangle[0], shape.triangle[1], shape.triangle[2]}));
        break;
    case DayMarkForm::Disc:
        p.drawEllipse(shape.ellipse);
        break;
    case DayMarkForm::Ring:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(shape.ellipse);
        break;
    }
}

void paintCandles(const Painting& c)
{
    // In Compare mode every body is hollow, and a falling body is filled with the background
    // colour.
    const bool outlinesOnly = c.switches.trendBars == TrendBarsMode::Compare;
    const QColor fill = toQColor(DayChartColours::risingFill);
    const QColor background = toQColor(c.colours.background);
    // Per bar the wick, then the body, then a hollow body's outline; bars
    // keep to their own columns, so each layer is one batch.
    RectBatch wicks;
    RectBatch bodies;
    RectBatch outlines;
    for (const int i : c.frame.drawn) {
        const K_DAY_BAR& bar = c.series[i];
        const QColor colour = toQColor(candleColour(c, i));
        const int cx = c.frame.centreX(i);
        const int yHigh = c.frame.y(bar.high);
        const int yLow = c.frame.y(bar.low);
        // The wick is one pixel wide at the bar's centre and covers the rows from high to low
        // inclusive.
        wicks.add(cx, std::min(yHigh, yLow), 1, std::abs(yLow - yHigh) + 1, colour);
        const int width = bodyWidth(c.frame.barWidth(i));
        const int left = c.frame.startX(i);
        const int yOpen = c.frame.y(bar.open);
        const int yClose = c.frame.y(bar.close);
        const int top = std::min(yOpen, yClose);
        // The height is at least 1, so a bar whose open equals its close still shows as a line.
        const int height = std::max(std::abs(yOpen - yClose), 1);
        const bool rising = bar.open < bar.close;
        if (rising || outlinesOnly) {
            // The inner fill leaves the outline's pixels free. A body 2 px or less in either
            // direction gets only the outline.
            if (width > 2 && height > 2)
                bodies.add(left + 1, top + 1, width - 2, height - 1, rising ? fill : background);
            // The one-pixel outline of a rectangle (width − 1) x height, as
            // a cosmetic pen draws it.
            const int right = left + std::max(width - 1, 0);
            outlines.add(left, top, right - left + 1, 1, colour);
            outlines.add(left, top + height, right - left + 1, 1, colour);
            outlines.add(left, top, 1, height + 1, colour);
            outlines.add(right, top, 1, height + 1, colour);
        } else {
            // A filled body taller than 1 px gets one extra row so it covers the same rows as an
            // outline. For example, height 5 covers rows top to top+5.
            bodies.add(left, top, width, height + (height > 1 ? 1 : 0), colour);
        }
    }
    // The layers are painted in order, so bodies cover wicks and outlines cover bodies.
    wicks.paint(c.p);
    bodies.paint(c.p);
    outlines.paint(c.p);
    // Short marks sit at the bar's high in the sell colour; all other marks sit at the bar's low
    // in the buy colour.
    for (const DayMark& mark : c.frame.marks) {
        const K_DAY_BAR& bar = c.series[mark.index];
        const bool isShort = isShortMark(mark.kind);
        const DayMarkShape shape = dayMarkShape(mark.kind, c.frame.centreX(mark.index),
                                                c.frame.y(isShort ? bar.high : bar.low), c.frame.barWidth(mark.index));
        paintMark(c.p, shape, toQColor(isShort ? c.colours.sellArrow : c.colours.buyArrow));
    }
}

void paintExtremeLabels(const Painting& c)
{
    c.p.setFont(chartLabelFont(9));
    c.p.setPen(c.darkBackground ? Qt::white : Qt::black);
    const QFontMetrics metrics = c.p.fontMetrics();
    const int decimals = c.series.header.decimals;
    // An index below 0 means no label. A label starting at the bar's centre is moved left to end
    // at the plot's right edge, but never left of plotLeft. The high's baseline is 5 px above its
    // price. The low's text begins 5 px below its price.
    const auto label = [&](int i, double price, bool above) {
        if (i < 0)
            return;
        const QString text = priceText(price, decimals);
        const int width = metrics.horizontalAdvance(text);
        int x = c.frame.centreX(i);
        if (x + width > c.layout.plotRight())
            x = std::max(c.layout.plotLeft, c.layout.plotRight() - width);
        const int y = c.frame.y(price);
        const int baseline = above ? y - 5 : y + 5 + metrics.ascent();
        c.p.drawText(x, baseline, text);
    };
    label(c.frame.extremes.highLabelIndex, c.frame.extremes.highest, true);
    label(c.frame.extremes.lowLabelIndex, c.frame.extremes.lowest, false);
}

void paintDecisionLine(const Painting& c)
{
    QPolygon points;
    for (const int i : c.frame.drawn) {
        const double decision = c.series[i].decision;
        if (decision > 0)   // a bar without a decision price has no point
            points << QPoint(c.frame.centreX(i), c.frame.y(decision));
    }
    // A line needs two points, so with fewer than two decision prices nothing is drawn.
    if (points.size() < 2)
        return;
    c.p.setPen(QPen(toQColor(c.colours.decision), 1));
    c.p.drawPolyline(points);
}

void paintVolumePane(const Painting& c)
{
    const DayChartLayout& l = c.layout;
    // Nothing is drawn without a positive maximum volume and a volume pane of some height.
    if (c.frame.extremes.maxVolume <= 0 || l.volumeHeight <= 0)
        return;
    const int bottom = l.mainBottom() - 1;
    const double height = l.volumeHeight;
    if (c.switches.volumePane) {
        RectBatch bars;
        for (const int i : c.frame.drawn) {
            const int32_t volume = c.series[i].volume;
            if (volume <= 0)
                continue;
            // Lengths are scaled so that the maximum volume fills the pane. For example, volume
            // 3000 with maximum 12000 and height 80 gives 20 px. A bar that rounds to 0 still gets
            // 1 px.
            const int length = static_cast<int>(volume * height / double(c.frame.extremes.maxVolume));
            bars.add(c.frame.startX(i), bottom - length + 1, bodyWidth(c.frame.barWidth(i)), std::max(length, 1),
                     toQColor(candleColour(c, i)));
        }
        bars.paint(c.p);
    }
    const auto ratioY = [&](double ratio) {
        // The ratio is clamped to −100..100 and mapped linearly: −100 at the bottom, 0 in the
        // middle, 100 at the full pane height. For example, with height 80, ratio 50 lies 60 px
        // above the bottom.
        return bottom - static_cast<int>((std::clamp(ratio, -100.0, 100.0) + 100) * height / 200);
    };
    if (c.switches.energyRatioLine) {
        // Separate segments: a wide pen over one long zig-zag polyline makes
        // the rasteriser fill one huge self-crossing outline, which costs
        // a hundred times more than the segments.
        QList<QLine> segments;
        segments.reserve(qsizetype(c.frame.drawn.size()));
        std::optional<QPoint> previous;
        for (const int i : c.frame.drawn) {
            const double ratio = c.series[i].mainRatio;
            // Zero and non-finite ratios are skipped, and the line joins the points on either side
            // of them.
            if (ratio == 0 || !std::isfinite(ratio))
                continue;
            const QPoint point(c.frame.centreX(i), ratioY(ratio));
            if (previous)
                segments << QLine(*previous, point);
            previous = point;
        }
        c.p.setPen(QPen(c.darkBackground ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black), 2));
        c.p.drawLines(segments);
    }

    // Scale: ratio labels from -100 to 100, or volume labels in hundreds.
    c.p.setFont(chartLabelFont(7));
    const QFontMetrics metrics = c.p.fontMetrics();
    const int textHeight = metrics.height();
    // m is the number of label intervals. For example, height 60 with text 14 px tall: 60/8 = 7.5
    // is too small, so m becomes 4 (60/4 = 15).
    int m = 8;
    // Halved while labels would overlap, but never below one label step.
    while (m > 1 && height / m < textHeight)
        m /= 2;
    struct Label {
        int y;
        QString text;
        bool zero;
    };
    std::vector<Label> labels;
    if (c.switches.energyRatioLine) {
        // With m = 4 the ratio labels are −100, −50, 0, 50 and 100. Only the zero line is solid.
        const int step = 200 / m;
        for (int k = 0; k <= m; ++k) {
            const int value = -100 + k * step;
            labels.push_back({ratioY(value), QStringLiteral("%1").arg(value, 4), value == 0});
        }
    } else {
        // The step is rounded down to a multiple of 100. For example, maximum 12345 with m = 4
        // gives 3086, then 3000, so the labels are 3000, 6000, 9000 and 12000. A step of 0 gives
        // no volume labels. The labels are padded to the digit count of the maximum.
        const int64_t step = (c.frame.extremes.maxVolume / m) / 100 * 100;
        const int digits = int(QString::number(c.frame.extremes.maxVolume).size());
        if (step > 0)
            for (int k = 1; k <= m; ++k) {
                const int64_t value = k * step;
                labels.push_back({bottom - static_cast<int>(value * height / double(c.frame.extremes.maxVolume)),
                                  QStringLiteral("%1").arg(value, digits), false});
            }
    }
    // Each label draws a grey grid line across the plot, then black text in a yellow box centred
    // on the line at the plot's left edge.
    for (const Label& label : labels) {
        c.p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, label.zero ? Qt::SolidLine : Qt::DotLine));
        c.p.drawLine(l.plotLeft, label.y, l.plotRight() - 1, label.y);
        const QRect box(l.plotLeft, label.y - textHeight / 2, metrics.horizontalAdvance(label.text) + 2, textHeight);
        c.p.fillRect(box, Qt::yellow);
        c.p.setPen(Qt::black);
        c.p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label.text);
    }
}

void paintHeader(const Painting& c)
{
    const DayChartLayout& l = c.layout;
    // The band runs from the margin to the area's width; its width is never negative.
    c.p.fillRect(kHeaderLeftMargin, 0, std::max(0, l.areaWidth - kHeaderLeftMargin), l.headerHeight,
                 QColor(0xC0, 0xC0, 0xC0));
    c.p.setFont(chartFont(l.fontSize));
    const QFontMetrics metrics = c.p.fontMetrics();
    // Header items are separated by the width of one full-width character.
    const int gap = metrics.horizontalAdvance(QStringLiteral("開"));
    int x = kHeaderLeftMargin + 2;
    for (const ColouredText& text : dayHeaderTexts(c.series, c.chart.region())) {
        c.p.setPen(toQColor(text.colour));
        c.p.drawText(QRect(x, 0, metrics.horizontalAdvance(text.text) + 1, l.headerHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, text.text);
        x += metrics.horizontalAdvance(text.text) + gap;
    }
}

void paintSubPanes(const Painting& c)
{
    const DayChartLayout& l = c.layout;
    // Sub-panes are skipped when there are no slots or when a slot is shorter than 3 px.
    if (l.slotCount == 0 || l.slotHeight < 3)
        return;
    const int count = c.frame.count;
    // Only drawn bars get a column (at most one per pixel column); the
    // scales, from the frame's extremes, still cover every bar in view.
    std::vector<StripColumn> columns;
    columns.reserve(c.frame.drawn.size());
    for (const int i : c.frame.drawn)
        columns.push_back({c.frame.centreX(i), bodyWidth(c.frame.barWidth(i)), true});

    std::vector<StripPane> panes;
    // Fills a series with one value per drawn bar, in the same order as columns, and takes its
    // largest value from the frame's extremes. MinMaxLine series also take the lo–hi range.
    const auto add = [&](StripPane& pane, StripSeries series, DayPaneValue value) {
        const ValueExtent& extent = c.frame.extremes.pane(value);
        series.largest = extent.largest;
        if (series.style == StripStyle::MinMaxLine)
            series.range = std::make_pair(extent.lo, extent.hi);
        series.values.reserve(c.frame.drawn.size());
        for (const int i : c.frame.drawn)
            series.values.push_back(dayPaneValue(c.series[i], value));
        pane.series.push_back(std::move(series));
    };
    int slot = 0;
    if (c.switches.trendPane) {
        StripPane pane;
        // Panes take slots in this order: trend, the four energy panes, then inventory spanning
        // two slots. For example, with all three on, trend is slot 0, energy is slots 1–4 and
        // inventory is slots 5–6.
        pane.firstSlot = slot++;
        if (c.switches.trendMode == 0)
            add(pane, {StripStyle::AbsoluteHistogram, {}, Bgr{0x000096E1}, Bgr{0x00AAAA00}, 2},
                DayPaneValue::HeadBottomTrend);
        else
            add(pane, {StripStyle::CentredHistogram, {}, Bgr{0x00FF00FF}, Bgr{0x00FF00FF}},
                DayPaneValue::LongShortTrend);
        panes.push_back(std::move(pane));
    }
    if (c.switches.energyPane) {
        for (const DayPaneValue value :
             {DayPaneValue::Retail, DayPaneValue::MidHolder, DayPaneValue::LargeHolder, DayPaneValue::MainForce}) {
            StripPane pane;
            pane.firstSlot = slot++;
            add(pane, {StripStyle::CentredHistogram, {}, bgr::red, bgr::lime}, value);
            panes.push_back(std::move(pane));
        }
    }
    bool sharedRange = false;
    if (c.switches.inventoryPane) {
        const int mode = c.switches.inventoryMode;
        StripPane pane;
        pane.firstSlot = slot;
        pane.slotSpan = 2;
        // Inventory modes: 0 is a histogram, 1 a line, 2 both, 3 the energy and average lines, and
        // 4 the histogram plus those two lines.
        if (mode == 0 || mode == 2 || mode == 4)
            add(pane, {StripStyle::CentredHistogram, {}, bgr::maroon, bgr::black}, DayPaneValue::InvTrend);
        if (mode == 1 || mode == 2)
            add(pane, {StripStyle::CentredLine, {}, Bgr{0x0000B4FF}, Bgr{0x00C8C800}, 2, true},
                DayPaneValue::InvTrend);
        if (mode == 3 || mode == 4) {
            add(pane, {StripStyle::MinMaxLine, {}, Bgr{0x00FF00FF}, Bgr{0x00FF00FF}, 2}, DayPaneValue::InvEnergy);
            add(pane, {StripStyle::MinMaxLine, {}, Bgr{0x00FF0000}, Bgr{0x00FF0000}, 2}, DayPaneValue::InvAverage);
            sharedRange = true;
        }
        panes.push_back(std::move(pane));
    }

    // A series without a value for the placeholder leaves that bar out.
    const bool placeholderLast = count > 0 && c.series[count - 1].isPlaceholder();
    for (StripPane& pane : panes)
        for (StripSeries& series : pane.series)
            if (placeholderLast && !series.values.empty() && series.values.back() == 0)
                series.values.pop_back();
    if (sharedRange) {
        // Inventory energy and average on one scale so they can be compared.
        StripPane& pane = panes.back();
        // sharedRange is set only in modes 3 and 4. There the energy and average series are the
        // last two of the inventory pane, which is the last pane.
        StripSeries& energy = pane.series[pane.series.size() - 2];
        StripSeries& average = pane.series.back();
        const auto [elo, ehi] = *energy.range;
        const auto [alo, ahi] = *average.range;
        energy.range = average.range = std::make_pair(std::min(elo, alo), std::max(ehi, ahi));
    }
    for (const StripPane& pane : panes)
        paintStripPane(c.p, pane, columns, l.plotLeft, l.plotWidth, l.subTop, l.slotHeight);
}

} // namespace

void DayChartRenderer::render(QImage& image)
{
    QElapsedTimer timer;
    timer.start();
    // The chart is laid out for the image size before its frame is read.
    if (image.size() != chart_.size())
        chart_.resize(image.size());
    const DayChartColours& colours = chart_.colours();
    image.fill(toQColor(colours.background));
    const DayChartFrame& frame = chart_.frame();
    barsPainted_ = 0;
    // Without a usable frame, or with a null image, only the background is painted and
    // barsPainted_ stays 0.
    if (!frame.ok || image.isNull()) {
        chart_.noteDrawDuration(timer.elapsed());
        return;
    }
    QPainter painter(&image);
    // The background counts as dark when its channels add up to less than 192. For example,
    // (60,60,60) adds up to 180.
    const bool dark = colours.background.red() + colours.background.green() + colours.background.blue() < 3 * 64;
    const Painting c{painter, chart_, chart_.series(), frame, frame.layout, colours, chart_.switches(), dark};
    const DayChartLayout& l = frame.layout;

    paintHeader(c);
    // The information column is the hover panel's ground.
    painter.fillRect(l.plotRight(), l.areaTop, l.infoWidth, l.areaHeight, Qt::black);
    // The trend bars, candles, labels and volume pane are clipped to this rectangle; clipping ends
    // before the sub-panes are painted.
    painter.setClipRect(l.plotLeft, l.plotTop, l.plotWidth, l.mainHeight);
    // Without usable prices the candles and their labels are skipped, but the volume pane and
    // sub-panes are still drawn.
    if (frame.pricesUsable) {
        paintTrendBars(c);
        paintCandles(c);
        paintExtremeLabels(c);
        if (c.switches.decisionLine)
            paintDecisionLine(c);
        // barsPainted_ counts the drawn bars only when the prices were usable.
        barsPainted_ = int(frame.drawn.size());
    }
    if (c.switches.volumePane || c.switches.energyRatioLine)
        paintVolumePane(c);
    painter.setClipping(false);
    paintSubPanes(c);
    painter.end();
    chart_.noteDrawDuration(timer.elapsed());
}

} // namespace qdx
