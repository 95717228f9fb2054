/*
 * Helpers that build the byte payloads a peer sends for minute series, plus a fixture around a
 * stock table. Numbers are written little-endian. Text fields are cut by ';'. A full load is a
 * text header, a 16-bit bar count and then fixed binary bars, each followed by four ';'-ended
 * texts. A tail holds fixed-size binary bars after the code and period. snapshot turns a
 * MinuteSeries into bytes, so tests can check whether a form changed it.
 */
#pragma once
// Builders for minute payloads (full load, live tail, signal list) and a
// fixture with a stock table, as the peer would send them.
#include "core/bars/bar_text.h"
#include "core/bars/minute_forms.h"
#include "core/market/stock_table.h"
#include "market_test_support.h"

#include <QByteArray>
#include <QtEndian>
#include <array>
#include <cstring>
#include <initializer_list>

namespace qdx::minute_test {

// qToLittleEndian fixes the byte order whatever the host's order, so payloads match across
// machines; the two helpers below do the same for other widths.
inline void appendI32(QByteArray& out, int32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

inline void appendF64(QByteArray& out, double value)
{
    char bytes[8];
    qToLittleEndian(value, bytes);
    out.append(bytes, 8);
}

inline void appendU16(QByteArray& out, uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// 2024-03-05 09:31 UTC and the minutes after it.
inline constexpr int32_t kMinute0 = 1709631060;
// Bar times step by 60 seconds from kMinute0, e.g. minute(2) is kMinute0 + 120.
inline constexpr int32_t minute(int k) { return kMinute0 + 60 * k; }

struct FullBar {
    int32_t time = minute(0);
    double open = 10, high = 11, low = 9, close = 10.5;
    // The order here is the order fullBarBytes writes the eight energies.
    std::array<int32_t, 8> energies{1, 2, 3, 4, 5, 6, 7, 8};   // retail .. mainForce, invRetail .. invMain
    QByteArray valueText = "v";
    QByteArray decision = "10.25";
    QByteArray navigation = "10.1";
    QByteArray state = "B";
};

inline QByteArray fullBarBytes(const FullBar& bar)
{
    QByteArray out;
    appendI32(out, bar.time);
    for (double v : {bar.open, bar.high, bar.low, bar.close})
        appendF64(out, v);
    for (int32_t v : bar.energies)
        appendI32(out, v);
    // Every text field ends with ';', the last one too: the defaults give "v;10.25;10.1;B;".
    out += bar.valueText + ';' + bar.decision + ';' + bar.navigation + ';' + bar.state + ';';
    return out;
}

inline QByteArray fullHeader(const QByteArray& code, int period, int decimals, uint16_t n)
{
    // The count follows the last ';' as two raw bytes, with no separator after it.
    QByteArray out = code + ';' + QByteArray::number(period) + ';' + QByteArray::number(decimals) + ';';
    appendU16(out, n);
    return out;
}

inline QByteArray fullPayload(const QByteArray& code, int period, int decimals, std::initializer_list<FullBar> bars,
                              int n = -1)
{
    // With n left at -1, the count is the number of bars given. Passing n lets a test declare a
    // count that differs from the bars that follow.
    QByteArray out = fullHeader(code, period, decimals, uint16_t(n < 0 ? int(bars.size()) : n));
    for (const FullBar& bar : bars)
        out += fullBarBytes(bar);
    return out;
}

// Serialised with the energies before the prices, the reverse of FullBar.
struct TailBar {
    int32_t time = minute(0);
    std::array<int32_t, 8> energies{1, 2, 3, 4, 5, 6, 7, 8};
    double open = 10, high = 11, low = 9, close = 10.5;
    double value = 10.5;
    double decision = 10.254, navigation = 10.1;
    double invLevel = 1, invTendency = 2, invTrend = 3;
    QByteArray state = "S";
    QByteArray signal = "signal";
};

inline QByteArray tailBarBytes(const TailBar& bar)
{
    QByteArray out;
    appendI32(out, bar.time);
    for (int32_t v : bar.energies)
        appendI32(out, v);
    for (double v : {bar.open, bar.high, bar.low, bar.close, bar.value, bar.decision, bar.navigation,
                     bar.invLevel, bar.invTendency, bar.invTrend})
        appendF64(out, v);
    // leftJustified with truncate set pads with NUL bytes or cuts to exactly 8 bytes, and 48 for
    // the signal. Each tail bar is thus 4 + 32 + 80 + 8 + 48 = 172 bytes.
    out += bar.state.leftJustified(8, '\0', true);
    out += bar.signal.leftJustified(48, '\0', true);
    return out;
}

// Tail payload of the given bars, padded with zero bytes to padTo.
inline QByteArray tailPayload(const QByteArray& code, int period, std::initializer_list<TailBar> bars,
                              qsizetype padTo = 0)
{
    QByteArray out = code + ';' + QByteArray::number(period) + ';';
    for (const TailBar& bar : bars)
        out += tailBarBytes(bar);
    // Padding only lengthens the payload; one already at or past padTo is left unchanged.
    if (out.size() < padTo)
        out.append(padTo - out.size(), '\0');
    return out;
}

inline QByteArray signalPayload(const QByteArray& code, int period, uint16_t n, const QByteArray& text)
{
    QByteArray out = code + ';' + QByteArray::number(period) + ';';
    // n is written as given, whatever the text holds, so a count and list that disagree can be
    // built.
    appendU16(out, n);
    return out + text + ';';
}

// The bytes a series would be saved as: the whole state a form may change.
inline QByteArray snapshot(const MinuteSeries& series)
{
    // The stock record goes in as its raw kSize bytes. Decimals, first visible bar and period
    // follow as text. Each bar's bytes are then followed by its time once more.
    QByteArray out(reinterpret_cast<const char*>(series.header.stock.toBytes().data()), STOCK_NAME::kSize);
    out += QByteArray::number(series.header.decimals) + ',' + QByteArray::number(series.header.firstVisible) + ','
        + QByteArray::number(series.period()) + ';';
    for (const K_MIN_BAR& bar : series.bars()) {
        const auto bytes = bar.toBytes();
        out.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        appendI32(out, bar.time);
    }
    return out;
}

// The overload is chosen by the field's array size. The fixed char field is read through barText.
inline QByteArray text(const std::array<char, K_MIN_BAR::kTimeTextSize>& field) { return barText(field).toByteArray(); }
inline QByteArray text(const std::array<char, K_MIN_BAR::kValueTextSize>& field) { return barText(field).toByteArray(); }
inline QByteArray text(const std::array<char, K_MIN_BAR::kStateSize>& field) { return barText(field).toByteArray(); }
inline QByteArray text(const std::array<char, K_MIN_BAR::kSignalTextSize>& field) { return barText(field).toByteArray(); }

// A table with a Taiwan-style stock, a China A share and a kind-5 spot
// contract whose code starts with a prefix byte.
struct MinuteWorld {
    MinuteWorld()
    {
        STOCK_NAME aShare = market_test::record("0600000", 1, "600000");
        aShare.market = 1;
        STOCK_NAME spot = market_test::record("\x91" "AG", 5, "AG");
        // A code that begins with "2330" and comes first in table order: a
        // prefix lookup would pick it for "2330".
        market_test::fillTable(table, {market_test::record("23301"), market_test::record("2330"), aShare, spot});
        // The lookup runs only after fillTable, so "2330" is found in the filled table.
        show("2330");
        // context keeps pointers to this object's members, so a copy of MinuteWorld would still
        // point at the original's table and stock.
        context.table = &table;
        context.shown = &shown;
    }

    void show(QByteArrayView code)
    {
        const STOCK_NAME* stock = table.FindStockByExactCode(code);
        // With no exact match, shown becomes a default STOCK_NAME.
        shown = stock ? *stock : STOCK_NAME{};
    }

    StockTable table;
    STOCK_NAME shown;
    SeriesContext context;
};

} // namespace qdx::minute_test
