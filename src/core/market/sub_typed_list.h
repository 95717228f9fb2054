#pragma once
// Reply type 200: a sub-type number, ';', then the list of that sub-type.
// 2 one common stock list, 3 spot market names, 6 exchanges, 10 minute
// profit data (handed to the workspace windows as it is); 1, 4, 5 and any
// other sub-type are ignored.
#include "core/market/common_stock_list.h"
#include "core/market/exchange_info.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>
#include <variant>

namespace qdx {

struct SpotMarketNames {
    QList<QByteArray> texts;
};

struct ExchangeList {
    QList<EXCHANGE_INFO> exchanges;   // at least one
};

struct MinuteProfitData {
    QByteArray payload;   // the text after "10;"
};

using SubTypedList = std::variant<CommonStockListReply, SpotMarketNames, ExchangeList, MinuteProfitData>;

// None for an ignored sub-type, a payload without "<number>;", or a list that
// changes nothing (a common list without its header, no exchange record).
std::optional<SubTypedList> parseSubTypedList(QByteArrayView expandedPayload);

} // namespace qdx
