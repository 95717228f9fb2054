#pragma once
// The ranking and pick lists as the list windows show them: each payload
// parsed by its list parser, every code looked up in the stock table (a
// record whose code is unknown is skipped), the code shown with its market
// label in the China region and the name taken from the stock record.
#include "core/config/region.h"
#include "core/link/protocol_numbers.h"
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace qdx {

class StockTable;

// One list window's content; the pick lists hold several windows' worth, so
// the shown sections are part of the choice.
enum class ServerList {
    EnergyDay,          // reply 4
    EnergyReal,         // reply 7
    BuyList,            // reply 8, sign > 0
    SellList,           // reply 8, the others
    GainMoney,          // reply 10
    GainPercent,        // reply 11
    SelectedStocks,     // reply 15, either header
    PickDecision,       // reply 22, section 1
    PickTopBottom,      // sections 2 and 3
    PickOverBoughtSold, // sections 4 and 5
    PickContinued,      // sections 10 and 11
    PickEnergy3Days,    // sections 6 and 7
    PickEnergy6Days,    // sections 8 and 9
    ConditionSearch,    // reply 27
};

struct ServerListTable {
    QStringList columns;
    QList<QStringList> rows;
    // Shown instead of rows when none arrived (the condition search has its own).
    QString emptyText;
};

ServerListTable buildServerListTable(ServerList list, QByteArrayView payload,
                                     const StockTable& table, Region region);

// The reply type that carries a list.
ReplyType replyTypeOf(ServerList list);

} // namespace qdx
