/*
 * Builds the coloured text lines the day chart shows: the header for the latest day, the hover
 * panel for one bar and the sub-pane readout. Each entry pairs a string with a BGR colour. Labels
 * come in Traditional or Simplified script, chosen by the region through pick. Numbers pass
 * through finite, so a NaN or an infinity prints as 0, and prices use the series' decimals. When
 * dayPanelPageCount gives two pages, the caller's page counter makes the panel's lower part
 * alternate between option lines and profit lines.
 */
#include "core/charts/day_chart_texts.h"

#include "core/bars/bar_text.h"
#include "core/charts/day_price_suggestion.h"
#include "core/market/stock_kind.h"
#include "core/signals/bar_readings.h"
#include "core/signals/signal_status_texts.h"
#include "core/text/code_page.h"

#include <cmath>

namespace qdx {

namespace {

// Taiwan gets the traditional literal. Every other region, China included, gets the simplified
// one. Both literals are read as UTF-8.
QString pick(Region region, const char* traditional, const char* simplified)
{
    return QString::fromUtf8(region == Region::Taiwan ? traditional : simplified);
}

// Non-finite values are written as 0 so a bad number never reaches the text.
double finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

QString signedText(double value, int decimals)
{
    const double v = finite(value);
    // Zero counts as non-negative and gets a plus sign: signedText(0, 2) gives "+0.00" and
    // signedText(-1.5, 2) gives "-1.50".
    return (v >= 0 ? QStringLiteral("+") : QString()) + QString::number(v, 'f', decimals);
}

QString percentInt(int value)
{
    return QString::number(value) + QLatin1Char('%');
}

// Colours of the panel's prices against the close before them.
Bgr panelColourAgainst(double value, double previousClose)
{
    // A NaN fails both comparisons and falls through to white, like an unchanged price.
    if (value > previousClose)
        return bgr::red;
    if (value < previousClose)
        return bgr::lime;
    return bgr::white;
}

QString dateOf(const K_DAY_BAR& bar, Region region)
{
    // The date bytes are decoded with the region's code page, so the same bar bytes can read
    // differently per region.
    return decodeCodePage(barText(bar.dateText), codePageFor(region));
}

QString instrumentLine(const DaySeries& series, Region region)
{
    const STOCK_NAME& stock = series.header.stock;
    const QByteArrayView code = stock.codeBytes();
    const QString name = stock.displayName(region);
    // In China the first code byte is not printed: MarketLabel turns it into a market label, and
    // the rest of the code follows. Elsewhere the prefix comes from the stock's kind and the whole
    // code is printed.
    if (region == Region::China) {
        if (code.isEmpty())
            return name;
        const TextMode mode = TextMode::Gb;
        return MarketLabel(uint8_t(code[0]), false, mode) + QString::fromLatin1(code.sliced(1)) + QLatin1Char(' ')
            + name;
    }
    if (code.isEmpty())
        return name;
    return PrefixLetter(stock.kind, TextMode::Big5) + QLatin1Char(' ') + QString::fromLatin1(code)
        + QLatin1Char(' ') + name;
}

QString deviationLine(const QString& label, double price, std::optional<double> deviation, int decimals)
{
    // A missing deviation prints as "+0.00%". The deviation always has two decimals while the
    // price uses the series' decimals, e.g. price 101.5, deviation 1.234, decimals 1 gives
    // "決策101.5(+1.23%)".
    return label + QString::number(finite(price), 'f', decimals) + QLatin1Char('(')
        + signedText(deviation.value_or(0), 2) + QStringLiteral("%)");
}

void profitLines(const DaySeries& series, Region region, std::vector<ColouredText>& out)
{
    if (series.profitAmount == 0 || series.count() == 0)
        return;
    // firstVisible is clamped to [0, count − 1] so that any header value still names a real bar.
    // The lines also need a positive open at that bar.
    const int first = std::clamp(series.header.firstVisible, 0, series.count() - 1);
    if (!(series[first].open > 0))
        return;
    out.push_back({pick(region, "獲利率:", "获利率:") + percentInt(series.profitRate), bgr::yellow});
    out.push_back({pick(region, " 原獲率:", " 原获率:") + percentInt(holdingGain(series.bars(), first)),
                   bgr::yellow});
    out.push_back({pick(region, "獲利額:", "获利额:") + QString::number(series.profitAmount), bgr::yellow});
}

void optionLines(const DaySeries& series, int i, Region region, std::vector<ColouredText>& out)
{
    // The caller has already checked i against the series, so codes() is indexed directly. 'S' and
    // 'P' give the red pair of lines, 'B' and 'A' the other pair, and any other code adds nothing.
    const char display = series.codes()[std::size_t(i)].display;
    const bool isShort = display == 'S' || display == 'P';
    const bool isLong = display == 'B' || display == 'A';
    if (!isShort && !isLong)
        return;
    const double decision = series[i].decision;
    out.push_back({pick(region, "選擇權:", "选择权:"), bgr::white});
    if (isShort) {
        out.push_back({pick(region, "賣出買權(平倉)", "卖出买权(平仓)"), bgr::red});
        out.push_back({pick(region, "並買進賣權", "并买进卖权") + QString::number(optionStrike(decision, false)),
                       bgr::red});
    } else {
        const Bgr navy{0x00800000};
        out.push_back({pick(region, "賣出賣權(平倉)", "卖出卖权(平仓)"), navy});
        out.push_back({pick(region, "並買進買權", "并买进买权") + QString::number(optionStrike(decision, true)),
                       navy});
    }
}

} // namespace

QString priceText(double value, int decimals)
{
    // Decimals are clamped to 0..8, so a header value of −1 or 9 still formats: priceText(12.345,
    // -1) gives "12".
    return QString::number(finite(value), 'f', std::clamp(decimals, 0, 8));
}

Bgr headerColourAgainst(double value, double previousClose)
{
    if (value > previousClose)
        return bgr::maroon;
    if (value < previousClose)
        return bgr::green;
    return bgr::white;
}

std::vector<ColouredText> dayHeaderTexts(const DaySeries& series, Region region)
{
    std::vector<ColouredText> out;
    // latestDay() and the bar before it must exist, so fewer than two bars give no header.
    if (series.count() < 2)
        return out;
    const int dec = series.header.decimals;
    const K_DAY_BAR& bar = series[series.latestDay()];
    // The day before the latest; with fewer than three bars there is none
    // and the change reads 0.
    const double previous = series.count() >= 3 ? series[series.latestDay() - 1].close : bar.close;
    out.push_back({pick(region, "開", "开") + priceText(bar.open, dec), headerColourAgainst(bar.open, previous)});
    out.push_back({pick(region, "高", "高") + priceText(bar.high, dec), headerColourAgainst(bar.high, previous)});
    out.push_back({pick(region, "低", "低") + priceText(bar.low, dec), headerColourAgainst(bar.low, previous)});
    // The change is shown only when a previous day exists: close 105, previous 100, dec 2 gives
    // "現105.00(+5.00)".
    out.push_back({pick(region, "現", "现") + priceText(bar.close, dec) + QLatin1Char('(')
                       + signedText(series.count() >= 3 ? bar.close - previous : 0.0, dec) + QLatin1Char(')'),
                   headerColourAgainst(bar.close, previous)});
    // A zero decision price means there is no decision line, so it is left out.
    if (bar.decision != 0)
        out.push_back({deviationLine(pick(region, "決策", "决策"), bar.decision, decisionDeviation(bar), dec),
                       headerColourAgainst(bar.decision, previous)});
    return out;
}

int dayPanelPageCount(const DaySeries& series, Region region)
{
    const QByteArrayView code = series.header.stock.codeBytes();
    // The code is compared byte for byte, and only in the Taiwan region.
    return region == Region::Taiwan && (code == "A001" || code == "A002") ? 2 : 1;
}

std::vector<ColouredText> dayPanelLines(const DaySeries& series, int i, Region region, int pageCounter)
{
    std::vector<ColouredText> out;
    // codes() and the series are indexed by i directly below, so the range check must come first.
    if (i < 0 || i >= series.count())
        return out;
    const int dec = series.header.decimals;
    const K_DAY_BAR& bar = series[i];
    // Bar 0 has no close before it: its prices read as unchanged.
    const double previous = i > 0 ? series[i - 1].close : bar.close;
    // For bar 0 every price is white, even though previous equals its own close.
    const auto against = [&](double value) { return i > 0 ? panelColourAgainst(value, previous) : bgr::white; };
    out.push_back({instrumentLine(series, region), bgr::yellow});
    out.push_back({dateOf(bar, region), bgr::white});
    if (bar.decision != 0)
        out.push_back({deviationLine(pick(region, "決策", "决策"), bar.decision, decisionDeviation(bar), dec),
                       bgr::white});
    if (bar.navigation != 0)
        out.push_back({deviationLine(pick(region, "導航", "导航"), bar.navigation, navigationDeviation(bar), dec),
                       bar.close >= bar.navigation ? Bgr{0x0000FFFF} : Bgr{0x00FFFF00}});
    if (bar.direction != 0)
        out.push_back({deviationLine(pick(region, "導向", "导向"), bar.direction, directionDeviation(bar), dec),
                       bgr::white});
    // The volume is shown as an unsigned 32-bit count.
    out.push_back({pick(region, "量:", "量:") + QString::number(uint32_t(bar.volume)), bgr::white});
    out.push_back({pick(region, "開:", "开:") + priceText(bar.open, dec), against(bar.open)});
    out.push_back({pick(region, "高:", "高:") + priceText(bar.high, dec), against(bar.high)});
    out.push_back({pick(region, "低:", "低:") + priceText(bar.low, dec), against(bar.low)});
    const double change = finite(bar.close - previous);
    const QString arrow = change > 0 ? QStringLiteral("▲") : change < 0 ? QStringLiteral("▼") : QStringLiteral("  ");
    // A previous close that is not positive gives 0%. The amount after the arrow is unsigned,
    // while the percent keeps its sign: previous 50 and close 49 give "收:49.00▼1.00(-2.00%)".
    const double percent = previous > 0 ? finite(change * 100 / previous) : 0.0;
    out.push_back({pick(region, "收", "收") + QLatin1Char(':') + priceText(bar.close, dec) + arrow
                       + priceText(std::fabs(change), dec) + QLatin1Char('(') + QString::number(percent, 'f', 2)
                       + QStringLiteral("%)"),
                   against(bar.close)});

    const char display = series.codes()[std::size_t(i)].display;
    // The status line and its colour both come from the display code. A breakout line is added
    // only for 'U' and 'D', and the range only when suggestedRange accepts the code.
    const QString status = dayStatusLine(display, region);
    const Bgr statusColour{dayStatusColour(display)};
    if (!status.isEmpty())
        out.push_back({status, statusColour});
    if (display == 'U' || display == 'D')
        out.push_back({dayBreakoutLine(display, region, dec, series.codes()[std::size_t(i)].breakLevel),
                       statusColour});
    // Printed as "from～to" with the series' decimals.
    if (const auto range = suggestedRange(bar, display, region, series.header.flags))
        out.push_back({priceText(range->from, dec) + QStringLiteral("～") + priceText(range->to, dec),
                       statusColour});

    const int pages = dayPanelPageCount(series, region);
    // With two pages, even counters (0, 2, 4…) show the option lines and odd ones show the profit
    // lines. With one page the profit lines always show.
    if (pages == 2 && pageCounter % 2 == 0)
        optionLines(series, i, region, out);
    else
        profitLines(series, region, out);
    return out;
}

std::vector<ColouredText> daySubPaneReadout(const DaySeries& series, int i, Region region,
                                            const DayChartSwitches& switches)
{
    std::vector<ColouredText> out;
    // With no slot switched on there is nothing to read out, not even the date.
    if (i < 0 || i >= series.count() || switches.slotCount() == 0)
        return out;
    const K_DAY_BAR& bar = series[i];
    out.push_back({pick(region, "日期:", "日期:") + dateOf(bar, region), bgr::black});
    if (switches.trendPane) {
        // Mode 0 shows the head/bottom trend: a non-negative value is labelled 頭 and a negative
        // one 底 with its absolute value, so −1.234 reads "底1.23". Any other mode shows the signed
        // long/short trend.
        if (switches.trendMode == 0) {
            const double trend = headBottomTrend(bar);
            const bool head = trend >= 0;
            out.push_back({pick(region, "頭底動向:", "头底动向:")
                               + (head ? pick(region, "頭", "头") : pick(region, "底", "底"))
                               + QString::number(std::fabs(finite(trend)), 'f', 2),
                           head ? Bgr{0x000096E1} : Bgr{0x00AAAA00}});
        } else {
            out.push_back({pick(region, "多空趨勢:", "多空趋势:") + QString::number(finite(longShortTrend(bar)), 'f', 2),
                           Bgr{0x00FF00FF}});
        }
    }
    if (switches.energyPane) {
        const char* traditional[] = {"    散戶:", "    實戶:", "    大戶:", "    主力:"};
        const char* simplified[] = {"    散户:", "    中户:", "    大户:", "    主力:"};
        // There are four fixed rows with integer values. A positive value is red; zero or a
        // negative value takes the other colour.
        const int32_t values[] = {bar.retail, bar.midHolder, bar.largeHolder, bar.mainForce};
        for (int k = 0; k < 4; ++k)
            out.push_back({pick(region, traditional[k], simplified[k]) + QString::number(values[k]),
                           values[k] > 0 ? bgr::red : Bgr{0x00008000}});
    }
    if (switches.inventoryPane) {
        // The three inventory values are printed with two decimals, each in black.
        out.push_back({pick(region, "庫存能量:", "库存能量:") + QString::number(finite(bar.invEnergy), 'f', 2),
                       bgr::black});
        out.push_back({pick(region, "庫存平均:", "库存平均:") + QString::number(finite(bar.invAverage), 'f', 2),
                       bgr::black});
        out.push_back({pick(region, "庫存動向:", "库存动向:") + QString::number(finite(bar.invTrend), 'f', 2),
                       bgr::black});
    }
    return out;
}

} // namespace qdx
