#pragma once
// Common stock lists: server-defined, named lists of stocks (sectors, themes)
// delivered one per reply (type 200, sub-type 2) and kept in a table of 500.
//
// Reply text after "2;": a header "count,key,title;" then member records
// "kind,code;" naming each stock by its kind and raw exchange code.
#include "core/config/app_config.h"
#include "core/market/stock_info_list.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace qdx {

class StockTable;

inline constexpr int kMaxCommonStockLists = 500;
inline constexpr qsizetype kCommonListKeyBytes = 31;     // 32-byte field
inline constexpr qsizetype kCommonListTitleBytes = 63;   // 64-byte field

struct COMMON_STOCK_LIST {
    // All three keys are equal on arrival.
    QByteArray keyReceived;
    QByteArray keyTaiwan;
    QByteArray keyChina;
    QByteArray titleReceived;   // as received; also the search key
    QByteArray titleBig5;
    QByteArray titleGb;
    STOCK_INFO_LIST members;    // copies of the table's records

    // Taiwan shows the Big5 title and second key, China the GB title and third key.
    QString displayKey(Region region) const;
    QString displayTitle(Region region) const;
};

struct CommonStockListMember {
    int kind = 0;
    QByteArray rawCode;
};

struct CommonStockListReply {
    int count = 0;       // members to keep at most, 0..StockTable::kMaxRecords
    QByteArray key;      // empty when the received key had 32 bytes or more
    QByteArray title;    // empty when the received title had 64 bytes or more
    QList<CommonStockListMember> members;   // records with both fields, in order
};

// The text after the sub-type. None when the header lacks a field or its
// count is not a number.
std::optional<CommonStockListReply> parseCommonStockList(QByteArrayView text);

class CommonStockLists {
public:
    int used() const { return static_cast<int>(lists_.size()); }
    const COMMON_STOCK_LIST& at(int index) const { return lists_.at(std::size_t(index)); }
    // Index of the list whose received title equals title, or -1.
    int indexOfTitle(QByteArrayView title) const;

    // Stores a reply: the list with the same received title is refilled,
    // otherwise the next entry is taken; with all 500 taken the reply is
    // dropped (none). Members are resolved with FindStockByKindCode, those not
    // found are skipped and at most count are kept. The missing script of the
    // title comes from the Big5/GB2312 conversion of the region's title.
    std::optional<int> apply(const CommonStockListReply& reply, const StockTable& table,
                             Region region);

private:
    std::vector<COMMON_STOCK_LIST> lists_;
};

} // namespace qdx
