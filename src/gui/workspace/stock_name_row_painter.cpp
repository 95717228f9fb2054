/*
 * Paints one list row for StockNameGrid from the model and a NameRowPaint. Every call paints the
 * stripe and bottom line. For a real row it then draws the state ramp, the selection frame, and
 * either the row text or the name, price cell and mini candle. The state mark goes last, on top.
 * Sizes derive from the width of '8' in the painter's font. Helper functions supply the ramp, mark
 * and candle shapes, and this file only turns them into lines, ellipses and rectangles.
 */
#include "gui/workspace/stock_name_row_painter.h"

#include "gui/paint/bgr_qcolor.h"
#include "gui/paint/painter_state_guard.h"
#include "gui/paint/price_cell_painter.h"

#include <QFontMetrics>

namespace qdx {

namespace {

// The ramp is n one-pixel vertical lines placed relative to anchor. Band lines fill the row's
// height, stepping left. WedgeLeft steps left from anchor, each line shorter than the last.
// WedgeRight covers anchor-n to anchor-1, shortening towards anchor.
void paintRamp(QPainter& painter, const QRect& r, char letter, int anchor, int digitWidth, bool quoteMode)
{
    const RampShape shape = rampShape(letter, anchor, digitWidth, quoteMode);
    if (shape.form == RampShape::Form::None)
        return;
    const Bgr base = rampColour(letter);
    const int n = shape.length;
    for (int i = 0; i < n; ++i) {
        painter.setPen(toQColor(rampLineColour(base, shape, i)));
        // Each line's top steps down evenly. In a 22 px row with n = 4, i*20/4 gives offsets 0, 5,
        // 10 and 15 below top+1.
        const int rise = r.top() + 1 + i * (r.height() - 2) / std::max(n, 1);
        switch (shape.form) {
        case RampShape::Form::Band:
            painter.drawLine(r.left() + anchor - i, r.top() + 1, r.left() + anchor - i, r.bottom() - 1);
            break;
        case RampShape::Form::WedgeLeft:
            painter.drawLine(r.left() + anchor - i, r.bottom() - 1, r.left() + anchor - i, rise);
            break;
        case RampShape::Form::WedgeRight:
            painter.drawLine(r.left() + anchor + i - n, r.bottom() - 1, r.left() + anchor + i - n, rise);
            break;
        case RampShape::Form::None:
            break;
        }
    }
}

void paintMark(QPainter& painter, const QRect& r, char letter, int eight, bool quoteMode)
{
    const StateMark mark = stateMark(letter);
    if (mark == StateMark::None)
        return;
    // In quote mode the mark is half the digit width, at least 2 px; an '8' 9 px wide gives 4.
    const int diameter = quoteMode ? std::max(eight / 2, 2) : eight;
    const QColor colour = toQColor(rampColour(letter));
    painter.setPen(colour);
    painter.setBrush(mark == StateMark::Filled ? QBrush(colour) : Qt::NoBrush);
    // Drawn at the row's left edge, a tenth of the row's height down.
    painter.drawEllipse(QRect(r.left(), r.top() + r.height() / 10, diameter, diameter));
}

void paintCandle(QPainter& painter, const QRect& r, const ROW_QUOTE& quote, int eight, const DayChartColours& colours)
{
    int unit = eight / 2;
    // unit is forced odd: an '8' 8 px wide gives 4, which is raised to 5.
    if (unit % 2 == 0)
        unit += 1;
    const std::optional<MiniCandle> candle = miniCandle(quote, r, unit);
    // No candle is drawn when miniCandle returns none for this quote.
    if (!candle)
        return;
    const Bgr colour = candle->direction == MiniCandle::Direction::Up     ? colours.up
                       : candle->direction == MiniCandle::Direction::Down ? colours.down
                                                                          : colours.centre;
    const QColor c = toQColor(colour);
    // The wick is filled first and the body over it in the same colour. The floors of 1 keep a
    // flat candle visible.
    if (candle->wick)
        painter.fillRect(QRect(candle->wickX - candle->wickWidth / 2, candle->box.top(), candle->wickWidth,
                               candle->box.height()),
                         c);
    painter.fillRect(QRect(candle->box.left(), candle->bodyTop, std::max(candle->box.width(), 1),
                           std::max(candle->bodyBottom - candle->bodyTop + 1, 1)),
                     c);
}

} // namespace

void paintNameListRow(QPainter& painter, const QRect& r, const NameListModel& model, int row,
                      const NameRowPaint& paint)
{
    PainterStateGuard guard(painter);
    // Odd rows are darker. Row -1 (past the list's end) gives -1 % 2 == -1 in C++, so it takes the
    // lighter colour.
    painter.fillRect(r, row % 2 == 1 ? QColor(230, 230, 230) : QColor(235, 235, 235));
    painter.setPen(QColor(210, 210, 210));
    // The row's bottom pixel holds the grid line that the grid's pitch allows for.
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    if (row < 0 || row >= model.count())
        return;

    const QFontMetrics metrics(painter.font());
    const int eight = metrics.horizontalAdvance(QLatin1Char('8'));
    const int digitWidth = eight + 2;
    const bool quoteMode = model.quoteMode();
    // In quote mode the ramp is anchored at the width of nine digits; otherwise at the row's right
    // edge.
    const int anchor = quoteMode ? metrics.horizontalAdvance(QStringLiteral("123456789")) : r.width();
    const char letter = model.letter(row);
    paintRamp(painter, r, letter, anchor, digitWidth, quoteMode);

    if (paint.selected) {
        painter.setBrush(Qt::NoBrush);
        // Odd blink counts draw a thin outer frame; even counts draw a thick frame inset by 2 px.
        if (paint.blink % 2 == 1) {
            painter.setPen(QPen(Qt::black, 1));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            painter.setPen(QPen(Qt::black, 3));
            painter.drawRect(r.adjusted(2, 2, -2, -2));
        }
    }

    painter.setPen(Qt::black);
    // Text starts one digit width (eight+2) to the right of the row's left edge, clear of the
    // mark.
    const QRect textRect(r.left() + digitWidth, r.top() + 2, r.width() - digitWidth, r.height() - 2);
    if (!quoteMode) {
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, model.rowText(row));
    } else {
        const QString name = model.stock(row).displayName(model.region()).trimmed();
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
        const ROW_QUOTE& quote = model.quote(row);
        // The price cell starts 2 px after the name's width. Its width is clamped at 0 when the
        // name fills the row.
        const int priceLeft = textRect.left() + metrics.horizontalAdvance(name) + 2;
        PriceCellSwitches switches;
        switches.change = true;
        switches.percent = paint.percent;
        DrawPriceCell(painter, QRect(priceLeft, r.top(), std::max(r.right() - priceLeft, 0), r.height()),
                      quote.latest, quote.reference, quote.upperLimit, quote.lowerLimit, quote.decimals, 0,
                      switches, PriceCellColours{});
        paintCandle(painter, r, quote, eight, paint.colours);
    }
    // Painted last, so the mark sits over the ramp, frame and candle.
    paintMark(painter, r, letter, eight, quoteMode);
}

} // namespace qdx
