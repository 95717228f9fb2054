#pragma once
// The quote values a tick chart shows beside its lines: the instrument's
// record and the 35 numbered quote fields with their decimals and flash
// counters, in the 824-byte row layout the quote board uses, so the tick
// cache file holds the same row bytes:
//   0 STOCK_NAME (76)   76 reserved (4)   80 + 8·id f64 field id (1..35)
//   368 reserved (8)    376 i32 decimals  380 + 4·id i32 flash counter (0..36)
//   528 reserved (296)
#include "core/market/stock_name.h"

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
inline constexpr int kQuoteFieldCount = 37;   // ids 0..36
inline constexpr int kFlashStart = 100;       // a changed field starts this much brighter

// Ids of the price and volume of bid or ask level 1..5.
constexpr int bidPriceField(int level) { return level == 1 ? 9 : 13 + 2 * (level - 2); }
constexpr int bidVolumeField(int level) { return 12 + 2 * (level - 1); }
constexpr int askPriceField(int level) { return level == 1 ? 10 : 22 + 2 * (level - 2); }
constexpr int askVolumeField(int level) { return 21 + 2 * (level - 1); }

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

// What a traded amount sent in the unit of the instrument's market is
// multiplied by: 10000 for kinds 1 and 2 of market 0 and for kind 3, else 100.
double amountMultiplier(const STOCK_NAME& stock);

} // namespace qdx
