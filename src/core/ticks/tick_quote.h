#pragma once
// The quote values a tick chart shows beside its lines: the instrument's
// record and the 35 numbered quote fields with their decimals and flash
// counters, in the 824-byte row layout the quote board uses, so the tick
// cache file holds the same row bytes:
//   0 STOCK_NAME (76)   76 reserved (4)   80 + 8·id f64 field id (1..35)
//   368 reserved (8)    376 i32 decimals  380 + 4·id i32 flash counter (0..36)
//   528 reserved (296)
#include "core/market/stock_name.h"
#include "core/quotes/quote_fields.h"

#include <QByteArrayView>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace qdx {

// Field ids of the quote row.
enum QuoteField : int {
    kQuoteLast = 1, kQuoteChange = 2, kQuoteLastVolume = 3, kQuoteTotalVolume = 4, kQuoteHigh = 5,
    kQuoteLow = 6, kQuoteOpen = 7, kQuotePrevClose = 8, kQuoteBid1 = 9, kQuoteAsk1 = 10,
    kQuoteAmount = 11, kQuoteOpenInterest = 30, kQuoteAverage = 31, kQuoteTotalBid = 32,
    kQuoteTotalAsk = 33, kQuoteLimitUp = 34, kQuoteLimitDown = 35,
};
inline constexpr int kFlashStart = 100;       // a changed field starts this much brighter
// The depth fields of level 1..5 are those of the quote board
// (bidPriceField and its neighbours, core/quotes/quote_fields.h).

struct TickQuote {
    static constexpr std::size_t kSize = 824;

    STOCK_NAME stock;
    std::array<double, kQuoteFieldCount> values{};
    int decimals = 2;                              // 0..8
    std::array<int, kQuoteFieldCount> flash{};     // 0..100

    double value(int id) const { return id > 0 && id < kQuoteFieldCount ? values[std::size_t(id)] : 0.0; }
    double previousClose() const { return values[kQuotePrevClose]; }
    // Stores a field; a change starts its flash unless the field never flashes.
    void set(int id, double value);
    // change := last − previous close when both are positive, else 0.
    void recomputeChange();
    void clearValues();   // values and counters, the record stays

    std::array<std::byte, kSize> toBytes() const;
    // Decimals are clamped to 0..8, counters to 0..100, non-finite values
    // read as 0.
    static TickQuote fromBytes(std::span<const std::byte, kSize> bytes);
};

// Fields that never flash when they change: previous close, the limits and
// open interest.
bool quoteFieldFlashes(int id);

// The amount multiplier is the quote board's (quoteAmountMultiplier,
// core/quotes/quote_update.h): one rule for every quote reply.

} // namespace qdx
