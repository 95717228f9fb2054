/*
 * Splits the exchange reply into ';'-separated code/name records, keeping at most kMaxExchanges.
 * productPrefixes is left empty here.
 */
#include "core/market/exchange_info.h"

namespace qdx {

std::optional<QList<EXCHANGE_INFO>> parseExchangeList(QByteArrayView text)
{
    QList<EXCHANGE_INFO> exchanges;
    qsizetype start = 0;
    // Once kMaxExchanges records are kept, the rest of the text is not read.
    while (start < text.size() && exchanges.size() < kMaxExchanges) {
        qsizetype end = text.indexOf(';', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView record = text.sliced(start, end - start);
        start = end + 1;
        const qsizetype comma = record.indexOf(',');
        // An index of -1 means there is no comma, and 0 means an empty code. An empty name is
        // still accepted.
        if (record.size() > kMaxExchangeRecordBytes || comma <= 0)
            continue;
        EXCHANGE_INFO exchange;
        exchange.code = record.first(comma).toByteArray();
        exchange.name = record.sliced(comma + 1).toByteArray();
        exchanges.append(exchange);
    }
    if (exchanges.isEmpty())
        return std::nullopt;
    return exchanges;
}

} // namespace qdx
