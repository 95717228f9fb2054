#pragma once
// Builders for day payloads and series used by the day chart tests.
#include "core/bars/day_series.h"
#include "core/bars/bar_text.h"
#include "core/market/stock_table.h"
#include "core/text/code_page.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qdx::day_test {

// Appends little-endian fields and texts to a payload.
class ByteWriter {
public:
    ByteWriter& u8(uint8_t v) { bytes_.append(char(v)); return *this; }
    ByteWriter& u16(uint16_t v) { return raw(v); }
    ByteWriter& i32(int32_t v) { return raw(v); }
    ByteWriter& f64(double v) { return raw(v); }
    ByteWriter& text(const QByteArray& t) { bytes_.append(t); return *this; }
    ByteWriter& zeros(int n) { bytes_.append(QByteArray(n, '\0')); return *this; }
    const QByteArray& bytes() const { return bytes_; }
    operator QByteArray() const { return bytes_; }

private:
    template <typename T>
    ByteWriter& raw(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        bytes_.append(b, sizeof(T));
        return *this;
    }
    QByteArray bytes_;
};

// Midnight UTC of a date, as the server stamps a trading day.
inline int32_t dayTime(int y, int m, int d)
{
    using namespace std::chrono;
    const sys_days day = year{y} / month{unsigned(m)} / std::chrono::day{unsigned(d)};
    return static_cast<int32_t>(duration_cast<seconds>(day.time_since_epoch()).count());
}

inline QByteArray big5(const char* utf8) { return encodeCodePage(QString::fromUtf8(utf8), CodePage::Big5); }
inline QByteArray gb(const char* utf8) { return encodeCodePage(QString::fromUtf8(utf8), CodePage::Gb2312); }

inline STOCK_NAME stock(const QByteArray& code, const QByteArray& rawCode, int kind, int market = 1,
                        const QByteArray& name = "TEST")
{
    STOCK_NAME s;
    s.setCode(code);
    s.setRawCode(rawCode);
    s.setName(name);
    s.kind = static_cast<uint16_t>(kind);
    s.market = static_cast<uint8_t>(market);
    s.decimals = 2;
    s.priceScale = 100;
    return s;
}

inline void fillTable(StockTable& table, std::initializer_list<STOCK_NAME> records)
{
    table.startTable(static_cast<int>(records.size()));
    for (const STOCK_NAME& r : records)
        table.append(r);
    table.markLoaded();
}

inline std::string label(const K_DAY_BAR& bar) { return barText(bar.dateText).toByteArray().toStdString(); }
inline std::string state(const K_DAY_BAR& bar) { return barText(bar.state).toByteArray().toStdString(); }

// A series of `days` trading days (from 2024-01-01, one per calendar day)
// plus the placeholder, for the shown stock, closes 10, 11, 12, ...
inline DaySeries seriesOf(const STOCK_NAME& shown, int days, int firstVisible = 0)
{
    DaySeries series;
    series.header.stock = shown;
    series.header.setDecimals(2);
    series.ResetBars(days + 1);
    for (int i = 0; i < days; ++i) {
        series[i].time = dayTime(2024, 1, 1) + i * 86400;
        series[i].close = 10 + i;
    }
    series[days].time = 0;
    series[days].decision = 99;
    series.header.firstVisible = firstVisible;
    return series;
}

inline std::vector<int32_t> timesOf(const DaySeries& series)
{
    std::vector<int32_t> times;
    for (const K_DAY_BAR& bar : series.bars())
        times.push_back(bar.time);
    return times;
}

} // namespace qdx::day_test

namespace qdx::day_test {

struct TextBar {
    int32_t time;
    QByteArray items;   // without the final ';'
};

// The text forms: first byte, "header;", then per bar an i32 time and "items;".
inline QByteArray textForm(uint8_t firstByte, const QByteArray& header, const std::vector<TextBar>& bars)
{
    ByteWriter w;
    w.u8(firstByte).text(header + ';');
    for (const TextBar& bar : bars)
        w.i32(bar.time).text(bar.items + ';');
    return w;
}

struct BinaryBar {
    int32_t time;
    double open, high, low, close;
    int32_t volume;
    QByteArray texts;   // "ref;decision;navigation;state;"
};

// The binary full load: "code;decimals;", u16 n, the bars.
inline QByteArray binaryForm(const QByteArray& code, const QByteArray& decimals, uint16_t n,
                             const std::vector<BinaryBar>& bars)
{
    ByteWriter w;
    w.text(code + ';' + decimals + ';').u16(n);
    for (const BinaryBar& b : bars)
        w.i32(b.time).f64(b.open).f64(b.high).f64(b.low).f64(b.close).i32(b.volume).text(b.texts);
    return w;
}

struct TailBar {
    int32_t time;
    int32_t energies[4];
    double values[10];   // open high low close refPrice decision navigation invEnergy invAverage invTrend
    QByteArray state;    // up to 8 bytes, zero-padded
    int32_t volume;
};

inline void putTailBar(ByteWriter& w, const TailBar& b, bool withVolume)
{
    w.i32(b.time);
    for (int32_t e : b.energies)
        w.i32(e);
    for (double v : b.values)
        w.f64(v);
    w.text(b.state.left(8)).zeros(8 - int(b.state.left(8).size()));
    if (withVolume)
        w.i32(b.volume);
}

inline QByteArray tailForm(const QByteArray& code, const TailBar& day, const TailBar& placeholder, bool withVolume)
{
    ByteWriter w;
    w.text(code + ';');
    putTailBar(w, day, withVolume);
    putTailBar(w, placeholder, withVolume);
    return w;
}

// Everything a form may change, as bytes, to show that a rejected payload
// changed nothing.
inline QByteArray snapshot(const DaySeries& series)
{
    QByteArray out = series.header.stock.codeBytes().toByteArray() + '|' + series.header.priceFormat() + '|'
        + QByteArray::number(series.header.firstVisible) + '|' + QByteArray::number(series.profitAmount) + '|'
        + QByteArray::number(series.profitRate) + '|';
    for (int i = 0; i < series.count(); ++i) {
        const auto bytes = series[i].toBytes(series.codes()[std::size_t(i)]);
        out.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    return out;
}

} // namespace qdx::day_test
