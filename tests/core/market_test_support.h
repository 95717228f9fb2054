#pragma once
// Builders for stock table replies and tables used by the market tests.
#include "core/market/stock_table.h"
#include "core/market/stock_table_load.h"
#include "core/text/code_page.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <span>
#include <string>
#include <vector>

namespace qdx::market_test {

inline QByteArray gb(const char* utf8) { return encodeCodePage(QString::fromUtf8(utf8), CodePage::Gb2312); }
inline QByteArray big5(const char* utf8) { return encodeCodePage(QString::fromUtf8(utf8), CodePage::Big5); }

inline StockLoadOptions optionsFor(Region region)
{
    StockLoadOptions options;
    options.region = region;
    return options;
}

// One long-form record: kind,market,classNo,decimals,raw,name.
inline QByteArray longRecord(int kind, int market, const QByteArray& raw, const QByteArray& name,
                             int decimals = 2, int classNo = 0)
{
    return QByteArray::number(kind) + ',' + QByteArray::number(market) + ','
           + QByteArray::number(classNo) + ',' + QByteArray::number(decimals) + ',' + raw + ','
           + name;
}

inline QByteArray header(int total, int parts, int index)
{
    return QByteArray::number(total) + ',' + QByteArray::number(parts) + ','
           + QByteArray::number(index) + ',';
}

// A type 238 part: header, then records separated by '.'.
inline QByteArray longPart(int total, int parts, int index, const QList<QByteArray>& records)
{
    return header(total, parts, index) + records.join('.');
}

// A type 237 part: header, then records separated by 0x01.
inline QByteArray shortPart(int total, int parts, int index, const QList<QByteArray>& records)
{
    return header(total, parts, index) + records.join('\x01');
}

inline STOCK_NAME record(const QByteArray& code, int kind = 96, const QByteArray& rawCode = {})
{
    STOCK_NAME r;
    r.setCode(code);
    r.setRawCode(rawCode);
    r.setName(code);
    r.kind = static_cast<uint16_t>(kind);
    r.decimals = 2;
    r.priceScale = 100;
    return r;
}

// A table of the given records in this order, as a complete load leaves it.
inline void fillTable(StockTable& table, const QList<STOCK_NAME>& records)
{
    table.startTable(static_cast<int>(records.size()));
    for (const STOCK_NAME& r : records)
        table.append(r);
    table.markLoaded();
}

// Codes as std::string so a failed comparison prints them.
inline std::vector<std::string> codesOf(std::span<const STOCK_NAME> records)
{
    std::vector<std::string> codes;
    for (const STOCK_NAME& r : records)
        codes.emplace_back(r.codeBytes().data(), std::size_t(r.codeBytes().size()));
    return codes;
}

inline std::string str(QByteArrayView bytes) { return std::string(bytes.data(), std::size_t(bytes.size())); }

} // namespace qdx::market_test
