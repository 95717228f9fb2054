/*
 * Paints the futures synthesis chart from a FuturesSynthesisPicture onto a white image. It draws
 * the title, the coefficient grid and lines, the trade marks on the composite line, the four
 * energy bands, the time labels and, for a valid cursor row, a readout. render keeps layout_,
 * axis_, cursorTop_ and title_ as members, recomputed on every call from the image size and row
 * count. picture.slot 0 selects a variant with the two weight lines, two price texts and energies
 * with two decimals. Any other slot shows the signal text and whole-number energies. Byte texts
 * are decoded with the code page of picture.region, and captions come from textFor's traditional
 * and simplified pairs.
 */
#include "gui/charts/futures_synthesis_renderer.h"

#include "core/text/code_page.h"
#include "core/text/text_mode.h"
#include "gui/charts/chart_fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

const QColor kLime(0, 255, 0);
const QColor kAqua(0, 255, 255);
const QColor kFuchsia(255, 0, 255);
const QColor kPurple(128, 0, 128);
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);

// The energy index follows the band order: 0, 1 and 2 pick the first three energies, and any other
// index picks the main energy.
double energyOf(const FuturesRow& row, int energy)
{
    switch (energy) {
    case 0: return row.retailEnergy;
    case 1: return row.solidEnergy;
    case 2: return row.largeEnergy;
    default: return row.mainEnergy;
    }
}

QString decoded(const QByteArray& bytes, Region region)
{
    return decodeCodePage(bytes, codePageFor(region));
}

// The member pointer picks which coefficient is drawn: one point per row at the axis x, joined by
// a 3-pixel line.
void drawLine(QPainter& p, const QList<FuturesRow>& rows, const RowAxis& axis, const ValueScale& scale,
              int top, qint32 FuturesRow::*field, const QColor& colour)
{
    p.setPen(QPen(colour, 3));
    QPolygonF line;
    for (int i = 0; i < rows.size(); ++i)
        line << QPointF(axis.x(i), scale.y(rows[i].*field, top));
    p.drawPolyline(line);
}

void drawTradeMarks(QPainter& p, const FuturesSynthesisPicture& picture, const RowAxis& axis,
                    const ValueScale& scale, int top)
{
    // Mark size follows the row step truncated to whole pixels, so no marks appear when rows are
    // less than a pixel apart. Circles are 3 pixels smaller, at least 2: a step of 9 gives
    // triangles 9 high and circles 6 across.
    const int a = int(axis.step);
    if (a <= 0)
        return;
    const int circle = std::max(2, a - 3);
    for (int i = 0; i < picture.rows.size(); ++i) {
        // A row can carry several marks at once. Each one found in its signal text is drawn.
        const TradeMarks marks = tradeMarks(decoded(picture.rows[i].signalText, picture.region));
        const QPointF point(axis.x(i), scale.y(picture.rows[i].composite, top));
        // Entries are triangles and exits are circles. Long marks go 2 pixels below the composite
        // point and short marks 2 pixels above it.
        if (marks.longEntry) {
            const double apex = point.y() + 2;
            p.setPen(QPen(kPurple, 1));
            p.setBrush(kFuchsia);
            p.drawPolygon(QPolygonF({QPointF(point.x(), apex), QPointF(point.x() - a / 2.0, apex + a),
                                     QPointF(point.x() + a / 2.0, apex + a)}));
        }
        if (marks.shortEntry) {
            const double apex = point.y() - 2;
            p.setPen(QPen(kGrey, 1));
            p.setBrush(Qt::black);
            p.drawPolygon(QPolygonF({QPointF(point.x(), apex), QPointF(point.x() - a / 2.0, apex - a),
                                     QPointF(point.x() + a / 2.0, apex - a)}));
        }
        if (marks.longExit) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(kFuchsia);
            p.drawEllipse(QRectF(point.x() - circle / 2.0, point.y() + 2, circle, circle));
        }
        if (marks.shortExit) {
            p.setPen(QPen(kFuchsia, 1));
            p.setBrush(Qt::black);
            p.drawEllipse(QRectF(point.x() - circle / 2.0, point.y() - 2 - circle, circle, circle));
        }
    }
    // The brush is cleared so later outlines drawn with this painter stay unfilled.
    p.setBrush(Qt::NoBrush);
}

