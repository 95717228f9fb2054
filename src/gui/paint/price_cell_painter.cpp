/*
 * Draws one price cell as runs from the rectangle's left edge: the price, an optional two-pixel
 * separator, an optional change, then up to two extras. The lambda that writes each run moves x
 * forward, and the return value is how far x moved. Limit colours win over the up/down colour, and
 * the upper limit is checked before the lower one.
 */
#include "gui/paint/price_cell_painter.h"

#include "gui/paint/bgr_qcolor.h"
#include "core/format/fixed_text.h"
#include "gui/paint/painter_state_guard.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

// Instruments carry 0..8 decimals; anything else is a caller's fault, not a format.
constexpr int kMaxDecimals = 8;

QString changeText(double price, double reference, int decimals, bool percent)
{
    const double change = price - reference;
    // Without a reference there is no percentage to show.
    if (change == 0 || (percent && !(reference > 0)))
        return QStringLiteral("  ");
    const QString arrow = change > 0 ? QStringLiteral("▲") : QStringLiteral("▼");
    if (percent)
        return arrow + fixedText(std::fabs(change) * 100 / reference, 2) + u'%';
    return arrow + fixedText(std::fabs(change), decimals);
}

} // namespace

int DrawPriceCell(QPainter& canvas, const QRect& rectangle, double price, double reference,
                  double upperLimit, double lowerLimit, int decimals, int width,
                  const PriceCellSwitches& switches, const PriceCellColours& colours)
{
    // The negated comparison also rejects NaN.
    if (!(price > 0) || !std::isfinite(price))
        return 0;
    decimals = std::clamp(decimals, 0, kMaxDecimals);

    // A price equal to the reference is gray; a limit of 0 or less counts as no limit.
    Bgr text = price > reference ? colours.up : price == reference ? bgr::gray : colours.down;
    std::optional<Bgr> background;
    if (upperLimit > 0 && price >= upperLimit) {
        text = colours.limitUpText;
        background = colours.limitUpBackground;
    } else if (lowerLimit > 0 && price <= lowerLimit) {
        text = colours.limitDownText;
        background = colours.limitDownBackground;
    }

    const PainterStateGuard guard(canvas);
    if (switches.bold) {
        QFont font = canvas.font();
        font.setBold(true);
        canvas.setFont(font);
    }
    const QFontMetrics metrics = canvas.fontMetrics();
    // Centres the font height in the rectangle; a font taller than the rectangle starts above its
    // top.
    const int top = rectangle.top() + (rectangle.height() - metrics.height()) / 2;
    int x = rectangle.left();

    // Writes one run at x on an optional opaque background and advances x.
    const auto write = [&](const QString& run, Bgr colour, std::optional<Bgr> behind) {
        const int runWidth = metrics.horizontalAdvance(run);
        if (behind)
            canvas.fillRect(QRect(x, top, runWidth, metrics.height()), toQColor(*behind));
        canvas.setPen(toQColor(colour));
        canvas.drawText(x, top + metrics.ascent(), run);
        x += runWidth;
    };

    QString priceText = fixedText(price, decimals);
    // rightJustified() only pads, so a longer price is not cut.
    if (width > 0)
        priceText = priceText.rightJustified(width, u' ');
    write(priceText, text, background);

    if (switches.separators) {
        // Filled one-pixel columns stay exact with or without antialiasing.
        canvas.fillRect(QRect(x, rectangle.top(), 1, rectangle.height()), toQColor(bgr::silver));
        canvas.fillRect(QRect(x + 1, rectangle.top(), 1, rectangle.height()), toQColor(bgr::gray));
        x += 2;
    }
    if (switches.change)
        write(changeText(price, reference, decimals, switches.percent), text, background);
    for (const auto& extra : {switches.firstExtra, switches.secondExtra}) {
        if (extra)
            write(u' ' + fixedText(*extra, 0), bgr::yellow, std::nullopt);
    }
    return x - rectangle.left();
}

} // namespace qdx
