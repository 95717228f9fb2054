/*
 * Builds the tick chart's information panel and the strings around it: price colours judged
 * against the limits and the previous close, field labels in the region's script, the panel and
 * half titles, the cursor rows' texts and the depth sums. layoutTickPanel walks down the panel
 * area from its top, one row (text height + 5) at a time, appending texts, bars and separator y
 * values. The title and the three cursor rows are always laid out; the depth bar and quote table
 * follow only with data, and only while each row still fits above the area's bottom. Every value
 * text carries its quote field id, so the chart view can flash it at the same position.
 */
#include "core/charts/tick_chart_panel.h"

#include "core/bars/bar_math.h"
#include "core/format/compact_number.h"
#include "core/market/stock_kind.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>

namespace qdx {

// The limit tests come first, so a price at or past a limit gets the limit colours with a
// background even though it is also above or below the close; a limit of 0 counts as none, and a
// price of 0 is gray. E.g. close 10, limitUp 11: price 11 gives yellow on maroon, price 10.5 gives
// tickcolour::up.
PriceColours tickPriceColours(double price, double close, double limitUp, double limitDown)
{
    if (limitUp > 0 && price > 0 && price >= limitUp)
        return {bgr::yellow, bgr::maroon};
    if (limitDown > 0 && price > 0 && price <= limitDown)
        return {bgr::lime, bgr::teal};
    if (price == 0)
        return {bgr::gray, std::nullopt};
    if (price > close)
        return {tickcolour::up, std::nullopt};
    if (price < close)
        return {bgr::lime, std::nullopt};
    return {bgr::white, std::nullopt};
}

namespace {

// Region::Taiwan takes the first text; every other region takes the second.
QString pick(Region region, const char* traditional, const char* simplified)
{
    return QString::fromUtf8(region == Region::Taiwan ? traditional : simplified);
}

bool isSpot(const STOCK_NAME& stock)
{
    return stock.kind == kKindSpot;
}

QString priceText(double value, int decimals)
{
    // Non-finite values print as 0, and the decimals pass through clampDecimals first.
    return QString::number(std::isfinite(value) ? value : 0.0, 'f', clampDecimals(decimals));
}

QString volumeText(double value)
{
    // Clamping to ±9e15 and truncating before the qint64 cast keeps huge values inside the
    // integer's range; NaN and infinity print 0.
    return QString::number(qint64(std::isfinite(value) ? std::trunc(std::clamp(value, -9e15, 9e15)) : 0));
}

QString changeText(const TickQuote& quote, bool percentView)
{
    // The sign is shown as the arrow and the number as the absolute value. E.g. change −0.5, close
    // 10, percent view: "▼5.00%".
    const double change = quote.value(kQuoteChange);
    const double close = quote.previousClose();
    const QString arrow = change > 0 ? QStringLiteral("▲") : change < 0 ? QStringLiteral("▼") : QStringLiteral("  ");
    if (percentView) {
        // No percent without a positive close to divide by.
        const double percent = close > 0 ? std::abs(change) * 100.0 / close : 0.0;
        return arrow + QString::number(percent, 'f', 2) + QLatin1Char('%');
    }
    return arrow + priceText(std::abs(change), quote.decimals);
}

} // namespace

TickDepth tickDepth(const TickQuote& quote)
{
    TickDepth depth;
    // Only spot goods with both totals non-zero use the totals; every other quote sums all five
    // levels on each side, even though the panel lists only three levels for spot goods.
    if (isSpot(quote.stock) && quote.value(kQuoteTotalBid) != 0 && quote.value(kQuoteTotalAsk) != 0) {
        depth.bid = quote.value(kQuoteTotalBid);
        depth.ask = quote.value(kQuoteTotalAsk);
    } else {
        for (int level = 1; level <= 5; ++level) {
            depth.bid += quote.value(bidVolumeField(level));
            depth.ask += quote.value(askVolumeField(level));
        }
    }
    depth.total = depth.bid + depth.ask;
    return depth;
}

QString tickFieldLabel(int field, Region region)
{
    // Field ids without a case, such as 12 or 14, give an empty label.
    switch (field) {
    case 1: return pick(region, "成交", "成交");
    case 2: return pick(region, "漲跌", "涨跌");
    case 3: return pick(region, "現量", "现量");
    case 4: return pick(region, "總量", "总量");
    case 5: return pick(region, "最高", "最高");
    case 6: return pick(region, "最低", "最低");
    case 7: return pick(region, "開盤", "开盘");
    case 8: return pick(region, "昨收", "昨收");
    case 9: return pick(region, "買１", "买１");
    case 10: return pick(region, "賣１", "卖１");
    case 11: return pick(region, "總額", "总额");
    case 13: return pick(region, "買２", "买２");
    case 15: return pick(region, "買３", "买３");
    case 17: return pick(region, "買４", "买４");
    case 19: return pick(region, "買５", "买５");
    case 22: return pick(region, "賣２", "卖２");
    case 24: return pick(region, "賣３", "卖３");
    case 26: return pick(region, "賣４", "卖４");
    case 28: return pick(region, "賣５", "卖５");
    case 30: return pick(region, "未平", "未平");
    case 31: return pick(region, "均價", "均价");
    case 32: return pick(region, "總買", "总买");
    case 33: return pick(region, "總賣", "总卖");
    case 34: return pick(region, "漲停", "涨停");
    case 35: return pick(region, "跌停", "跌停");
    default: return {};
    }
}

QString tickPanelTitle(const STOCK_NAME& stock, Region region)
{
    const QByteArrayView code = stock.codeBytes();
    const QString name = stock.displayName(region);
    // China splits the code: its first byte goes to MarketLabel and the rest follows it; an empty
    // code leaves the name alone.
    if (region == Region::China) {
        if (code.isEmpty())
            return name;
        return MarketLabel(uint8_t(code[0]), false, TextMode::Gb) + QString::fromLatin1(code.sliced(1))
            + QLatin1Char(' ') + name;
    }
    // Elsewhere the kind's prefix letter is trimmed and left out entirely, with its space, when
    // empty.
    const QString market = PrefixLetter(stock.kind, TextMode::Big5).trimmed();
    if (market.isEmpty())
        return QString::fromLatin1(code) + QLatin1Char(' ') + name;
    return market + QLatin1Char(' ') + QString::fromLatin1(code) + QLatin1Char(' ') + name;
}

QString tickHalfTitle(const TickQuote& quote, Region region, bool percentView)
{
    const STOCK_NAME& stock = quote.stock;
    const QByteArrayView code = stock.codeBytes();
    const int decimals = quote.decimals;
    const double last = quote.value(kQuoteLast);
    const double change = quote.value(kQuoteChange);
    const double close = quote.previousClose();
    QString head;
    // Unlike the panel title, prefix, code and name are joined without spaces.
    if (code.isEmpty()) {
        head = stock.displayName(region);
    } else if (region == Region::China) {
        head = MarketLabel(uint8_t(code[0]), false, TextMode::Gb) + QString::fromLatin1(code.sliced(1))
             + stock.displayName(region);
    } else {
        head = PrefixLetter(stock.kind, TextMode::Big5).trimmed() + QString::fromLatin1(code)
             + stock.displayName(region);
    }
    QString tail;
    // The percent keeps its sign and the quote's decimals; without a positive close the price
    // change is shown instead. E.g. last 10.5, change 0.5, close 10, 2 decimals: "…
    // 10.50(+5.00%)".
    if (percentView && close > 0) {
        const double percent = change * 100.0 / close;
        tail = (percent >= 0 ? QStringLiteral("+") : QString()) + QString::number(percent, 'f', decimals)
             + QLatin1Char('%');
    } else {
        tail = (change >= 0 ? QStringLiteral("+") : QString()) + priceText(change, decimals);
    }
    return head + QLatin1Char(' ') + priceText(last, decimals) + QLatin1Char('(') + tail + QLatin1Char(')');
}

TickCursorTexts tickCursorTexts(const TickSeries& series, int slot, Region region)
{
    TickCursorTexts out;
    // A slot outside the series gives empty texts.
    if (slot < 0 || slot >= series.capacity())
        return out;
    const TICK_SLOT& s = series.slots[std::size_t(slot)];
    const TickQuote& quote = series.quote;
    // Only a filled slot shows a time, read as seconds and formatted in UTC.
    if (s.filled()) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(s.time), QTimeZone::utc());
        out.time = at.toString(QStringLiteral("yyyy/MM/dd hh:mm"));
    }
    out.price = pick(region, "價:", "价:") + priceText(s.price, quote.decimals);
    out.priceColours = tickPriceColours(s.price, quote.previousClose(), quote.value(kQuoteLimitUp),
                                        quote.value(kQuoteLimitDown));
    // The difference to the previous slot with a price, or to the close.
    double reference = quote.previousClose();
    // Walks back to the nearest earlier priced slot; if none exists, the previous close stays the
    // reference.
    for (int i = slot - 1; i >= 0; --i) {
        if (series.slots[std::size_t(i)].priced()) {
            reference = series.slots[std::size_t(i)].price;
            break;
        }
    }
    // Rounding to the price's decimals removes floating-point residue from the subtraction; an
    // unpriced slot shows +0.
    const double difference = s.priced() ? RoundToDecimals(s.price - reference, priceScale(quote.decimals)) : 0.0;
    out.difference = QLatin1Char('(') + (difference >= 0 ? QStringLiteral("+") : QString())
                   + priceText(difference, quote.decimals) + QLatin1Char(')');
    out.differenceColour = difference > 0 ? bgr::red : difference < 0 ? bgr::lime : bgr::white;
    out.volume = pick(region, "量:", "量:") + QString::number(s.volume);
    return out;
}

