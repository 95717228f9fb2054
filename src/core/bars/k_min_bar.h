#pragma once
// K_MIN_BAR: one bar of a minute series. The 280-byte little-endian layout
// below is the record of the minute cache file; it is written and read field
// by field, never by casting the struct. The record has no time field: the
// time travels in the payloads and survives only as the label; `time` here
// is kept in memory for the series' own rules and is 0 after a cache load.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qdx {

struct K_MIN_BAR {
    static constexpr std::size_t kSize = 280;
    static constexpr std::size_t kNoticeArmedOffset = 0;
    static constexpr std::size_t kNoticeSentOffset = 1;
    static constexpr std::size_t kOpenOffset = 8;
    static constexpr std::size_t kHighOffset = 16;
    static constexpr std::size_t kLowOffset = 24;
    static constexpr std::size_t kCloseOffset = 32;
    static constexpr std::size_t kDecisionOffset = 40;
    static constexpr std::size_t kNavigationOffset = 48;
    static constexpr std::size_t kInvLevelOffset = 56;
    static constexpr std::size_t kInvTendencyOffset = 64;
    static constexpr std::size_t kInvTrendOffset = 72;
    static constexpr std::size_t kCloseMinusDecisionOffset = 80;
    static constexpr std::size_t kBreakLevelOffset = 88;
    static constexpr std::size_t kTimeTextOffset = 96;
    static constexpr std::size_t kTimeTextSize = 24;
    static constexpr std::size_t kValueTextOffset = 120;
    static constexpr std::size_t kValueTextSize = 16;
    static constexpr std::size_t kStateOffset = 136;
    static constexpr std::size_t kStateSize = 8;
    static constexpr std::size_t kEnergiesOffset = 144;      // retail, mid, large, main
    static constexpr std::size_t kInventoriesOffset = 160;   // invRetail, invMid, invLarge, invMain
    static constexpr std::size_t kLayoutCacheOffset = 176;   // 176..227, the chart's own
    static constexpr std::size_t kSignalTextOffset = 228;
    static constexpr std::size_t kSignalTextSize = 48;
    static constexpr std::size_t kDisplayOffset = 276;

    int32_t time = 0;   // in memory only (see above); -1 marks the forecast bar
    uint8_t noticeArmed = 0;
    uint8_t noticeSent = 0;
    double open = 0, high = 0, low = 0, close = 0;
    double decision = 0, navigation = 0;
    double invLevel = 0, invTendency = 0, invTrend = 0;
    double closeMinusDecision = 0;
    double breakLevel = 0;
    std::array<char, kTimeTextSize> timeText{};
    std::array<char, kValueTextSize> valueText{};
    std::array<char, kStateSize> state{};
    int32_t retail = 0, midHolder = 0, largeHolder = 0, mainForce = 0;
    int32_t invRetail = 0, invMid = 0, invLarge = 0, invMain = 0;
    std::array<char, kSignalTextSize> signalText{};
    char display = 0;   // ' ', 'U' or 'D' from the breakout rule

    std::array<std::byte, kSize> toBytes() const;
    // Text fields are forced to end in NUL; non-finite doubles read as 0.
    static K_MIN_BAR fromBytes(std::span<const std::byte, kSize> bytes);
};

} // namespace qdx
