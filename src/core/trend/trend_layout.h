#pragma once
// Where the parts of one trend chart go, in pixels of its image: the hour
// marks, the value grid, the zero line and the polylines. Pure arithmetic,
// so the rules are tested without a screen; the painter only draws this.
#include "core/trend/trend_series.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace qdx {

enum class TrendChart { Trend = 0, DragonPhoenix = 1 };

struct TrendHourMark {
    double x = 0;
    QString label;   // " HH:MM", the minute 00 or 30
};

struct TrendGridLine {
    int y = 0;
    int value = 0;   // a multiple of 10, never 0
};

struct TrendChartLayout {
    int plotWidth = 0;    // image width - 50; the value labels sit right of it
    int plotHeight = 0;   // image height - one label line; the hour labels sit below
    int lineHeight = 0;
    // False when nothing is drawn: no samples in the window, all drawn
    // values equal, or a plot lower than one label line.
    bool drawable = false;
    std::vector<TrendHourMark> hours;
    std::vector<TrendGridLine> grid;
    std::optional<int> zeroY;
    // Chart 0: the trend line. Chart 1: the dragon line, then the phoenix line.
    std::vector<std::vector<QPointF>> lines;
};

// lineHeight: the height of "0" in the label font.
TrendChartLayout layoutTrendChart(const TrendSeries& series, TrendChart chart, int width, int height,
                                  int lineHeight);

} // namespace qdx
