#pragma once
// Which payload forms the market feed uses for day series; chosen on the
// command line so every form can be exercised end to end.
#include <cstdint>

namespace qdx {

enum class DayLoadForm : uint8_t {
    Binary,   // reply 2 (binary), 14 (energies), 9 (profit); live: 105, and 109/12 for a new day
    Letter,   // reply 109/100 (letter), 14, 109/20; live: 109/101, a full load for a new day
    Tagged,   // reply 109/10 (tagged), 109/20; live: 109/12
};

// How a binary-form day series learns of a new trading day.
enum class NewDayForm : uint8_t {
    Insert,      // the tagged form 109/12 inserts the day before the placeholder: the series grows
    Shift,       // a day tail 105 with the new day's time: the terminal drops its oldest day
    Alternate,   // Shift in even-numbered sessions, Insert in odd ones
};

enum class DayHistoryForm : uint8_t {
    Tagged,   // reply 109/11
    Comma,    // reply 109/1
};

} // namespace qdx
