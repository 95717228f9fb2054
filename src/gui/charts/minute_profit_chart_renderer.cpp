/*
 * Paints the minute profit chart. A gray background comes first, then the upper half of the image
 * is split into equal slots, each showing one centred histogram of per-trade values with its label
 * in the right margin. Week dividers, dates and running totals go below the slots, and a frame
 * goes around everything. Bars and week marks both take their x from tradeColumnLeft, so they line
 * up.
 */
#include "gui/charts/minute_profit_chart_renderer.h"

#include "gui/charts/chart_fonts.h"
#include "gui/charts/series_strip_renderer.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace qdx {

namespace {

// The desktop's active-border and inactive-caption colours of the classic
// scheme: the chart looks the same on every desktop theme.
const QColor kBackground(180, 180, 180);
const QColor kFrame(191, 205, 219);

// Each trade's column spans from its own left edge to the next trade's; the centre is the midpoint
// and the width is at least 1. Left 10 and right 13 give centre 11, width 3.
std::vector<StripColumn> tradeColumns(int count, int width)
{
    std::vector<StripColumn> columns;
    columns.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int left = tradeColumnLeft(i, count, width);
        const int right = tradeColumnLeft(i + 1, count, width);
        columns.push_back({(left + right) / 2, std::max(1, right - left), true});
    }
    return columns;
}

// Dotted lines run from the top to half the height at each week's start. Dates go just under the
// slots, and each total is right-aligned against its trade's x, one line lower per level.
void paintWeekMarks(QPainter& painter, std::span<const ProfitChartPoint> points, int plotWidth, int height,
                    int slotsBottom, int decimals)
{
    const int count = static_cast<int>(points.size());
    const ProfitWeekMarks marks = profitWeekMarks(points);
    painter.setFont(chartLabelFont(7));
    const int lineHeight = painter.fontMetrics().height();
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    for (const WeekMark& week : marks.weeks) {
        const int x = tradeColumnLeft(week.trade, count, plotWidth);
        painter.drawLine(x, 0, x, height / 2);
    }
    painter.setPen(Qt::black);
    for (const WeekMark& week : marks.weeks) {
        const int x = tradeColumnLeft(week.trade, count, plotWidth);
        painter.drawText(x + 2, slotsBottom + 2 + painter.fontMetrics().ascent(), week.date);
    }
    for (const TotalMark& total : marks.totals) {
        // The x is kept inside the plot, so a total at the last trade does not start in the label
        // margin.
        const int x = std::min(tradeColumnLeft(total.trade, count, plotWidth), plotWidth - 1);
        const QString text = QStringLiteral("%1%2").arg(total.total >= 0 ? QStringLiteral("+") : QString())
                                 .arg(total.total, 0, 'f', std::clamp(decimals, 0, 8));
        const int textWidth = painter.fontMetrics().horizontalAdvance(text);
        const int y = slotsBottom + 2 + lineHeight * (1 + total.level) + painter.fontMetrics().ascent();
        painter.drawText(x - textWidth - 1, y, text);
    }
}

} // namespace

void paintMinuteProfitChart(QImage& image, std::span<const ProfitChartPoint> points, ProfitChartMode mode,
                            int decimals)
{
    QPainter painter(&image);
    const int width = image.width();
    const int height = image.height();
    painter.fillRect(image.rect(), kBackground);
    const int plotWidth = width - kProfitChartLabelMargin;
    const std::vector<ProfitChartSlot> slots = profitChartSlots(points, mode);
    const int slotCount = static_cast<int>(slots.size());
    // The slots share half the height less 12 pixels; max(1, …) avoids a zero divisor when there
    // are no slots. A height of 400 with 3 slots gives (200 − 12) / 3 = 62.
    const int slotHeight = (height / 2 - 12) / std::max(1, slotCount);
    // A plot that is too narrow or too short skips all plotting, but the background and frame are
    // still drawn.
    if (plotWidth > 1 && slotHeight >= 3) {
        const int count = static_cast<int>(points.size());
        const std::vector<StripColumn> columns = tradeColumns(count, plotWidth);
        painter.setFont(chartFont(12));
        for (int s = 0; s < slotCount; ++s) {
            StripPane pane;
            pane.firstSlot = s;
            pane.series.push_back({StripStyle::CentredHistogram, slots[std::size_t(s)].values, kProfitBarPositive,
                                   kProfitBarNegative});
            paintStripPane(painter, pane, columns, 0, plotWidth, 0, slotHeight);
            const QRect labelBox(plotWidth, s * slotHeight, kProfitChartLabelMargin, slotHeight);
            painter.setPen(Qt::black);
            painter.drawText(labelBox, Qt::AlignCenter, slots[std::size_t(s)].label);
        }
        const int slotsBottom = slotCount * slotHeight;
        painter.setPen(Qt::black);
        painter.drawLine(plotWidth - 1, 0, plotWidth - 1, slotsBottom - 1);
        if (count > 0)
            paintWeekMarks(painter, points, plotWidth, height, slotsBottom, decimals);
    }
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width - 1, height - 1);
}

} // namespace qdx
