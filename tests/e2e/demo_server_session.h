#pragma once
// A logged-in demo account with the China stock table loaded, for the
// end-to-end tests that ask for chart data the way the terminal does.
#include "demo_server_client.h"

#include "core/market/stock_table.h"
#include "core/market/stock_table_load.h"
#include "core/market/stock_table_reply.h"

namespace qdx::e2e {

// Replies of one type, in arrival order, from index from on.
inline std::vector<QByteArray> payloadsOf(const Client& client, uint8_t type, size_t from = 0)
{
    std::vector<QByteArray> out;
    for (size_t i = from; i < client.replies().size(); ++i) {
        const Reply& reply = client.replies()[i];
        if (reply.type == type && reply.payload)
            out.push_back(*reply.payload);
    }
    return out;
}

// Logs in as demo/demo and loads the long-form stock table into table; the
// caller checks table.isLoaded().
inline void logInAndLoadTable(Client& client, StockTable& table)
{
    client.send(24, "RBSdemo,demo");
    QTRY_VERIFY_WITH_TIMEOUT(client.count(0) == 1, kTimeoutMs);
    client.send(27, "AllStock");
    const auto tableArrived = [&] {
        StockLoadOptions options;
        options.region = Region::China;
        for (const QByteArray& part : payloadsOf(client, 238))
            LoadStockTableReply(table, nullptr, part, false, options);
        return table.isLoaded();
    };
    QTRY_VERIFY_WITH_TIMEOUT(tableArrived(), kTimeoutMs);
}

} // namespace qdx::e2e
