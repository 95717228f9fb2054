#pragma once
// Paints the minute profit study's chart: the histogram slots of the closed
// trades in the upper half of the image, each labelled in the right margin,
// and the week marks with the overall total at each week's end.
#include "core/format/bgr_colour.h"
#include "core/studies/minute_profit_chart.h"

#include <QColor>
#include <span>

class QImage;

namespace qdx {

// Width of the right margin that holds the slot labels.
inline constexpr int kProfitChartLabelMargin = 30;
// Bars above 0 ($000096FF) and at or below 0 ($00AAAA00).
inline constexpr Bgr kProfitBarPositive{0x000096FF};
inline constexpr Bgr kProfitBarNegative{0x00AAAA00};

void paintMinuteProfitChart(QImage& image, std::span<const ProfitChartPoint> points, ProfitChartMode mode,
                            int decimals);

} // namespace qdx
