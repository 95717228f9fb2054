/*
 * Draws one trend chart. paintTrendChart gets every position from layoutTrendChart and paints into
 * a fresh white RGB32 image. target is replaced only once drawing has finished. The drawing order
 * is hour marks, then the grid and zero line, then the lines, then the legend on top. Texts are
 * placed by their top-left corner through textAt, matching the layout's coordinates.
 */
#include "gui/charts/trend_chart_renderer.h"

#include "core/text/text_mode.h"
#include "gui/charts/chart_fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace qdx {

namespace {

const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGray(0x80, 0x80, 0x80);
const QColor kGreen(0x00, 0x80, 0x00);

// Text placed by its top-left corner, as the layout gives it.
void textAt(QPainter& p, double x, double y, const QString& text)
{
    // Adds the ascent to turn the top-left y the layout gives into the baseline drawText needs.
    p.drawText(QPointF(x, y + p.fontMetrics().ascent()), text);
}

void paintHourMarks(QPainter& p, const TrendChartLayout& layout)
{
    p.setFont(chartLabelFont(7));
    for (const TrendHourMark& mark : layout.hours) {
        p.setPen(kSilver);
        p.drawLine(QPointF(mark.x, 0), QPointF(mark.x, layout.plotHeight));
        p.setPen(Qt::black);
        // Each hour label is centred on its mark, just below the plot at plotHeight.
        textAt(p, mark.x - p.fontMetrics().horizontalAdvance(mark.label) / 2.0, layout.plotHeight, mark.label);
    }
}

void paintGrid(QPainter& p, const TrendChartLayout& layout, int imageWidth)
{
    p.setFont(chartLabelFont(8));
    const double L = layout.lineHeight;
    for (const TrendGridLine& g : layout.grid) {
        p.setPen(QPen(kSilver, 1, Qt::DotLine));
        p.drawLine(0, g.y, imageWidth, g.y);
        // Values above zero are labelled in red, zero or below in green. Labels sit 15 pixels
        // right of the plot, raised by 0.3 of a label line.
        p.setPen(g.value > 0 ? Qt::red : kGreen);
        textAt(p, layout.plotWidth + 15, g.y - 0.3 * L, QString::number(g.value));
    }
    // The zero line appears only when the layout gives a zeroY. It spans just the plot width,
    // while the grid lines cross the whole image.
    if (layout.zeroY) {
        p.setPen(QPen(kGray, 1, Qt::SolidLine));
        p.drawLine(0, *layout.zeroY, layout.plotWidth, *layout.zeroY);
        p.setPen(Qt::black);
        textAt(p, layout.plotWidth + 2, *layout.zeroY - L / 2, QStringLiteral("0"));
    }
}

void paintLegend(QPainter& p, TrendChart chart, const TrendLegend& legend)
{
    p.setFont(chartFont(9));
    const QFontMetrics metrics = p.fontMetrics();
    // The Trend chart shows only the maroon caption. The other chart shows three rows (red, blue,
    // black), and the first two are followed by a 3-pixel stroke in the row's colour.
    if (chart == TrendChart::Trend) {
        p.setPen(kMaroon);
        textAt(p, 0, 0, legend.trend);
        return;
    }
    const int lineHeight = metrics.height();
    const struct {
        const QString& text;
        QColor colour;
        bool sample;
    } rows[] = {{legend.dragon, Qt::red, true}, {legend.phoenix, Qt::blue, true}, {legend.line, Qt::black, false}};
    for (int row = 0; row < 3; ++row) {
        const auto& r = rows[row];
        const int y = row * lineHeight;
        p.setPen(r.colour);
        textAt(p, 0, y, r.text + QStringLiteral("  "));
        if (!r.sample)
            continue;
        // A short stroke of the line's colour after the character.
        const int w = metrics.horizontalAdvance(r.text);
        p.setPen(QPen(r.colour, 3));
        // The stroke sits at mid-row, from w+2 to 2w−3, where w is the row text's width. Example:
        // w 12 gives a stroke from 14 to 21.
        p.drawLine(w + 2, y + lineHeight / 2, 2 * w - 3, y + lineHeight / 2);
    }
}

} // namespace

TrendLegend trendLegend(Region region)
{
    if (region == Region::China)
        return {QStringLiteral("多空趋势线"), QStringLiteral("龙"), QStringLiteral("凤"), QStringLiteral("线")};
    return {textFor("多空趨勢線", "多空趋势线"), textFor("龍", "龙"), textFor("鳳", "凤"), textFor("線", "线")};
}

int trendLabelLineHeight() { return QFontMetrics(chartLabelFont(8)).height(); }

bool paintTrendChart(QImage& target, QSize size, const TrendSeries& series, TrendChart chart,
                     const TrendLegend& legend)
{
    // Returns early without touching target, as it also does when the layout is not drawable.
    if (size.isEmpty())
        return false;
    const TrendChartLayout layout =
        layoutTrendChart(series, chart, size.width(), size.height(), trendLabelLineHeight());
    if (!layout.drawable)
        return false;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintHourMarks(p, layout);
    paintGrid(p, layout, size.width());
    p.setRenderHint(QPainter::Antialiasing, false);
    // The first line is maroon in the Trend chart and red otherwise; the second line is blue.
    const QColor colours[] = {chart == TrendChart::Trend ? kMaroon : QColor(Qt::red), QColor(Qt::blue)};
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        p.setPen(QPen(colours[i], 1));
        p.drawPolyline(layout.lines[i].data(), int(layout.lines[i].size()));
    }
    paintLegend(p, chart, legend);
    // The painter is ended before the image is moved into target.
    p.end();
    target = std::move(image);
    return true;
}

} // namespace qdx
