/*
 * Splits the spot-market reply into its texts, and finds a market's name among them by the decimal
 * number before the ','.
 */
#include "core/market/spot_market_names.h"

#include "core/market/stock_record_fields.h"

namespace qdx {

QList<QByteArray> parseSpotMarketNames(QByteArrayView text)
{
    QList<QByteArray> texts;
    qsizetype start = 0;
    while (start < text.size() && texts.size() < kMaxSpotMarketTexts) {
        qsizetype end = text.indexOf(';', start);
        // The last text needs no trailing ';'. start then passes the end of the text and stops the
        // loop.
        if (end < 0)
            end = text.size();
        const QByteArrayView item = text.sliced(start, end - start);
        start = end + 1;
        if (!item.isEmpty() && item.size() <= kMaxSpotMarketTextBytes)
            texts.append(item.toByteArray());
    }
    return texts;
}

std::optional<QByteArray> spotMarketName(const QList<QByteArray>& texts, int market)
{
    for (const QByteArray& text : texts) {
        const auto fields = splitFields(text, 2);
        // A text without a ',' names no market and is passed over.
        if (fields.size() < 2)
            continue;
        const auto number = parseDecimal(fields[0]);
        if (number && *number == market)
            return fields[1].toByteArray();
    }
    return std::nullopt;
}

} // namespace qdx