TickPanel layoutTickPanel(const TickSeries& series, const TickPanelInput& input, const TickTextWidth& width)
{
    TickPanel panel;
    panel.area = input.area;
    // The row height is set before the empty-area return, so callers get it in every case.
    panel.rowHeight = input.textHeight + 5;
    const QRect& area = input.area;
    if (area.width() <= 0 || area.height() <= 0)
        return panel;
    const TickQuote& quote = series.quote;
    const Region region = input.region;
    const int row = panel.rowHeight;
    const int half = area.width() / 2;
    const int left = area.left() + 2;
    const int bottom = area.top() + area.height();
    int y = area.top() + 2;

    panel.texts.push_back({QPoint(left, y), tickPanelTitle(quote.stock, region), bgr::yellow, std::nullopt, 0, 1});
    y += row;
    // The cursor rows are reserved whether or not there is data.
    panel.cursorRows = QRect(area.left(), y, area.width(), 3 * row);
    y += 3 * row;
    if (!input.hasData)
        return panel;

    const TickDepth depth = tickDepth(quote);
    // Depth bar: green inside a gray frame, the bid share red.
    const QRect frame(left, y + 2, std::max(half - 6, 2), std::max(row - 6, 2));
    panel.bars.push_back({frame.adjusted(1, 1, -1, -1), bgr::green, false});
    if (depth.total > 0) {
        const int red = int(std::trunc(depth.bid / depth.total * (half - 6)));
        if (red > 0)
            panel.bars.push_back({QRect(frame.left() + 1, frame.top() + 1, std::min(red, frame.width() - 2),
                                        frame.height() - 2), bgr::red, false});
    }
    // The gray outline is appended after the fills in the list.
    panel.bars.push_back({frame, bgr::gray, true});
    y += row;

    const double close = quote.previousClose();
    const double limitUp = quote.value(kQuoteLimitUp);
    const double limitDown = quote.value(kQuoteLimitDown);
    auto valueAt = [&](int rightEdge, int rowY, const QString& text, Bgr colour, std::optional<Bgr> background,
                       int field) {
        panel.texts.push_back({QPoint(rightEdge - width(text), rowY), text, colour, background, field, 0});
    };
    auto label = [&](int x, int rowY, const QString& text) {
        panel.texts.push_back({QPoint(x, rowY), text, bgr::silver, std::nullopt, 0, 0});
    };
    auto priceValue = [&](int rightEdge, int rowY, int field) {
        const double v = quote.value(field);
        const PriceColours c = tickPriceColours(v, close, limitUp, limitDown);
        valueAt(rightEdge, rowY, priceText(v, quote.decimals), c.text, c.background, field);
    };
    const int leftEnd = area.left() + half - 2;
    const int rightStart = area.left() + half + 2;
    const int rightEnd = area.left() + area.width() - 2;
    // Since a row that does not fit leaves y unchanged, every later row fails the same test, so
    // the table stops at the first row that would cross the bottom.
    auto fits = [&] { return y + row <= bottom; };
    auto depthRow = [&](int priceField, int volumeField) {
        if (!fits())
            return;
        label(left, y, tickFieldLabel(priceField, region));
        priceValue(leftEnd, y, priceField);
        const double volume = quote.value(volumeField);
        valueAt(rightEnd, y, volumeText(volume), bgr::yellow, std::nullopt, volumeField);
        if (depth.total > 0 && volume > 0) {
            // Each level's bar is its volume's share of both sides' total, scaled to 0.4 of half
            // the width: volume 250 of 1000 with half 100 gives 10 pixels.
            const int length = int(std::trunc(volume / depth.total * 0.4 * half));
            if (length > 0)
                panel.bars.push_back({QRect(rightStart, y + row / 2 - 2, length, 5), bgr::yellow, false});
        }
        y += row;
    };
    auto separator = [&] {
        // The line goes 2 pixels above the next row and is dropped once y has passed the bottom.
        if (y <= bottom)
            panel.separators.push_back(y - 2);
    };
    const bool spot = isSpot(quote.stock);
    // Asks run from level 5 down to 1 so the best ask sits just above the last price; spot goods
    // show only levels 1 to 3.
    for (int level = 5; level >= 1; --level)
        if (!spot || level <= 3)
            depthRow(askPriceField(level), askVolumeField(level));
    separator();
    if (fits()) {
        label(left, y, tickFieldLabel(kQuoteLast, region));
        priceValue(leftEnd, y, kQuoteLast);
        valueAt(rightEnd, y, volumeText(quote.value(kQuoteLastVolume)), bgr::yellow, std::nullopt, kQuoteLastVolume);
        y += row;
    }
    separator();
    // Bids run from level 1 down, mirroring the asks below the last price.
    for (int level = 1; level <= 5; ++level)
        if (!spot || level <= 3)
            depthRow(bidPriceField(level), bidVolumeField(level));
    separator();

    // Pairs of the day's figures: a label and value in each half.
    struct Half { int field; QString label; QString text; PriceColours colours; };
    auto price = [&](int field) {
        const double v = quote.value(field);
        return Half{field, tickFieldLabel(field, region), priceText(v, quote.decimals),
                    tickPriceColours(v, close, limitUp, limitDown)};
    };
    auto volume = [&](int field, bool compact) {
        const double v = quote.value(field);
        return Half{field, tickFieldLabel(field, region), compact ? CompactNumber(v, region) : volumeText(v),
                    {bgr::yellow, std::nullopt}};
    };
    auto pair = [&](const Half& a, const std::optional<Half>& b) {
        if (!fits())
            return;
        label(left, y, a.label);
        valueAt(leftEnd, y, a.text, a.colours.text, a.colours.background, a.field);
        if (b) {
            label(rightStart, y, b->label);
            valueAt(rightEnd, y, b->text, b->colours.text, b->colours.background, b->field);
        }
        y += row;
    };
    const double change = quote.value(kQuoteChange);
    const Half changeHalf{kQuoteChange, tickFieldLabel(kQuoteChange, region), changeText(quote, input.percentView),
                          {change > 0 ? tickcolour::up : change < 0 ? bgr::lime : bgr::white, std::nullopt}};
    pair(price(kQuotePrevClose), changeHalf);
    // This row appears under the same condition under which tickDepth uses the totals.
    if (spot && quote.value(kQuoteTotalBid) != 0 && quote.value(kQuoteTotalAsk) != 0)
        pair(volume(kQuoteTotalBid, false), volume(kQuoteTotalAsk, false));
    // Spot goods take the quote's own average; other instruments use the average passed in the
    // input.
    const double average = spot ? quote.value(kQuoteAverage) : input.averagePrice;
    const Half averageHalf{kQuoteAverage, tickFieldLabel(kQuoteAverage, region), priceText(average, quote.decimals),
                           tickPriceColours(average, close)};
    pair(averageHalf, price(kQuoteOpen));
    pair(price(kQuoteHigh), price(kQuoteLow));
    pair(price(kQuoteLimitUp), price(kQuoteLimitDown));
    // Total volume and amount use the compact number form; every other volume is printed in full.
    pair(volume(kQuoteTotalVolume, true), volume(kQuoteAmount, true));
    pair(volume(kQuoteOpenInterest, false), std::nullopt);
    return panel;
}

} // namespace qdx
