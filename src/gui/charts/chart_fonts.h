#pragma once
// The fonts the charts write with. The chart font is a CJK face so captions
// in both scripts render; the scale and label font asks for the classic
// rounded face first and falls back to faces a Debian desktop has, so a
// machine without it still draws every label at the same size.
#include "core/charts/day_chart_layout.h"

#include <QFont>

namespace qdx {

// The chart font at a point size.
QFont chartFont(int pointSize);
// The scale and price-label font at a point size.
QFont chartLabelFont(int pointSize);
// Sizes of "1" and "00000.00" in the chart font at that point size.
ChartTextMetrics measureChartText(int pointSize);

} // namespace qdx
