/*
 * Builds the two chart fonts from ordered lists of font families, so Qt uses the first family that
 * is installed, and measures the text sizes the chart layout needs. Point sizes below 1 are raised
 * to 1.
 */
#include "gui/charts/chart_fonts.h"

#include <QFontMetrics>

namespace qdx {

QFont chartFont(int pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK TC"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSize(std::max(pointSize, 1));
    return font;
}

QFont chartLabelFont(int pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(std::max(pointSize, 1));
    return font;
}

ChartTextMetrics measureChartText(int pointSize)
{
    const QFontMetrics metrics(chartFont(pointSize));
    ChartTextMetrics out;
    out.digitWidth = metrics.horizontalAdvance(QLatin1Char('1'));
    out.textHeight = metrics.height();
    // The widest price label the scale column must fit: eight characters, including the decimal
    // point.
    out.priceLabelWidth = metrics.horizontalAdvance(QStringLiteral("00000.00"));
    return out;
}

} // namespace qdx
