#pragma once
// QUOTE_ROW: one instrument's line of the quote board, with the value and
// flash counter of every quote field. The serialised 824 bytes are also the
// records of the board's cache file, so they are written and read field by
// field, little-endian.
#include "core/market/stock_name.h"
#include "core/quotes/quote_fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qdx {

// A changed value starts its flash here and the board lowers it by 2 per
// refresh tick.
inline constexpr int kQuoteFlashStart = 100;
inline constexpr int kQuoteMaxDecimals = 8;

struct QUOTE_ROW {
    static constexpr std::size_t kValuesOffset = 80;      // double per id, id 1..35
    static constexpr std::size_t kDecimalsOffset = 376;   // int32
    static constexpr std::size_t kFlashOffset = 380;      // int32 per id, id 0..36
    static constexpr std::size_t kSize = 824;

    STOCK_NAME stock;
    std::array<double, kQuoteFieldCount> values{};   // ids 0 and 36 stay 0 (texts)
    int32_t decimals = 0;                            // 0..8
    std::array<int32_t, kQuoteFieldCount> flash{};   // 0..100

    double value(int field) const { return values[std::size_t(field)]; }
    // Stores a value; a value that differs from the stored one starts the
    // field's flash when flashes is set.
    void set(int field, double value, bool flashes);

    std::array<std::byte, kSize> toBytes() const;
    // Reads a record from a cache file. Nothing for a non-finite value;
    // decimals are clamped to 0..8 and flash counters to 0..100, since both
    // size text and colours later.
    static std::optional<QUOTE_ROW> fromBytes(std::span<const std::byte, kSize> bytes);
};

static_assert(QUOTE_ROW::kValuesOffset + 8 * 36 == 368);
static_assert(QUOTE_ROW::kFlashOffset + 4 * kQuoteFieldCount == 528);

} // namespace qdx
