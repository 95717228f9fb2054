#include "core/workspace/back_history.h"

namespace qdx {

namespace {

bool sameStock(const STOCK_NAME& a, const STOCK_NAME& b)
{
    return a.kind == b.kind && a.code == b.code;
}

} // namespace

void BackHistory::add(const STOCK_NAME& stock, int pageCode)
{
    entries_.push_back({stock, pageCode});
    if (entries_.size() > kCapacity)
        entries_.pop_front();
}

std::optional<HistoryEntry> BackHistory::back(const STOCK_NAME& shown, int shownPageCode)
{
    while (!entries_.empty()) {
        const HistoryEntry& last = entries_.back();
        if (!sameStock(last.stock, shown) || last.pageCode != shownPageCode) {
            HistoryEntry entry = last;
            entries_.pop_back();
            return entry;
        }
        // What is shown now: skip it, but keep the only entry left so the
        // history never empties itself on a key press.
        if (entries_.size() < 2)
            return std::nullopt;
        entries_.pop_back();
    }
    return std::nullopt;
}

} // namespace qdx
