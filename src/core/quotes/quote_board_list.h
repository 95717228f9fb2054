#pragma once
// Which stocks a quote board opened from the main menu shows: one of the
// user's watch lists (1-10), or every instrument of the table ("ALL").
#include "core/config/app_config.h"
#include "core/market/stock_name.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qdx {

class StockTable;
class WatchLists;

struct QuoteBoardList {
    QString title;
    std::vector<STOCK_NAME> stocks;   // current records of the table, in list order
};

inline constexpr const char* kQuoteBoardAllStocks = "ALL";

// The list a command-line or menu choice names. Watch-list slots that are
// empty or whose code the table does not hold are left out. Nothing for a
// choice that names no list.
std::optional<QuoteBoardList> quoteBoardList(const QString& choice, const WatchLists& watchLists,
                                             const StockTable& table, Region region);

// The choices the menu offers, as (choice, caption): the named watch lists,
// then all instruments.
std::vector<std::pair<QString, QString>> quoteBoardChoices(const WatchLists& watchLists, Region region);

} // namespace qdx
