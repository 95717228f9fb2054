/*
 * Paints the flash chart into an image, reading everything from the C_TRANSACTION_LIST it was
 * given: its layout, the store's rows, the viewport, the selection and the simulator. Steps run in
 * a fixed order: background, the header band for the selected transaction, the chart frame, then
 * the chart body, then the message list and the transaction list. The chart body holds the grids,
 * time axis, price line, volume bars, high and low labels and position markers. It is painted only
 * when the window holds a loaded row with a positive price and the price pane is more than 2
 * pixels each way. render first zeroes painted_ and markers_, then counts into them, so a render
 * that skips the chart body reports zero. flashListFont and measureFlashText build the same font,
 * so the sizes given to the layout match the text render draws.
 */
#include "gui/charts/flash_chart_renderer.h"

#include "core/bars/bar_math.h"
#include "core/flash/flash_chart_model.h"
#include "core/flash/flash_texts.h"
#include "core/messages/display_width.h"
#include "gui/charts/chart_fonts.h"
#include "gui/paint/arrow_text.h"
#include "gui/paint/bgr_qcolor.h"
#include "gui/paint/price_cell_painter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace qdx {

namespace {

const QColor kBackground(20, 0, 20);
const QColor kChartFrame(10, 10, 10);
const QColor kChartInner(20, 20, 20);
const QColor kGrid(60, 60, 60);
const QColor kReferenceLine(120, 120, 120);
const QColor kSeparator(200, 200, 200);
const QColor kOlive(128, 128, 0);
const QColor kSilver(192, 192, 192);
const QColor kGray(128, 128, 128);
const QColor kSelectedRow(30, 30, 158);   // navy made 30 lighter on each channel
// Each marker is 11 pixels wide and tall, kept 10 pixels away from the price point it belongs to.
constexpr int kMarkerSize = 11;
constexpr int kMarkerGap = 10;

// One pixel column of the price line. It holds the vertical span of every transaction on that
// column, the y of the first and last one (used to join to the neighbouring columns), the largest
// volume and the colour of the last transaction. minY and maxY start at the opposite extremes, so
// the first std::min or std::max replaces them.
struct Column {
    int minY = std::numeric_limits<int>::max();
    int maxY = std::numeric_limits<int>::min();
    int firstY = 0, lastY = 0;
    double volume = 0;
    int colour = 0;   // index into the line colours
};

// With h = 5, a Long marker is an upward triangle below the point, its apex at y + 10 and its base
// 10 rows lower. A Flat marker is a diamond at the same place. A Short marker is a downward
// triangle above the point. Its tip is clamped to pane.top() + 11, so its base row never goes
// above pane.top() + 1. For example, with y = pane.top() + 4, y - 10 falls short of the clamp, so
// the tip is at pane.top() + 11.
void drawMarker(QPainter& p, int x, int y, FlashPosition position, const QRect& pane)
{
    const int h = kMarkerSize / 2;
    QPolygon shape;
    QColor outline, fill;
    switch (position) {
    case FlashPosition::Long: {
        const int top = y + kMarkerGap;
        shape << QPoint(x, top) << QPoint(x - h, top + kMarkerSize - 1) << QPoint(x + h, top + kMarkerSize - 1);
        outline = QColor(128, 0, 128);
        fill = QColor(255, 0, 255);
        break;
    }
    case FlashPosition::Short: {
        const int bottom = std::max(y - kMarkerGap, pane.top() + kMarkerSize);
        shape << QPoint(x, bottom) << QPoint(x - h, bottom - kMarkerSize + 1) << QPoint(x + h, bottom - kMarkerSize + 1);
        outline = QColor(0, 128, 128);
        fill = QColor(0, 255, 255);
        break;
    }
    case FlashPosition::Flat: {
        const int top = y + kMarkerGap;
        shape << QPoint(x, top) << QPoint(x + h, top + h) << QPoint(x, top + 2 * h) << QPoint(x - h, top + h);
        outline = Qt::white;
        fill = kGray;
        break;
    }
    }
    p.setPen(outline);
    p.setBrush(fill);
    p.drawPolygon(shape);
    // The brush is cleared so that rectangles and polygons drawn after a marker are not filled
    // with its colour.
    p.setBrush(Qt::NoBrush);
}

} // namespace

