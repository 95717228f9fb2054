#pragma once
// The futures and spot menu of a workspace window as a tree: index products
// grouped by the first four bytes of their display code, futures grouped by
// exchange and product, spot contracts grouped by sub-market. Every leaf owns
// copies of its records in table order; choosing it shows them as the
// window's stock list. The tree is rebuilt whole each time, so no list of an
// earlier build survives.
#include "core/config/region.h"
#include "core/market/exchange_info.h"
#include "core/market/stock_name.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace qdx {

class StockTable;

inline constexpr int kFuturesMenuIndexTag = 101;
inline constexpr int kFuturesMenuFuturesTag = 102;
inline constexpr int kFuturesMenuSpotTag = 103;
// Name prefixes count bytes of the record's code page.
inline constexpr qsizetype kIndexPrefixBytes = 4;
inline constexpr qsizetype kFuturesPrefixBytes = 6;

struct FuturesMenuItem {
    QString caption;        // plain text; a menu must double its '&'
    int tag = 0;            // 101-103 on top, 10200 + position for an exchange, else 0
    std::vector<STOCK_NAME> stocks;          // a leaf's list
    std::vector<FuturesMenuItem> children;   // an item with children owns no list

    bool isLeaf() const { return children.empty(); }
};

struct FuturesMenuSources {
    const StockTable* table = nullptr;
    QList<EXCHANGE_INFO> exchanges;     // reply 200/6; empty: the three built-in exchanges
    QList<QByteArray> spotMarketNames;  // reply 200/3 texts "market,name"
    Region region = Region::China;
};

// The three top items (tags 101, 102, 103) in that order. An empty source
// list leaves its top item without children.
std::vector<FuturesMenuItem> buildFuturesMenu(const FuturesMenuSources& sources);

// A record's name up to its first decimal digit, at most maxBytes bytes of
// its code page, cut on a character boundary.
QByteArray namePrefix(const STOCK_NAME& record, qsizetype maxBytes);

// The number of leaves and of records they hold over the whole tree.
struct FuturesMenuCounts {
    int leaves = 0;
    qsizetype records = 0;
};
FuturesMenuCounts countFuturesMenu(const std::vector<FuturesMenuItem>& items);

} // namespace qdx
