/*
 * Splits a type-200 reply payload at its first ';' and reads the part before it as the sub-type
 * number. The rest goes to the parser for that sub-type, and the result is wrapped in the
 * SubTypedList variant.
 */
#include "core/market/sub_typed_list.h"

#include "core/market/spot_market_names.h"
#include "core/market/stock_record_fields.h"

namespace qdx {

std::optional<SubTypedList> parseSubTypedList(QByteArrayView expandedPayload)
{
    const qsizetype semicolon = expandedPayload.indexOf(';');
    if (semicolon < 0)
        return std::nullopt;
    // The prefix must read as a number from 0 to 255, so "300;..." gives no list.
    const auto subType = parseDecimalIn(expandedPayload.first(semicolon), 0, 255);
    if (!subType)
        return std::nullopt;
    const QByteArrayView rest = expandedPayload.sliced(semicolon + 1);
    switch (*subType) {
    case 2:
        if (auto list = parseCommonStockList(rest))
            return SubTypedList(std::move(*list));
        return std::nullopt;
    case 3:
        return SubTypedList(SpotMarketNames{parseSpotMarketNames(rest)});
    case 6:
        if (auto exchanges = parseExchangeList(rest))
            return SubTypedList(ExchangeList{std::move(*exchanges)});
        return std::nullopt;
    case 10:
        // Minute profit data is not parsed: the bytes after "10;" are copied as they stand.
        return SubTypedList(MinuteProfitData{rest.toByteArray()});
    default:
        return std::nullopt;
    }
}

} // namespace qdx