// Keeps the look of chartFont(9) but sets the size in pixels, never below 6: a request for 3
// pixels gives 6.
QFont flashListFont(int pixelSize)
{
    QFont font = chartFont(9);
    font.setPixelSize(std::max(pixelSize, 6));
    return font;
}

// The digit width comes from '1' and the price label width from an eight-character "00000.00"
// sample.
ChartTextMetrics measureFlashText(int pixelSize)
{
    const QFontMetrics metrics(flashListFont(pixelSize));
    ChartTextMetrics out;
    out.digitWidth = metrics.horizontalAdvance(QLatin1Char('1'));
    out.textHeight = metrics.height();
    out.priceLabelWidth = metrics.horizontalAdvance(QStringLiteral("00000.00"));
    return out;
}

void FlashChartRenderer::render(QImage& image)
{
    painted_ = 0;
    markers_ = 0;
    QPainter p(&image);
    p.fillRect(image.rect(), kBackground);
    const C_TRANSACTION_LIST& chart = chart_;
    const FlashChartLayout& l = chart.layout();
    const TransactionStore& store = chart.store();
    const auto rows = store.rows();
    const FlashViewport& view = chart.viewport();
    const int decimals = clampDecimals(store.decimals());
    const double reference = store.referencePrice();
    const QFont listFont = flashListFont(l.fontSize);
    const QFont labelFont = chartLabelFont(7);
    const QFontMetrics labelMetrics(labelFont);
    const int labelHeight = labelMetrics.height();
    // Grid labels keep one text height of the chart apart.
    const int gridSpacing = std::max(l.textHeight, labelHeight);

    // Header band: the selected transaction.
    p.setFont(listFont);
    // The header band is drawn only when the selection points at a loaded row within range.
    // Otherwise the band keeps the background colour.
    const int selected = chart.selected();
    if (selected >= 0 && selected < int(rows.size()) && rows[std::size_t(selected)].loaded()) {
        const TRANSACTION_ROW& row = rows[std::size_t(selected)];
        const auto texts = transactionTexts(row, decimals);
        p.setPen(Qt::white);
        // First header row: the transaction's date, the instrument's raw code bytes and the
        // simulator instrument's name.
        p.drawText(QRect(4, 0, l.header.width() - 8, l.rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   transactionDateText(row.time) + QStringLiteral("  ")
                       + QString::fromLatin1(store.instrument().rawCodeBytes()) + u' ' + chart.simulator().instrument().name);
        const auto captions = transactionCaptions();
        QString values;
        // Second header row: caption:value pairs for every column from 1 onward. Column 0 is left
        // out.
        for (int c = 1; c < kTransactionColumns; ++c)
            values += captions[std::size_t(c)].trimmed() + u':' + texts[std::size_t(c)].trimmed() + QStringLiteral("  ");
        p.setPen(kSilver);
        p.drawText(QRect(4, l.rowHeight, l.header.width() - 8, l.rowHeight), Qt::AlignVCenter | Qt::AlignLeft, values);
    }

    // Chart frame, inner part and the separator from the lists.
    p.fillRect(l.chart, kChartFrame);
    p.setPen(kGray);
    p.drawRect(l.chart.adjusted(0, 0, -1, -1));
    p.fillRect(l.inner, kChartInner);
    // The 3-pixel separator on the chart's right edge is drawn only when at least one list has
    // room.
    if (!l.messageList.isEmpty() || !l.transactionList.isEmpty()) {
        p.setPen(QPen(kSeparator, 3));
        p.drawLine(l.chart.right(), l.chart.top(), l.chart.right(), l.chart.bottom());
    }

    // The window's range.
    double high = -std::numeric_limits<double>::infinity();
    double low = std::numeric_limits<double>::infinity();
    double maxVolume = 0;
    int highAt = -1, lowAt = -1;
    const int start = view.start();
    // end is clamped to the last row. With no rows it is -1, the loop never runs, highAt stays -1
    // and the chart body is skipped.
    const int end = std::min(view.end(), int(rows.size()) - 1);
    for (int i = start; i <= end; ++i) {
        const TRANSACTION_ROW& row = rows[std::size_t(i)];
        // Unloaded rows and rows with a price of zero or less take no part in the range, the
        // volume maximum or the drawing below.
        if (!row.loaded() || row.price <= 0)
            continue;
        // The comparisons are strict, so on equal prices highAt and lowAt keep the earliest index.
        if (row.price > high) { high = row.price; highAt = i; }
        if (row.price < low) { low = row.price; lowAt = i; }
        maxVolume = std::max(maxVolume, row.volume);
    }

    const QRect& pane = l.pricePane;
    const QRect& volumePane = l.volumePane;
    if (highAt >= 0 && pane.height() > 2 && pane.width() > 2) {
        const double unit = 1.0 / priceScale(decimals);
        const double span = high - low;
        const double paneRows = pane.height() - 1;
        // yOf maps high to pane.top() and low to the pane's last row, and clamps prices outside
        // the range to the edges. For example, with top 100, height 201, high 50 and low 40, price
        // 45 gives offset 100 and y 200. When the window is flat (span 0), every price sits on the
        // middle row.
        const double pixelsPerPrice = span > 0 ? paneRows / span : 0;
        const auto yOf = [&](double price) {
            if (span <= 0)
                return pane.top() + pane.height() / 2;
            const double offset = std::clamp((high - price) * pixelsPerPrice, 0.0, paneRows);
            return pane.top() + static_cast<int>(offset);
        };
        // Price and volume labels both start 3 pixels right of the inner area.
        const int labelX = l.inner.right() + 3;
        p.setFont(labelFont);

        // Price grid: levels one price unit apart, labelled at least a text
        // height apart. The walk skips straight to the next level that can be
        // labelled, so its cost follows the pane's rows, not the price range.
        const double pixelsPerUnit = span > 0 ? (pane.height() - 1) * unit / span : pane.height();
        // units counts the price units from high down to low, capped at 1e15 so llround stays in
        // range. A flat window has 0 units, so only the high itself is labelled.
        const long long units = span > 0 ? std::llround(std::min(span / unit, 1e15)) : 0;
        // skip is the number of units between levels worth trying. For example, 2 pixels per unit
        // with a grid spacing of 14 gives skip 7. The 1e-12 floor avoids dividing by zero.
        const long long skip = std::max(
            1LL, static_cast<long long>(std::ceil(std::min(gridSpacing / std::max(pixelsPerUnit, 1e-12), 1e15))));
        // Starting far above the pane means the first level is always labelled. Halving the
        // minimum keeps y - lastLabel from overflowing.
        int lastLabel = std::numeric_limits<int>::min() / 2;
        for (long long k = 0; k <= units; k += skip) {
            const double level = high - double(k) * unit;
            const int y = yOf(level);
            // Truncating to whole pixels can leave two tried levels closer than the spacing; the
            // later one is dropped.
            if (y - lastLabel < gridSpacing)
                continue;
            lastLabel = y;
            p.setPen(kSilver);
            p.drawText(labelX, y + labelMetrics.ascent() / 2, QString::asprintf("%.*f", decimals, level));
            // Within half a unit of the reference, the dotted grid line is left out, because the
            // reference line is drawn at that level instead.
            if (std::abs(level - reference) > unit / 2) {
                p.setPen(QPen(kGrid, 1, Qt::DotLine));
                p.drawLine(pane.left(), y, pane.right(), y);
            }
        }
        if (reference >= low && reference <= high) {
            p.setPen(QPen(kReferenceLine, 1, Qt::DashDotDotLine));
            const int y = yOf(reference);
            p.drawLine(pane.left(), y, pane.right(), y);
        }

        // Volume grid.
        if (maxVolume > 0 && volumePane.height() > 2) {
            // The walk goes down the pane one pixel at a time. Above 1000 a value is floored to
            // hundreds so labels stay round. For example, with a maximum of 5000 over 100 rows,
            // pixel 1 gives 4950, shown as 4900. A repeated value is skipped.
            const double perPixel = maxVolume / volumePane.height();
            double previous = -1;
            int lastY = std::numeric_limits<int>::min() / 2;
            for (int px = 0; px < volumePane.height(); ++px) {
                double value = maxVolume - px * perPixel;
                if (value > 1000)
                    value = std::floor(value / 100) * 100;
                const int y = volumePane.top() + px;
                if (value == previous || y - lastY < gridSpacing - 3)
                    continue;
                previous = value;
                lastY = y;
                p.setPen(kGray);
                p.drawText(labelX, y + labelMetrics.ascent() / 2, QString::asprintf("%.0f", value));
                p.setPen(QPen(kGrid, 1, Qt::DotLine));
                p.drawLine(volumePane.left(), y, volumePane.right(), y);
            }
        }

        // Time axis, price line and volume, one pixel column at a time.
        const int left = pane.left();
        const int labelStep = labelMetrics.horizontalAdvance(QStringLiteral("00:00.00")) + 5;
        int lastHour = -1, lastMinute = -1, labelEnd = std::numeric_limits<int>::min() / 2;
        // The time labels alternate between silver and gray, so neighbouring labels are easier to
        // tell apart.
        bool silver = false;
        int column = std::numeric_limits<int>::min();
        Column current;
        int previousX = -1, previousY = 0;
        // Lines are collected per colour and drawn in one call each: a call
        // per pixel column would cost more than everything else together.
        enum { kRed, kLime, kGrayLine, kYellow, kTeal, kLineColours };
        const QColor lineColours[kLineColours] = {QColor(255, 0, 0), QColor(0, 255, 0), kGray, QColor(255, 255, 0),
                                                  QColor(0, 128, 128)};
        std::array<QList<QLine>, kLineColours> lines;
        QList<QLine> volumeBars;
        // In position mode, long is yellow, short is teal and anything else is gray. Otherwise the
        // colour follows the price: above the reference red, below it lime, equal to it gray.
        const auto colourOf = [&](const TRANSACTION_ROW& row) {
            if (colourByPosition_) {
                return row.position == FlashPosition::Long    ? kYellow
                       : row.position == FlashPosition::Short ? kTeal
                                                              : kGrayLine;
            }
            return row.price > reference ? kRed : row.price < reference ? kLime : kGrayLine;
        };
        // flush writes out the finished column. It adds a joining segment from the previous
        // column's last y to this column's first y, then a vertical segment over minY..maxY, both
        // in the colour of the column's last transaction. It then adds a volume bar rising from
        // the pane bottom. For example, volume 300 out of 1200 in an 80-row pane gives 20 rows.
        // The sentinel column means nothing has been gathered yet, so the first call does nothing.
        const auto flush = [&] {
            if (column == std::numeric_limits<int>::min())
                return;
            QList<QLine>& into = lines[std::size_t(current.colour)];
            if (previousX >= 0)
                into.append(QLine(previousX, previousY, column, current.firstY));
            into.append(QLine(column, current.minY, column, current.maxY));
            if (maxVolume > 0 && current.volume > 0) {
                const int h = static_cast<int>(std::trunc(current.volume / maxVolume * volumePane.height()));
                if (h > 0)
                    volumeBars.append(QLine(column, volumePane.bottom() - h + 1, column, volumePane.bottom()));
            }
            previousX = column;
            previousY = current.lastY;
        };
        // 255 serves as "no earlier position known". A marker needs an earlier position to compare
        // with.
        const FlashPosition none = static_cast<FlashPosition>(255);
        FlashPosition lastPosition = none;
        // Takes the position of the nearest loaded row before the window, so a change at the
        // window's first transaction still gets a marker.
        for (int i = start - 1; i >= 0; --i) {
            if (rows[std::size_t(i)].loaded()) {
                lastPosition = rows[std::size_t(i)].position;
                break;
            }
        }
        // The density is in hundredths of a pixel per transaction. For example, density 250 puts
        // the fourth transaction after start at left + 10.
        const double pixelsPerTransaction = view.density() / 100.0;
        struct Marker { int x, y; FlashPosition position; };
        std::vector<Marker> markers;
        for (int i = start; i <= end; ++i) {
            const TRANSACTION_ROW& row = rows[std::size_t(i)];
            if (!row.loaded() || row.price <= 0)
                continue;
            ++painted_;
            // The viewport's offsetOf, without a call per transaction.
            const int x = left + static_cast<int>(double(i - start) * pixelsPerTransaction);
            // x never decreases as i grows, so once a transaction falls past the pane, every later
            // one does too.
            if (x > pane.right())
                break;
            const int y = yOf(row.price);
            // A new pixel column begins. The previous one is flushed before current is reset.
            if (x != column) {
                flush();
                column = x;
                current = Column{};
                current.firstY = y;
                // Time label of the column's first transaction.
                const int day = timeOfDay(row.time);
                const int hour = day / 3600, minute = day / 60 % 60;
                // A label is drawn only once the previous label's width plus 5 pixels has passed.
                // The hour appears only when it changed and the minute only when the hour or
                // minute changed; the seconds always appear. For example, after "09:30.05", a
                // later label in minute 31 reads "31.10". lastHour and lastMinute change only when
                // a label is drawn.
                if (x >= labelEnd) {
                    QString text;
                    if (hour != lastHour)
                        text += QString::asprintf("%02d:", hour);
                    if (minute != lastMinute || hour != lastHour)
                        text += QString::asprintf("%02d", minute);
                    text += QString::asprintf(".%02d", day % 60);
                    p.setPen(silver ? kSilver : kGray);
                    silver = !silver;
                    p.drawLine(x, l.timeRow.top() - 3, x, l.timeRow.top());
                    p.drawText(x + 1, l.timeRow.top() + labelMetrics.ascent(), text);
                    labelEnd = x + labelStep;
                    lastHour = hour;
                    lastMinute = minute;
                }
            }
            current.minY = std::min(current.minY, y);
            current.maxY = std::max(current.maxY, y);
            current.lastY = y;
            // A column's volume is the largest single volume on it, not the sum.
            current.volume = std::max(current.volume, row.volume);
            current.colour = colourOf(row);
            if (lastPosition != none && row.position != lastPosition) {
                // One marker per pixel column: the column's last change of
                // position, which is where the position it shows began.
                if (!markers.empty() && markers.back().x == x)
                    markers.back() = {x, y, row.position};
                else
                    markers.push_back({x, y, row.position});
            }
            lastPosition = row.position;
        }
        // The last column is never followed by a new one, so it is flushed here.
        flush();
        // Volume bars are drawn before the price lines, so the lines lie on top of them.
        p.setPen(kOlive);
        p.drawLines(volumeBars);
        for (int c = 0; c < kLineColours; ++c) {
            p.setPen(lineColours[c]);
            p.drawLines(lines[std::size_t(c)]);
        }

        // The window's high and low in white, kept left of the label column.
        p.setPen(Qt::white);
        // The label's x comes from the viewport. It is pulled left when the text would pass the
        // inner area's right edge. The high's text is raised above its point and the low's text is
        // placed below its point.
        const auto extreme = [&](int index, bool isHigh) {
            const QString text = QString::asprintf("%.*f", decimals, rows[std::size_t(index)].price);
            int x = left + view.offsetOf(index);
            const int w = labelMetrics.horizontalAdvance(text);
            if (x + w > l.inner.right())
                x = l.inner.right() - w;
            const int y = yOf(rows[std::size_t(index)].price);
            p.drawText(x, isHigh ? y - labelHeight * 7 / 10 + labelMetrics.ascent() : y + labelMetrics.ascent(), text);
        };
        extreme(highAt, true);
        extreme(lowAt, false);

        // Antialiasing is switched off so the small markers keep hard pixel edges.
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const Marker& m : markers)
            drawMarker(p, m.x, m.y, m.position, pane);
        markers_ = static_cast<int>(markers.size());
    }

    // Message list: two header rows, then one row per message.
    p.setFont(listFont);
    const QFontMetrics listMetrics(listFont);
    if (!l.messageList.isEmpty()) {
        const QRect& r = l.messageList;
        // The black fill leaves the list's first 2 pixels alone, where the separator line runs.
        p.fillRect(r.adjusted(2, 0, 0, 0), Qt::black);
        const HfSummary& summary = chart.simulator().summary();
        p.setPen(Qt::white);
        p.drawText(QRect(r.left(), r.top(), r.width(), l.rowHeight), Qt::AlignCenter, summary.performance);
        p.drawText(QRect(r.left(), r.top() + l.rowHeight, r.width(), l.rowHeight), Qt::AlignCenter, summary.strategy);
        const auto& messages = chart.simulator().messages();
        // Message rows start under the two summary rows, from the scroll offset messageListTop.
        const int shown = l.listRows(r, 2);
        for (int k = 0; k < shown; ++k) {
            const int m = chart.messageListTop() + k;
            if (m >= messages.size())
                break;
            const QRect line(r.left() + 4, r.top() + (k + 2) * l.rowHeight, r.width() - 4, l.rowHeight);
            if (m == chart.selectedMessage())
                p.fillRect(line, kSelectedRow);
            const HfMessage& message = messages[m];
            QColor colour = kGray;
            // A closing message is red when its result is a gain and green when it is a loss.
            // Openings and zero results stay gray.
            if (!message.opening && message.result > 0)
                colour = QColor(255, 0, 0);
            else if (!message.opening && message.result < 0)
                colour = QColor(0, 255, 0);
            p.setPen(colour);
            p.drawText(line, Qt::AlignVCenter | Qt::AlignLeft, chart.simulator().messageRowText(rows, m));
        }
    }

    // Transaction list: captions, then the rows from the list's top.
    if (!l.transactionList.isEmpty()) {
        const QRect& r = l.transactionList;
        const auto captions = transactionCaptions();
        const int shown = l.listRows(r, 1);
        // A column is as wide as its caption or its widest text on show,
        // whichever is wider (large prices and volumes, the time in a
        // proportional face, the change after its arrow), so neighbouring
        // columns never write over each other; what is left of the width is
        // shared out between them.
        std::array<int, kTransactionColumns> widths{};
        // Column widths start from the captions, and column 0 is at least as wide as "00:00:00".
        // The loop below widens each column to the widest text on show.
        for (int c = 0; c < kTransactionColumns; ++c)
            widths[std::size_t(c)] = listMetrics.horizontalAdvance(captions[std::size_t(c)]);
        widths[0] = std::max(widths[0], listMetrics.horizontalAdvance(QStringLiteral("00:00:00")));
        const int arrowWidth = listMetrics.horizontalAdvance(QLatin1Char('A'));
        const int gap = listMetrics.horizontalAdvance(QLatin1Char(' '));   // between neighbouring numbers
        for (int k = 0; k < shown; ++k) {
            const int i = chart.transactionListTop() + k;
            if (i >= int(rows.size()))
                break;
            if (!rows[std::size_t(i)].loaded())
                continue;
            const auto texts = transactionTexts(rows[std::size_t(i)], decimals);
            for (int c = 0; c < kTransactionColumns; ++c) {
                // Each text gets one space of room. Column 3 also reserves one character's width
                // for the arrow DrawArrowText puts before the change.
                const int extra = gap + (c == 3 ? arrowWidth : 0);
                widths[std::size_t(c)] = std::max(
                    widths[std::size_t(c)], listMetrics.horizontalAdvance(texts[std::size_t(c)].trimmed()) + extra);
            }
        }
        int captionWidth = 0;
        for (int w : widths)
            captionWidth += w;
        // The spare width, less 6 pixels of margin, is split by kTransactionColumns - 1 and added
        // after every column. When the texts already overflow, share is 0 and the cell clipping
        // below cuts them.
        const int share = std::max(0, (r.width() - 6 - captionWidth) / (kTransactionColumns - 1));
        std::array<int, kTransactionColumns> xs{};
        int x = r.left() + 4;
        for (int c = 0; c < kTransactionColumns; ++c) {
            xs[std::size_t(c)] = x;
            x += widths[std::size_t(c)] + share;
        }
        p.setPen(Qt::white);
        for (int c = 0; c < kTransactionColumns; ++c)
            p.drawText(QRect(xs[std::size_t(c)], r.top(), widths[std::size_t(c)] + share, l.rowHeight),
                       Qt::AlignVCenter | Qt::AlignLeft, captions[std::size_t(c)]);
        // A list too narrow for every column cuts each text at its column's
        // edge rather than letting it run into the next one.
        p.save();
        PriceCellSwitches switches;
        PriceCellColours colours;
        for (int k = 0; k < shown; ++k) {
            const int i = chart.transactionListTop() + k;
            if (i >= int(rows.size()))
                break;
            const QRect line(r.left() + 2, r.top() + (k + 1) * l.rowHeight, r.width() - 2, l.rowHeight);
            // The row background is filled even for an unloaded row, which then shows as an empty
            // line.
            p.fillRect(line, i == selected ? kSelectedRow : QColor(Qt::black));
            const TRANSACTION_ROW& row = rows[std::size_t(i)];
            if (!row.loaded())
                continue;
            const auto texts = transactionTexts(row, decimals);
            // cell sets the clip to the cell inside the list, so an over-long text is cut at its
            // column's edge.
            const auto cell = [&](int c) {
                const QRect rect(xs[std::size_t(c)], line.top(), widths[std::size_t(c)] + share, line.height());
                p.setClipRect(rect.intersected(r));
                return rect;
            };
            p.setPen(kSilver);
            p.drawText(cell(0), Qt::AlignVCenter | Qt::AlignLeft, texts[0]);
            // LongOpen and ShortClose signals are red; every other signal is green.
            p.setPen(row.signal == FlashSignal::LongOpen || row.signal == FlashSignal::ShortClose ? QColor(255, 0, 0)
                                                                                                  : QColor(0, 255, 0));
            p.drawText(cell(1), Qt::AlignVCenter | Qt::AlignLeft, texts[1]);
            const double up = store.limitUp(), down = store.limitDown();
            DrawPriceCell(p, cell(2), row.price, reference, up, down, decimals, 0, switches, colours);
            if (row.change != 0) {
                const QRect changeCell = cell(3);
                // The arrow and its colour follow the sign of the change.
                DrawArrowText(p, changeCell.left(), line.top(), row.change > 0, texts[3].trimmed(), bgr::red, bgr::lime);
            } else {
                p.setPen(kGray);
                p.drawText(cell(3), Qt::AlignVCenter | Qt::AlignLeft, texts[3].trimmed());
            }
            DrawPriceCell(p, cell(4), row.bid, reference, up, down, decimals, 0, switches, colours);
            DrawPriceCell(p, cell(5), row.ask, reference, up, down, decimals, 0, switches, colours);
            // Side 1 is green, side 2 is red and any other side is silver.
            p.setPen(row.side == 1 ? QColor(0, 255, 0) : row.side == 2 ? QColor(255, 0, 0) : kSilver);
            p.drawText(cell(6), Qt::AlignVCenter | Qt::AlignLeft, texts[6].trimmed());
            p.setPen(QColor(255, 255, 0));
            p.drawText(cell(7), Qt::AlignVCenter | Qt::AlignLeft, texts[7].trimmed());
            // Clipping is switched off after each row, so the next row's background fill covers
            // the whole line.
            p.setClipping(false);
        }
        p.restore();
    }
}

} // namespace qdx
