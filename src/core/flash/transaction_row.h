#pragma once
// TRANSACTION_ROW: one transaction of the flash chart's instrument, held in
// memory only. The list texts are not stored with the row; they are made on
// demand for the rows a list shows (flash_texts.h), so a hundred thousand
// rows cost no text at all.
#include <cstdint>

namespace qdx {

// The simulation's signal on a transaction, shown in the list's "BS" column.
// On a reversal the opening signal wins (it is written last).
enum class FlashSignal : uint8_t {
    None,
    LongOpen,     // 多開
    ShortOpen,    // 空開
    LongClose,    // 多平
    ShortClose,   // 空平
    ForcedClose,  // 強平清倉
};

// Simulated position after a transaction.
enum class FlashPosition : uint8_t { Flat = 0, Long = 1, Short = 2 };

struct TRANSACTION_ROW {
    uint32_t time = 0;        // exchange calendar seconds read as UTC; 0 = not loaded
    double price = 0;
    double change = 0;        // price minus the previous loaded price (the first: minus the reference)
    double bid = 0;
    double ask = 0;
    double volume = 0;
    double cumulative = 0;
    double entry = 0;         // entry price of the simulated position; 0 when flat
    int32_t side = 0;         // 2 above the mid of bid and ask, 1 below, 0 at it or without both
    FlashPosition position = FlashPosition::Flat;
    FlashSignal signal = FlashSignal::None;

    bool loaded() const { return time != 0; }
};

// Seconds since midnight of a transaction's time stamp.
constexpr int timeOfDay(uint32_t time) { return static_cast<int>(time % 86400u); }

} // namespace qdx