void drawBands(QPainter& p, const FuturesSynthesisPicture& picture, const RowAxis& axis, const QRect& area)
{
    static const char* const kLabels[][2] = {{"散戶", "散户"}, {"實戶", "实户"}, {"大戶", "大户"}, {"主力", "主力"}};
    // The four bands share one height, the area height divided by 4, and one scale. Bar heights
    // can therefore be compared across bands. Rows left over by the division stay unpainted.
    const int bandHeight = area.height() / 4;
    const ValueScale scale = energyScale(picture.rows, bandHeight);
    for (int band = 0; band < 4; ++band) {
        const QRect rect(area.left(), area.top() + band * bandHeight, area.width(), bandHeight);
        p.fillRect(rect, band % 2 == 0 ? kGrey : kSilver);
        // With a scale unit of 0 or less, only the band backgrounds are drawn.
        if (scale.unit > 0) {
            const double zero = scale.y(0, rect.top());
            double previousRight = area.left();
            for (int i = 0; i < picture.rows.size(); ++i) {
                const double value = energyOf(picture.rows[i], band);
                // A bar covers one step centred on its row, clamped to the area. A bar squeezed to
                // no width is skipped.
                double left = std::max<double>(axis.x(i) - axis.step / 2, area.left());
                left = std::max(left, previousRight);   // joined to the previous bar, never over it
                const double right = std::min<double>(axis.x(i) + axis.step / 2, area.right() + 1);
                previousRight = right;
                if (right <= left)
                    continue;
                // Each bar runs from the zero line to its value, in the darker colour when the
                // value is negative.
                const double y = scale.y(value, rect.top());
                p.fillRect(QRectF(left, std::min(zero, y), right - left, std::abs(y - zero)),
                           energyColour(band, value < 0));
            }
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(QPointF(area.left(), zero), QPointF(area.right(), zero));
        }
    }
    // The labels go over the bars, so a bar at the left edge never hides them.
    for (int band = 0; band < 4; ++band) {
        const QRect rect(area.left(), area.top() + band * bandHeight, area.width(), bandHeight);
        p.setPen(energyColour(band, false));
        p.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   textFor(kLabels[band][0], kLabels[band][1]));
    }
}

} // namespace

// Out-of-range indices are clamped to 0..3. Negative values use the half-intensity variant of the
// same hue.
QColor energyColour(int energy, bool negative)
{
    static const QColor positive[] = {kLime, kAqua, kFuchsia, QColor(255, 0, 0)};
    static const QColor negativeColours[] = {QColor(0, 128, 0), QColor(0, 128, 128), kPurple, QColor(128, 0, 0)};
    const int i = std::clamp(energy, 0, 3);
    return negative ? negativeColours[i] : positive[i];
}

// With no display name, the general title is used. Otherwise the name is put into the title.
QString futuresSynthesisTitle(const QString& displayName)
{
    if (displayName.isEmpty())
        return textFor("期貨指數綜合係數線圖分析", "期货指数综合系数线图分析");
    return textFor("%1指數係數線圖分析", "%1指数系数线图分析").arg(displayName);
}

