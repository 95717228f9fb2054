#pragma once
// Builders for tick replies as the server sends them, and a small table of
// instruments they name.
#include "core/market/stock_table.h"
#include "core/ticks/tick_slot.h"
#include "market_test_support.h"

#include <QByteArray>
#include <QList>
#include <vector>

namespace qdx::tick_test {

// 2024-03-05 09:30 as exchange time read as UTC, and the minutes after it.
inline constexpr uint32_t kOpen = 1709631000;
inline constexpr uint32_t minute(int k) { return kOpen + 60u * uint32_t(k); }

inline QByteArray wire(const TICK_SLOT& slot)
{
    const auto bytes = wireTickBytes(slot);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

inline TICK_SLOT tick(int k, double price, int volume = 10, double price2 = 0)
{
    TICK_SLOT slot;
    slot.time = minute(k);
    slot.price = price;
    slot.price2 = price2 > 0 ? price2 : price;
    slot.volume = volume;
    return slot;
}

// The 35 values of a large reply: decimals 2, close 10.00, open 10.10, high
// 10.50, low 9.80, last 10.20, volumes, amount 123 and five levels each side.
inline QList<QByteArray> largeValues()
{
    return {"2",    "10.00", "10.10", "10.50", "9.80",  "10.20", "5000", "12",   "123",
            "10.19", "100",  "10.18", "200",   "10.17", "300",   "10.16", "400", "10.15", "500",
            "10.21", "150",  "10.22", "250",   "10.23", "350",   "10.24", "450", "10.25", "550",
            "11.00", "9.00", "7",     "10.05", "0",     "0"};
}

inline QByteArray largeReply(const QByteArray& code, int w, int x, const std::vector<TICK_SLOT>& ticks,
                             const QList<QByteArray>& values = largeValues())
{
    QByteArray out = code + ';' + values.join(',') + ';' + QByteArray::number(w) + ';' + QByteArray::number(x) + ';';
    for (const TICK_SLOT& t : ticks)
        out += wire(t);
    return out;
}

inline QByteArray smallReply(int tag, int half, const QByteArray& code, int w, int x,
                             const std::vector<TICK_SLOT>& ticks)
{
    QByteArray out = QByteArray::number(tag) + ';' + QByteArray::number(half) + ';' + code
                     + ";2,10.00,10.10,10.50,9.80,10.20,5000,12,123,11.00,9.00,0;" + QByteArray::number(w) + ';'
                     + QByteArray::number(x) + ';';
    for (const TICK_SLOT& t : ticks)
        out += wire(t);
    return out;
}

// China: a Shanghai A share "600000" (prefix '0'), the Shanghai index, a spot
// contract (kind 5); Taiwan: a numeric stock "2330" and an index "TWII".
inline void fillTickTable(StockTable& table)
{
    auto make = [](const QByteArray& code, int kind, int market, const QByteArray& raw) {
        STOCK_NAME r = market_test::record(code, kind, raw);
        r.market = uint8_t(market);
        return r;
    };
    market_test::fillTable(table, {make("0600000", 1, 1, "600000"), make("0000001", 1, 0, "000001"),
                                   make("\x94" "AG", 5, 0, "AG"), make("2330", 96, 1, "2330"),
                                   make("TWII", 160, 0, "TWII"), make("0050", 96, 1, "0050")});
}

} // namespace qdx::tick_test
