#pragma once
// K_DAY_BAR: one trading day of a day series. The 280-byte little-endian
// layout below is the record of the day cache file; it is written and read
// field by field, never by casting the struct.
//
// The struct holds what the payloads carry and what is built on receipt
// (date label, close minus decision). The codes the client derives for
// drawing (display and promoted codes, the hidden flag, breakout levels)
// live in a parallel DayBarCodes vector of the series, so parsing never
// depends on drawing; they are packed back into the record when a cache
// file is written.
#include <QByteArrayView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qdx {

// The client's codes of one day bar (packed into `codeWord` on disk).
struct DayBarCodes {
    char display = ' ';      // ' ', 'A', 'B', 'S', 'P', 'b', 's', 'H', 'F', 'U', 'D'
    char promoted = 0;       // 'A', 'P' or 0
    bool hidden = false;     // the chart does not draw this bar
    double breakLevel = 0;   // level of an 'U' or 'D' breakout

    // bits 0-7 display, 12-19 promoted, 20-23 hidden; the random bits 8-11
    // are rewritten at every drawing and never kept.
    uint32_t codeWord() const;
    static DayBarCodes fromCodeWord(uint32_t word, double breakLevel);
};

struct K_DAY_BAR {
    static constexpr std::size_t kSize = 280;
    static constexpr std::size_t kTimeOffset = 0;
    static constexpr std::size_t kOpenOffset = 8;
    static constexpr std::size_t kHighOffset = 16;
    static constexpr std::size_t kLowOffset = 24;
    static constexpr std::size_t kCloseOffset = 32;
    static constexpr std::size_t kDecisionOffset = 40;
    static constexpr std::size_t kNavigationOffset = 48;
    static constexpr std::size_t kDirectionOffset = 64;
    static constexpr std::size_t kInvEnergyOffset = 72;
    static constexpr std::size_t kInvAverageOffset = 80;
    static constexpr std::size_t kInvTrendOffset = 88;
    static constexpr std::size_t kCloseMinusDecisionOffset = 96;
    static constexpr std::size_t kBreakLevelOffset = 104;
    static constexpr std::size_t kMainRatioOffset = 112;
    static constexpr std::size_t kDateTextOffset = 120;
    static constexpr std::size_t kDateTextSize = 32;
    static constexpr std::size_t kRefPriceOffset = 152;
    static constexpr std::size_t kStateOffset = 160;
    static constexpr std::size_t kStateSize = 8;
    static constexpr std::size_t kAuxStateOffset = 161;   // overlaps state[1]
    static constexpr std::size_t kVolumeOffset = 168;
    static constexpr std::size_t kRetailOffset = 172;
    static constexpr std::size_t kMidHolderOffset = 176;
    static constexpr std::size_t kLargeHolderOffset = 180;
    static constexpr std::size_t kMainForceOffset = 184;
    static constexpr std::size_t kLayoutCacheOffset = 192;   // 192..271, the chart's own
    static constexpr std::size_t kCodeWordOffset = 272;

    int32_t time = 0;   // UTC seconds of the day; 0..86399 marks the placeholder
    double open = 0, high = 0, low = 0, close = 0;
    double decision = 0, navigation = 0, direction = 0;
    double invEnergy = 0, invAverage = 0, invTrend = 0;
    double closeMinusDecision = 0;
    double mainRatio = 0;
    double refPrice = 0;
    std::array<char, kDateTextSize> dateText{};
    // The letter form's second state character (auxState) is state[1].
    std::array<char, kStateSize> state{};
    int32_t volume = 0, retail = 0, midHolder = 0, largeHolder = 0, mainForce = 0;

    bool isPlaceholder() const { return time >= 0 && time <= 86399; }
    char stateCode() const { return state[0]; }
    char auxState() const { return state[1]; }

    std::array<std::byte, kSize> toBytes(const DayBarCodes& codes = {}) const;
    // Text fields are forced to end in NUL; non-finite doubles read as 0.
    static K_DAY_BAR fromBytes(std::span<const std::byte, kSize> bytes, DayBarCodes* codes = nullptr);
};

} // namespace qdx