void FuturesSynthesisRenderer::render(QImage& image, const FuturesSynthesisPicture& picture, int cursor)
{
    image.fill(Qt::white);
    QPainter p(&image);
    // Font sizes follow the image size. The layout is given the tight height of "0" in the title
    // font and the canvas line height, so it can size the title band and the text rows.
    const int fontSize = futuresCanvasFontSize(image.width(), image.height());
    const QFont canvas = chartFont(fontSize);
    QFont titleFont = chartFont(fontSize + 2);
    const QFontMetrics canvasMetrics(canvas);
    const QFontMetrics titleMetrics(titleFont);
    layout_ = futuresChartLayout(image.width(), image.height(), titleMetrics.tightBoundingRect(QStringLiteral("0")).height(),
                                 canvasMetrics.height());
    axis_ = rowAxis(layout_, int(picture.rows.size()));
    // cursorTop_ starts at the upper pane's top and is moved to the first grid label's y below. It
    // is the top of the time guide lines, and it stays there even when nothing else is drawn.
    cursorTop_ = layout_.upper.top();

    title_ = futuresSynthesisTitle(picture.displayName);
    p.setFont(titleFont);
    p.setPen(Qt::red);
    p.drawText(QRect(0, 2, image.width(), layout_.top - 4), Qt::AlignHCenter | Qt::AlignTop, title_);

    const int rowCount = int(picture.rows.size());
    // When the layout cannot hold the rows, only the title is painted.
    if (!layout_.upperDrawable(rowCount))
        return;
    const QRect& upper = layout_.upper;
    const ValueScale scale = coefficientScale(picture.rows, upper.height());

    // The value grid and labels go under the lines.
    const QFont labels = chartLabelFont(8);
    const QFontMetrics labelMetrics(labels);
    p.setFont(labels);
    // The label step is chosen from the number of label lines that fit in the upper pane.
    const int step = coefficientLabelStep(scale, upper.height() / std::max(1, labelMetrics.height()));
    bool firstLabel = true;
    for (const int value : coefficientLabels(scale, step)) {
        const double y = scale.y(value, upper.top());
        if (firstLabel)
            cursorTop_ = std::max(0, int(y));
        firstLabel = false;
        // The zero level gets no dotted line or label here, because the thick zero line is drawn
        // over it next.
        if (value == 0)
            continue;
        p.setPen(QPen(kSilver, 1, Qt::DotLine));
        p.drawLine(QPointF(upper.left(), y), QPointF(upper.right(), y));
        p.setPen(Qt::black);
        p.drawText(QPointF(upper.right() + 4, y + labelMetrics.ascent() / 2.0),
                   QString::asprintf("%3d", value));
    }

    p.setPen(QPen(Qt::black, 3));
    const double zero = scale.y(0, upper.top());
    p.drawLine(QPointF(upper.left(), zero), QPointF(upper.right(), zero));
    // Slot 0 adds the two weight lines. The composite line is drawn last of the lines, and the
    // trade marks sit on it.
    if (picture.slot == 0) {
        drawLine(p, picture.rows, axis_, scale, upper.top(), &FuturesRow::weight1, kLime);
        drawLine(p, picture.rows, axis_, scale, upper.top(), &FuturesRow::weight2, kAqua);
    }
    drawLine(p, picture.rows, axis_, scale, upper.top(), &FuturesRow::overRiseFall, Qt::blue);
    drawLine(p, picture.rows, axis_, scale, upper.top(), &FuturesRow::composite, Qt::red);
    drawTradeMarks(p, picture, axis_, scale, upper.top());

    p.setFont(canvas);
    drawBands(p, picture, axis_, layout_.bands);

    // Time labels under the bands, each only where it clears the one before.
    const QFont timeFont = chartLabelFont(7);
    const QFontMetrics timeMetrics(timeFont);
    p.setFont(timeFont);
    const int labelTop = layout_.bands.bottom() + 3;
    double lastRight = -1e9;
    std::optional<qint32> lastLabelled;
    for (int i = 0; i < rowCount; ++i) {
        const qint32 time = picture.rows[i].time;
        // lastLabelled, the last time actually drawn, is passed in so rowTimeLabel can decide
        // whether to add a day line under the time.
        const RowTimeLabel label = rowTimeLabel(time, lastLabelled);
        const int width = timeMetrics.horizontalAdvance(label.time);
        // A label is centred on its row but never starts left of 0. It is skipped when it would
        // overlap the previous label.
        const double left = std::max(0.0, axis_.x(i) - width / 2.0);
        if (left <= lastRight)
            continue;
        lastRight = left + width;
        lastLabelled = time;
        p.setPen(QPen(kSilver, 1, Qt::DotLine));
        p.drawLine(QPointF(axis_.x(i), cursorTop_), QPointF(axis_.x(i), labelTop));
        p.setPen(Qt::black);
        p.drawText(QPointF(left, labelTop + timeMetrics.ascent()), label.time);
        if (!label.day.isEmpty())
            p.drawText(QPointF(left, labelTop + timeMetrics.height() + timeMetrics.ascent()), label.day);
    }
    p.setPen(QPen(kSilver, 2));
    // The silver rule runs two canvas lines below the bands, across the full image width.
    const int rule = layout_.bands.bottom() + 2 * canvasMetrics.height();
    p.drawLine(0, rule, image.width(), rule);

    // The cursor row's readout, in columns separated by the width of "00".
    if (cursor < 0 || cursor >= rowCount)
        return;
    const FuturesRow& row = picture.rows[cursor];
    p.setFont(canvas);
    const int line = canvasMetrics.height();
    const int gap = canvasMetrics.horizontalAdvance(QStringLiteral("00"));
    int x = FuturesChartLayout::kLeft;
    // The readout starts 30 pixels below the bands, in three columns. Each column moves x right by
    // its widest text plus the width of "00".
    int y = layout_.bands.bottom() + 30;
    const auto text = [&p, &canvasMetrics](int at, int top, const QColor& colour, const QString& s) {
        p.setPen(colour);
        p.drawText(QPoint(at, top + canvasMetrics.ascent()), s);
        return canvasMetrics.horizontalAdvance(s);
    };
    int width = text(x, y, Qt::black, rowTimeReadout(row.time));
    QList<std::pair<QColor, QString>> coefficients;
    if (picture.slot == 0) {
        coefficients << std::pair{kLime, textFor("  第一個權值：%1", "  第一个权值：%1").arg(row.weight1, 4)}
                     << std::pair{kAqua, textFor("  第二個權值：%1", "  第二个权值：%1").arg(row.weight2, 4)};
    }
    // Coefficients are padded to 4 characters, so the values line up down the column.
    coefficients << std::pair{QColor(Qt::red), textFor("    綜合係數：%1", "    综合系数：%1").arg(row.composite, 4)}
                 << std::pair{QColor(Qt::blue), textFor("  超漲跌係數：%1", "  超涨跌系数：%1").arg(row.overRiseFall, 4)};
    int lineY = y + line;
    for (const auto& [colour, s] : coefficients) {
        width = std::max(width, text(x, lineY, colour, s));
        lineY += line;
    }
    if (picture.slot != 0) {
        const QString signal = decoded(row.signalText, picture.region);
        const QColor colours[] = {Qt::white, kFuchsia, Qt::blue, Qt::black};
        // signalTone picks the colour, and the signal is right-aligned in 18 characters.
        width = std::max(width, text(x, lineY, colours[int(signalTone(signal))],
                                     QStringLiteral("%1").arg(signal, 18)));
    }
    x += width + gap;

    static const char* const kEnergyLabels[][2] = {
        {"綜合散戶能量：", "综合散户能量："}, {"綜合實戶能量：", "综合实户能量："},
        {"綜合大戶能量：", "综合大户能量："}, {"綜合主力能量：", "综合主力能量："}};
    width = 0;
    for (int energy = 0; energy < 4; ++energy) {
        const double value = energyOf(row, energy);
        // Slot 0 shows energies with two decimals. Other slots show the value truncated toward
        // zero in 7 characters.
        const QString number = picture.slot == 0 ? QString::asprintf("%6.2f", value)
                                                 : QString::asprintf("%7d", int(std::trunc(value)));
        width = std::max(width, text(x, y + energy * line, energyColour(energy, value < 0),
                                     textFor(kEnergyLabels[energy][0], kEnergyLabels[energy][1]) + number));
    }
    x += width + gap;

    QList<QString> interpretations;
    // Slot 0 has two price interpretations and other slots have one. The volume and composite
    // interpretations follow in gray, one per line.
    if (picture.slot == 0) {
        interpretations << textFor("價解盤-1：", "价解盘-1：") + decoded(row.priceText1, picture.region)
                        << textFor("價解盤-2：", "价解盘-2：") + decoded(row.priceText2, picture.region);
    } else {
        interpretations << textFor("  價解盤：", "  价解盘：") + decoded(row.priceText1, picture.region);
    }
    interpretations << textFor("  量解盤：", "  量解盘：") + decoded(row.volumeText, picture.region)
                    << textFor("綜合解盤：", "综合解盘：") + decoded(row.compositeText, picture.region);
    for (int i = 0; i < interpretations.size(); ++i)
        text(x, y + i * line, kGrey, interpretations[i]);
}

} // namespace qdx
