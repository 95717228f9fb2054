#pragma once
// The back history of a workspace window: the (instrument, page) pairs the
// window showed, newest last, so Esc can walk back through them. Showing a
// stock on the day, minute, tick or quote page adds an entry; the list keeps
// the newest 50.
#include "core/market/stock_name.h"
#include "core/workspace/function_page.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace qdx {

struct HistoryEntry {
    STOCK_NAME stock;   // a copy: the stock table may be reloaded meanwhile
    int pageCode = 0;   // the page's code (0 day, 1 and 2 minute, 4 tick, 5 quote)
};

class BackHistory {
public:
    static constexpr std::size_t kCapacity = 50;

    // Adds an entry; the 51st drops the oldest.
    void add(const STOCK_NAME& stock, int pageCode);

    // Esc: the newest entry that differs from what is shown (same code and
    // page), removed from the history. Entries equal to what is shown are
    // dropped on the way while at least two remain, so the walk always
    // moves; with nothing different left (or an empty history) none.
    std::optional<HistoryEntry> back(const STOCK_NAME& shown, int shownPageCode);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::deque<HistoryEntry> entries_;
};

} // namespace qdx
