#pragma once
// Colours as the terminal stores and passes them: 24-bit values with one byte
// per channel, $00BBGGRR (red in the low byte, blue in the high byte). The
// widget side converts them to its own colour type in one place
// (gui/charts/bgr_qcolor.h); nothing else swaps channels.
#include <cstdint>

namespace qdx {

struct Bgr {
    uint32_t value = 0;   // only the low 24 bits are used

    constexpr int red() const { return static_cast<int>(value & 0xFF); }
    constexpr int green() const { return static_cast<int>((value >> 8) & 0xFF); }
    constexpr int blue() const { return static_cast<int>((value >> 16) & 0xFF); }

    // Channels outside 0..255 are cut to their low byte.
    static constexpr Bgr fromRgb(int r, int g, int b)
    {
        return Bgr{(static_cast<uint32_t>(r) & 0xFF) | ((static_cast<uint32_t>(g) & 0xFF) << 8)
                   | ((static_cast<uint32_t>(b) & 0xFF) << 16)};
    }

    friend constexpr bool operator==(Bgr, Bgr) = default;
};

namespace bgr {
inline constexpr Bgr black{0x00000000};
inline constexpr Bgr red{0x000000FF};
inline constexpr Bgr lime{0x0000FF00};
inline constexpr Bgr white{0x00FFFFFF};
inline constexpr Bgr gray{0x00808080};
inline constexpr Bgr silver{0x00C0C0C0};
inline constexpr Bgr maroon{0x00000080};
inline constexpr Bgr green{0x00008000};
inline constexpr Bgr yellow{0x0000FFFF};
inline constexpr Bgr teal{0x00808000};
} // namespace bgr

// Lightens or darkens all three channels by d = trunc(step × factor).
// Lighten: a channel becomes channel + d, or cap when that would exceed cap.
// Darken: channel − d, or floor when that would fall below floor. Results stay
// within 0..255 whatever the bounds, so one channel never spills into the next.
Bgr ShiftColour(Bgr colour, int step, bool lighten, int floor = 0, int cap = 255,
                double factor = 0.1);

} // namespace qdx
