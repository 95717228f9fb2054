#pragma once
// Stock states (reply type 254 and the stock-state file): items separated by
// ';', each one state character followed directly by a code. The state is
// the character's code minus '0': '0'-'9' give 0-9, ':' 10, '<' 12, '=' 13
// (11 cannot occur, ';' ends an item). The state goes into the signalState of
// the record FindStockByCode returns for the code.
#include <QByteArrayView>

namespace qdx {

class StockTable;

struct StockStatesResult {
    bool applied = false;   // false: no table loaded yet, nothing changed
    int set = 0;            // records whose state was set
    int skipped = 0;        // items with another state character or an unknown code
};

StockStatesResult LoadStockStates(StockTable& table, QByteArrayView text);

} // namespace qdx
