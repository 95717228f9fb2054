#pragma once
// TICK_SLOT, one time step of an instrument's trading day, and the 20-byte
// tick the server sends for a slot. A slot is 40 bytes in the cache file,
// little-endian and written field by field:
//   0 u32 time (exchange clock read as UTC; 0: empty slot)   4 reserved
//   8 f64 price (0: none)   16 f64 second price (the orange line)
//   24 i32 volume   28 i32 left x   32 i32 right x   36 reserved
// A wire tick is u32 time, f32 price, f32 second price, i32 volume and four
// reserved bytes.
#include <QByteArrayView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qdx {

struct TICK_SLOT {
    static constexpr std::size_t kSize = 40;
    static constexpr std::size_t kWireSize = 20;

    uint32_t time = 0;
    double price = 0;
    double price2 = 0;
    int32_t volume = 0;
    int32_t leftX = 0;
    int32_t rightX = 0;

    bool filled() const { return time != 0; }
    bool priced() const { return price > 0; }

    std::array<std::byte, kSize> toBytes() const;
    // Non-finite and negative prices read as 0 (no price), so a slot from a
    // file never poisons a scale.
    static TICK_SLOT fromBytes(std::span<const std::byte, kSize> bytes);

    friend bool operator==(const TICK_SLOT&, const TICK_SLOT&) = default;
};

// A wire tick; nothing when fewer than 20 bytes remain. Each price is
// rounded to 5 decimals the way the server's text form would give it, so a
// float such as 12.3 is stored as 12.3 and not 12.300000190734863; a price
// that is not finite or negative is stored as 0 (no price).
std::optional<TICK_SLOT> readWireTick(QByteArrayView bytes);
std::array<std::byte, TICK_SLOT::kWireSize> wireTickBytes(const TICK_SLOT& slot);

// The value rounded to 5 decimals; 0 for anything not finite.
double roundTickPrice(double value);

} // namespace qdx
