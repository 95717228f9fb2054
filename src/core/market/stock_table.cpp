#include "core/market/stock_table.h"

#include "core/market/stock_kind.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace qdx {

const STOCK_NAME* StockTable::FindStockByCode(QByteArrayView code) const
{
    const int position = index_.findCode(code);
    return position < 0 ? nullptr : &records_[std::size_t(position)];
}

const STOCK_NAME* StockTable::FindStockByExactCode(QByteArrayView code) const
{
    if (code.isEmpty())
        return nullptr;
    if (const STOCK_NAME* hit = FindStockByCode(code); hit && hit->codeBytes() == code)
        return hit;
    // The exact record, if any, comes after the one the prefix rule found.
    for (const STOCK_NAME& record : records_)
        if (record.codeBytes() == code)
            return &record;
    return nullptr;
}

const STOCK_NAME* StockTable::FindStockByKindCode(int kind, QByteArrayView rawCode) const
{
    const int position = index_.findKindCode(kind, rawCode);
    return position < 0 ? nullptr : &records_[std::size_t(position)];
}

quint64 StockTable::nextGeneration()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

void StockTable::startTable(int capacity)
{
    generation_ = nextGeneration();
    capacity_ = std::clamp(capacity, 0, kMaxRecords);
    std::vector<STOCK_NAME>().swap(records_);
    records_.reserve(std::size_t(capacity_));
    // The index grows with the records that really arrive: a peer's total
    // alone should not size it.
    index_.clear();
    futuresIndex_.reset();
    futures_.reset();
    spot_.reset();
}

bool StockTable::append(const STOCK_NAME& record)
{
    if (isFull())
        return false;
    records_.push_back(record);
    index_.add(records_.back(), count() - 1);
    return true;
}

void StockTable::buildKindLists()
{
    futuresIndex_.reset();
    futures_.reset();
    spot_.reset();
    for (const STOCK_NAME& record : records_) {
        if (record.kind == kKindIndexProducts)
            futuresIndex_.stocks.push_back(record);
        else if (record.kind == kKindFutures)
            futures_.stocks.push_back(record);
        else if (record.kind == kKindSpot)
            spot_.stocks.push_back(record);
    }
}

void StockTable::sortRunsByCode()
{
    // Codes are zero after their NUL, so comparing the whole field as
    // unsigned bytes orders them as the texts.
    const auto byCode = [](const STOCK_NAME& a, const STOCK_NAME& b) {
        return std::memcmp(a.code.data(), b.code.data(), a.code.size()) < 0;
    };
    bool moved = false;
    auto runStart = records_.begin();
    while (runStart != records_.end()) {
        const char lead = runStart->code[0];
        const auto runEnd = std::find_if(runStart, records_.end(),
                                         [lead](const STOCK_NAME& r) { return r.code[0] != lead; });
        // The server usually sends runs already in order; then nothing moves
        // and the index built while loading stays valid.
        if (!std::is_sorted(runStart, runEnd, byCode)) {
            std::stable_sort(runStart, runEnd, byCode);
            moved = true;
        }
        runStart = runEnd;
    }
    if (moved) {
        index_.rebuild(records_);
        generation_ = nextGeneration();
    }
}

void StockTable::setSignalState(int position, uint8_t state)
{
    if (position >= 0 && position < count())
        records_[std::size_t(position)].signalState = state;
}

void StockTable::setClassGroupNo(int position, uint8_t group)
{
    if (position >= 0 && position < count())
        records_[std::size_t(position)].classGroupNo = group;
}

} // namespace qdx
