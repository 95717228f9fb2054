#pragma once
// The process-wide stock table: every instrument the data server offers, as
// STOCK_NAME records in the order they arrived (run-sorted by code in China
// mode), with the lookups every window uses and the futures-index, futures
// and spot lists built from it. Each load replaces it wholesale.
//
// A pointer a lookup returns points into the table and is valid only until
// the next load; whoever keeps a stock copies the record.
#include "core/market/stock_code_index.h"
#include "core/market/stock_info_list.h"
#include "core/market/stock_name.h"

#include <QByteArrayView>
#include <span>
#include <vector>

namespace qdx {

class StockTable {
public:
    // The largest table a peer or a file may announce; larger ones are refused
    // before anything is allocated.
    static constexpr int kMaxRecords = 100'000;

    int count() const { return static_cast<int>(records_.size()); }
    std::span<const STOCK_NAME> records() const { return records_; }
    const STOCK_NAME& at(int position) const { return records_.at(std::size_t(position)); }
    // A complete table has arrived at least once.
    bool isLoaded() const { return loaded_; }
    // Changes whenever records may have moved (a new table started, runs
    // re-sorted), never to a value another table had: a position kept with
    // the generation it was taken in is only used while both match.
    quint64 generation() const { return generation_; }

    const STOCK_NAME* FindStockByCode(QByteArrayView code) const;
    const STOCK_NAME* FindStockByKindCode(int kind, QByteArrayView rawCode) const;
    // The record whose code is exactly code. Chart headers need this: a short
    // FindStockByCode query matches the first code it is a prefix of.
    const STOCK_NAME* FindStockByExactCode(QByteArrayView code) const;
    // Position of FindStockByCode's record, or -1.
    int positionOfCode(QByteArrayView code) const { return index_.findCode(code); }

    const STOCK_INFO_LIST& futuresIndexList() const { return futuresIndex_; }   // kind 3
    const STOCK_INFO_LIST& futuresList() const { return futures_; }             // kind 4
    const STOCK_INFO_LIST& spotList() const { return spot_; }                   // kind 5

    // Building, for the loaders.
    // Drops the records, the index and the kind lists and makes room for a
    // table of capacity records (at most kMaxRecords).
    void startTable(int capacity);
    int capacity() const { return capacity_; }
    bool isFull() const { return count() >= capacity_; }
    // Appends in table order; false when the table is full.
    bool append(const STOCK_NAME& record);
    // Copies every record of kinds 3, 4 and 5 in table order into the lists.
    void buildKindLists();
    // Sorts each run of records whose codes begin with the same byte by the
    // codes' bytes; the index follows.
    void sortRunsByCode();
    void markLoaded() { loaded_ = true; }
    void setSignalState(int position, uint8_t state);
    void setClassGroupNo(int position, uint8_t group);

    // The multi-part reply being received: a later part is accepted only as
    // the next part of the same table.
    struct PartProgress {
        bool active = false;
        bool shortForm = false;
        int total = 0;
        int parts = 0;
        int lastIndex = -1;
    };
    PartProgress& partProgress() { return progress_; }
    const PartProgress& partProgress() const { return progress_; }

private:
    std::vector<STOCK_NAME> records_;
    int capacity_ = 0;
    StockCodeIndex index_;
    STOCK_INFO_LIST futuresIndex_;
    STOCK_INFO_LIST futures_;
    STOCK_INFO_LIST spot_;
    PartProgress progress_;
    bool loaded_ = false;
    quint64 generation_ = nextGeneration();

    static quint64 nextGeneration();
};

} // namespace qdx
