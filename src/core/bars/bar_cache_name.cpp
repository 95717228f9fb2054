/*
 * Builds an instrument's cache file name from its kind, its market and its code, with every code
 * byte outside [A-Za-z0-9_-] written as uppercase %XX.
 */
#include "core/bars/bar_cache_name.h"

namespace qdx {

namespace {

bool isSafeNameByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

QString barCacheFileName(const STOCK_NAME& stock)
{
    const QByteArrayView code = stock.codeBytes();
    if (code.isEmpty())
        return {};
    QString name = QString::number(stock.kind) + QLatin1Char('.') + QString::number(stock.market)
                   + QLatin1Char('.');
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char ch : code) {
        const auto c = static_cast<unsigned char>(ch);
        // '%' is escaped too, which keeps the mapping one-to-one: code "a/b" becomes "a%2Fb",
        // while a code that already reads "a%2Fb" becomes "a%252Fb".
        if (isSafeNameByte(c)) {
            name += QLatin1Char(ch);
        } else {
            name += QLatin1Char('%');
            name += QLatin1Char(hex[c >> 4]);
            name += QLatin1Char(hex[c & 15]);
        }
    }
    return name;
}

} // namespace qdx
