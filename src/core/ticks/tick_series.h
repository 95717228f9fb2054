#pragma once
// One instrument's trading day as a tick chart holds it: its quote row and
// its slots, and the two replies that fill them.
//
// Large chart (routing tag 4):  code;v1,...,v35;W;X;<X wire ticks>
// Small chart (routing tag 9):  tag;half;code;v1,...,v12;W;X;<X wire ticks>
//
// W > 1 is the slot capacity of the day and the ticks replace the slots
// 0..X−1; W <= 1 keeps the capacity and the one tick that follows goes into
// slot X−1 (a merge). The ticks are binary and read by length: they may hold
// any byte, ';' and NUL included.
#include "core/config/region.h"
#include "core/ticks/tick_quote.h"
#include "core/ticks/tick_slot.h"

#include <QByteArrayView>
#include <vector>

namespace qdx {

class StockTable;

// The longest trading day a chart takes: one slot per second of a day.
inline constexpr int kMaxTickSlots = 86'400;

struct TickSeries {
    TickQuote quote;
    std::vector<TICK_SLOT> slots;   // size() is the capacity
    bool hasData = false;           // after a replace or a cache load

    int capacity() const { return int(slots.size()); }
    const STOCK_NAME& stock() const { return quote.stock; }
    // Index of the last slot with a price, or −1.
    int lastPricedSlot() const;
    // Empties slots and values; the capacity goes to 0.
    void clear();
};

enum class TickReplyStatus {
    Applied,     // everything the reply announced was read
    Partial,     // it ended early or its slots did not fit: what was read is kept
    Ignored,     // another or an unknown instrument, or no code
    Malformed,   // a field that is not a number where one must be
};

struct TickReplyResult {
    TickReplyStatus status = TickReplyStatus::Ignored;
    bool replaced = false;        // slots 0..X−1 were replaced: the chart has data now
    int mergedSlot = -1;          // the slot a merge wrote
    bool newInstrument = false;   // the quote row was cleared for another instrument
    int slotsWritten = 0;
};

// A large chart's reply. expectedCode: when not empty, a reply for any other
// code is ignored. The code must be in the table; its record becomes the
// quote row's.
TickReplyResult applyTickReply(TickSeries& series, QByteArrayView payload, const StockTable& table,
                               QByteArrayView expectedCode = {});

// The window tag and half of a small chart's reply, before it is applied.
struct SmallTickTarget {
    int windowTag = -1;
    int half = 0;   // 0 upper, 1 lower
};
std::optional<SmallTickTarget> smallTickTarget(QByteArrayView payload);

// A small chart's reply into the half it names (halves[0] upper, [1] lower).
TickReplyResult applySmallTickReply(TickSeries (&halves)[2], QByteArrayView payload, const StockTable& table);

} // namespace qdx
