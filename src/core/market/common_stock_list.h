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
// Members kept over all lists together. A list holds at most its count
// (itself at most StockTable::kMaxRecords); without a total, 500 lists of
// repeated members from a few compressed replies would pin hundreds of
// megabytes. Real lists (sectors, themes) hold hundreds of stocks each.
inline constexpr int kMaxCommonListMembersTotal = 1'000'000;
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
    // Positions of the member records in the stock table, in list order,
    // valid only while the table's generation is tableGeneration. Positions
    // rather than 76-byte copies: a list costs 4 bytes a member.
    std::vector<int32_t> members;
    quint64 tableGeneration = 0;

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
    // Members kept over all lists (at most kMaxCommonListMembersTotal).
    qsizetype totalMembers() const { return totalMembers_; }
    // Replies whose members were cut short by the total.
    quint64 listsCutShort() const { return listsCutShort_; }

    // Member i of a list, looked up in table; null when i is out of range or
    // the table has been reloaded or re-sorted since the list was resolved.
    const STOCK_NAME* member(int list, int i, const StockTable& table) const;
    // Copies of a list's member records for a window that shows the list;
    // empty when the list is stale as above.
    STOCK_INFO_LIST memberRecords(int list, const StockTable& table) const;
    // A new table invalidates every position taken in an older one: lists
    // resolved against another generation than table's are dropped (the
    // server sends its lists again after the table at each login). True when
    // any was dropped.
    bool dropStale(const StockTable& table);
    // Index of the list whose received title equals title, or -1.
    int indexOfTitle(QByteArrayView title) const;

    // Stores a reply: the list with the same received title is refilled,
    // otherwise the next entry is taken; with all 500 taken the reply is
    // dropped (none). Members are resolved with FindStockByKindCode, those not
    // found are skipped and at most count are kept, nor more than the total
    // leaves free beside the other lists. The missing script of the
    // title comes from the Big5/GB2312 conversion of the region's title.
    std::optional<int> apply(const CommonStockListReply& reply, const StockTable& table,
                             Region region);

private:
    std::vector<COMMON_STOCK_LIST> lists_;
    qsizetype totalMembers_ = 0;
    quint64 listsCutShort_ = 0;
};

} // namespace qdx
