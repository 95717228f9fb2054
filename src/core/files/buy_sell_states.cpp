/*
 * Decodes buy and sell reference records into prices scaled by the decimals for the region and
 * code, plus their fixed-width texts.
 */
#include "core/files/buy_sell_states.h"

#include "core/config/app_config.h"
#include "core/text/list_text.h"

namespace qdx {

int buySellPriceDecimals(QByteArrayView code, Region region)
{
    // Only the first byte of the code is tested, and Taiwan codes always get 2.
    return (region == Region::China && code.startsWith('2')) ? 3 : 2;
}

QList<BuySellRecord> parseBuySellStates(QByteArrayView payload, Region region)
{
    QList<BuySellRecord> records;
    for (const QByteArrayView record : splitListRecords(payload)) {
        const QList<QByteArrayView> f = splitListFields(record);
        if (f.size() < 7 || !isListCode(f[1]))
            continue;
        // A sign above 0 marks a buy; 0 and negative signs go to the sell list.
        const auto sign = parseListInt(f[0]);
        if (!sign)
            continue;
        BuySellRecord r;
        r.buy = *sign > 0;
        r.code = f[1].toByteArray();
        r.name = listText(f[2]);
        r.decimals = buySellPriceDecimals(r.code, region);
        // Example: raw 12345 gives 123.45 and "  123.45" with 2 decimals, or 12.345 and "  12.345"
        // with 3; %8 pads each text to eight characters.
        const double divisor = r.decimals == 3 ? 1000.0 : 100.0;
        const char* format = r.decimals == 3 ? "%8.3f" : "%8.2f";
        bool complete = true;
        for (size_t i = 0; i < 4 && complete; ++i) {
            const auto raw = parseListInt(f[3 + static_cast<qsizetype>(i)]);
            if (!raw) {
                complete = false;
                break;
            }
            r.prices[i] = *raw / divisor;
            r.priceTexts[i] = QString::asprintf(format, r.prices[i]);
        }
        // A record with any unparsable price is dropped whole rather than kept with zeros.
        if (complete)
            records.append(std::move(r));
    }
    return records;
}

} // namespace qdx
