#pragma once
// Paints one chart of the market trend strip (gui side of
// core/trend/trend_layout.h): the hour marks, the value grid with red and
// green labels, the zero line, the lines and the legend.
#include "core/config/region.h"
#include "core/trend/trend_layout.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace qdx {

struct TrendLegend {
    QString trend;     // the left chart's caption
    QString dragon;    // the right chart's three rows
    QString phoenix;
    QString line;
};

// The China region always writes simplified captions; elsewhere the text mode decides.
TrendLegend trendLegend(Region region);

// The height of one label line (the 8-point label font), the layout's unit.
int trendLabelLineHeight();

// Draws the chart into a fresh image of `size` and hands it to `target`.
// When the layout has nothing to draw (no samples in the window, all values
// equal, a plot lower than one label line) target keeps its picture and the
// answer is false.
bool paintTrendChart(QImage& target, QSize size, const TrendSeries& series, TrendChart chart,
                     const TrendLegend& legend);

} // namespace qdx
