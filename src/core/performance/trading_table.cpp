/*
 * Holds one instrument's day series and turns it into the trading page's rows and cells. setStock
 * resets the series, codes and result. apply feeds a day payload into the series, and unless the
 * payload is ignored it calls rebuild, which derives the display codes and then runs recalculate.
 * setMethod runs only recalculate. loaded_ gates both recalculate and the total cell, so nothing
 * is simulated or shown until codes exist for the current stock. cell maps a row to a bar newest
 * first and formats that bar, its code and its TradeDay into text and colours.
 */
#include "core/performance/trading_table.h"

#include "core/bars/day_payload.h"
#include "core/market/stock_kind.h"
#include "core/signals/bar_readings.h"
#include "core/signals/day_codes.h"
#include "core/text/text_mode.h"

#include <QDateTime>

#include <algorithm>

namespace qdx {

TradingTable::TradingTable(Region region) : region_(region)
{
    // codes_ starts with one blank entry per bar of the default series.
    codes_.resize(static_cast<std::size_t>(series_.count()));
}

void TradingTable::setStock(const STOCK_NAME& stock)
{
    series_.clear();
    series_.header.stock = stock;
    series_.header.setDecimals(stock.decimals);
    series_.header.flags = deriveCodeFlags(stock, region_);
    // A record with an empty code, such as a picker shortcut, leaves hasStock_ false, so apply and
    // recalculate then do nothing.
    hasStock_ = !stock.codeBytes().isEmpty();
    // Clearing loaded_ and result_ keeps the old stock's trades from being shown or simulated
    // until the next rebuild.
    loaded_ = false;
    codes_.assign(static_cast<std::size_t>(series_.count()), DayBarCodes{});
    result_ = TradingResult{};
}

BarFormResult TradingTable::apply(WindowMessage message, int routingTag, QByteArrayView payload,
                                  const SeriesContext& context)
{
    if (!hasStock_)
        return {};
    const BarFormResult result = applyDayPayload(series_, message, routingTag, payload, context);
    if (result.status != BarFormStatus::Ignored) {
        loaded_ = false;
        // The energy list carries the long/short values; rebuilding after it
        // too keeps that column current whatever order the payloads come in.
        rebuild();
    }
    return result;
}

void TradingTable::rebuild()
{
    // Reset to blanks at the series' current size before derivation.
    codes_.assign(static_cast<std::size_t>(series_.count()), DayBarCodes{});
    // Derived on the table's own codes: promotion, which the chart runs on
    // its copy while drawing, never reaches the account.
    DeriveDayCodes(series_.bars(), codes_, region_);
    // rebuilds_ counts derivations and recalculations_ counts simulation runs, so the two part
    // after a setMethod.
    ++rebuilds_;
    loaded_ = true;
    recalculate();
}

void TradingTable::setMethod(GainCalcMethod method)
{
    method_ = method;
    recalculate();
}

void TradingTable::recalculate()
{
    // A method set before any payload is only stored; the next rebuild uses it.
    if (!hasStock_ || !loaded_)
        return;
    result_ = simulateTrading(series_.bars(), codes_, TradingInstrument::of(series_.header.stock, region_), method_);
    ++recalculations_;
}

int TradingTable::rowCount() const
{
    // Row 0 is the total and the placeholder bar has no row, so 30 bars give 30 rows: the total
    // plus 29 days.
    return 1 + std::max(0, series_.count() - 1);
}

int TradingTable::barOfRow(int row) const
{
    if (row <= 0 || row >= rowCount())
        return -1;
    // Newest first: with 30 bars, row 1 is bar 28 and row 29 is bar 0.
    return series_.count() - 1 - row;
}

QString TradingTable::header(int column)
{
    static const char* const traditional[kColumns] = {
        "  日  期  ", "(總)獲利", "買 進 價", "買量", "賣 出 價", "賣量", "決 策 價", "導 航 價", " 狀  態 ", "多空值",
    };
    static const char* const simplified[kColumns] = {
        "  日  期  ", "(总)获利", "买 进 价", "买量", "卖 出 价", "卖量", "决 策 价", "导 航 价", " 状  态 ", "多空值",
    };
    // Columns out of range give an empty header rather than reading past the tables.
    if (column < 0 || column >= kColumns)
        return {};
    return textFor(traditional[column], simplified[column]);
}

QString TradingTable::title() const
{
    const STOCK_NAME& stock = series_.header.stock;
    const QByteArrayView code = stock.codeBytes();
    const QString name = stock.displayName(region_);
    if (code.isEmpty())
        return {};
    // China titles show the board label of the prefix byte and the code without that byte; Taiwan
    // titles show the kind's letter and the whole code.
    if (region_ == Region::China)
        return QStringLiteral("%1 %2 %3")
            .arg(MarketLabel(static_cast<uint8_t>(code[0]), false).trimmed(), QString::fromLatin1(code.sliced(1)), name);
    return QStringLiteral("%1 %2 %3").arg(PrefixLetter(stock.kind).trimmed(), QString::fromLatin1(code), name);
}

QString TradingTable::priceText(double value) const
{
    // Width 8 with the stock's own decimals, so the price columns line up.
    return QString::asprintf("%8.*f", series_.header.decimals, value);
}

TradingColour TradingTable::againstPreviousClose(int v, double value) const
{
    // Bar 0 has no previous close and a value of 0 is an empty leg, so both stay white. A previous
    // close that is non-positive or NaN, which the negated test catches, also stays white.
    if (v < 1 || value == 0)
        return TradingColour::White;
    const double previous = series_[v - 1].close;
    if (!(previous > 0) || value == previous)
        return TradingColour::White;
    return value > previous ? TradingColour::Red : TradingColour::Lime;
}

TradingCell TradingTable::cell(int row, int column) const
{
    TradingCell out;
    if (row == 0) {
        // The total shows only after a simulation for the current stock, only when non-zero, and
        // rounded to whole units.
        if (column == 1 && loaded_ && result_.total != 0)
            out.text = QString::asprintf("%8.0f", result_.total);
        return out;
    }
    const int v = barOfRow(row);
    if (v < 0)
        return out;
    const K_DAY_BAR& bar = series_[v];
    // A bar with no positive close was never filled; its date, decision, navigation, state and
    // trend cells stay empty.
    const bool written = bar.close > 0;
    // Trade days cover only bars 0..count-2, so a bar with no TradeDay gets nullptr and blank
    // trade columns.
    const TradeDay* trade = static_cast<std::size_t>(v) < result_.days.size() ? &result_.days[static_cast<std::size_t>(v)]
                                                                                : nullptr;
    switch (column) {
    case 0: {
        if (!written)
            break;
        out.text = shortDayLabel(bar.time);
        out.colour = TradingColour::Silver;
        // 'A' and 'P' trade as 'B' and 'S', so they carry the same marks.
        switch (static_cast<std::size_t>(v) < codes_.size() ? codes_[static_cast<std::size_t>(v)].display : ' ') {
        case 'S': case 'P': out.suffix = QStringLiteral("↓"); out.suffixColour = TradingColour::Lime; break;
        case 'B': case 'A': out.suffix = QStringLiteral("↑"); out.suffixColour = TradingColour::Red; break;
        case 's': out.suffix = QStringLiteral(" s"); out.suffixColour = TradingColour::Lime; break;
        case 'b': out.suffix = QStringLiteral(" b"); out.suffixColour = TradingColour::Red; break;
        default: break;
        }
        break;
    }
    case 1:
        // One decimal; a day whose closed and valued lots net exactly 0 looks like a day with no
        // trade.
        if (trade && trade->profit != 0)
            out.text = QString::asprintf("%8.1f", trade->profit);
        break;
    case 2:
        // openPrice holds the last fill of the day, so after an add it is the add's price.
        if (trade && trade->openLots > 0 && trade->openPrice != 0) {
            out.text = priceText(trade->openPrice);
            out.colour = againstPreviousClose(v, trade->openPrice);
        }
        break;
    case 3:
        if (trade && trade->openLots > 0)
            out.text = QString::asprintf("%4d", trade->openLots);
        // The colour is set even when the cell is empty; only the text depends on the trade.
        out.colour = TradingColour::Yellow;
        break;
    case 4:
        if (trade && trade->closeLots > 0 && trade->closePrice != 0) {
            out.text = priceText(trade->closePrice);
            out.colour = againstPreviousClose(v, trade->closePrice);
        }
        break;
    case 5:
        if (trade && trade->closeLots > 0)
            out.text = QString::asprintf("%4d", trade->closeLots);
        out.colour = TradingColour::Yellow;
        break;
    case 6:
    case 7: {
        // Decision and navigation are formatted the same way, and a zero value is left blank.
        const double value = column == 6 ? bar.decision : bar.navigation;
        if (written && value != 0) {
            out.text = priceText(value);
            out.colour = againstPreviousClose(v, value);
        }
        break;
    }
    case 8:
        if (written)
            out.text = tradingStateText(bar);
        break;
    case 9: {
        if (!written)
            break;
        // A positive trend is fuchsia, a negative one aqua and zero gray.
        const double trend = longShortTrend(bar);
        out.text = QString::asprintf("%6.2f", trend);
        out.colour = trend > 0 ? TradingColour::Fuchsia : trend < 0 ? TradingColour::Aqua : TradingColour::Gray;
        break;
    }
    default:
        break;
    }
    return out;
}

QString tradingStateText(const K_DAY_BAR& bar)
{
    // The four branches cover the four cases of close against decision and navigation. A close
    // equal to a line counts as above it, because the first test catches it before the '<='
    // branches. A NaN line fails every comparison and gives the last label.
    const bool shortLong = bar.close >= bar.decision;
    const bool mediumLong = bar.close >= bar.navigation;
    if (shortLong && mediumLong)
        return QStringLiteral("中多短多");
    if (shortLong && bar.close <= bar.navigation)
        return QStringLiteral("中空短多");
    if (bar.close <= bar.decision && mediumLong)
        return QStringLiteral("中多短空");
    return QStringLiteral("中空短空");
}

QString shortDayLabel(int32_t time)
{
    // Times within the first day after the epoch (0..86399 seconds) belong to the placeholder and
    // zero bars, so they get no label.
    if (time >= 0 && time <= 86399)
        return {};
    const QDate date = QDateTime::fromSecsSinceEpoch(time, Qt::UTC).date();
    // year % 100 keeps two digits, giving yy/mm/dd.
    return QString::asprintf("%02d/%02d/%02d", date.year() % 100, date.month(), date.day());
}

} // namespace qdx
