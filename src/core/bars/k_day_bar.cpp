/*
 * Converts K_DAY_BAR, with its DayBarCodes, to and from a fixed 280-byte record. The
 * static_asserts pin the layout: fields that must touch do, and the record ends four bytes after
 * the code word. toBytes writes each field at its offset and takes the break level and the code
 * word from the codes. fromBytes reads the fields back and rebuilds the codes only when it is
 * given a place to put them.
 */
#include "core/bars/k_day_bar.h"

#include "core/bars/record_bytes.h"

namespace qdx {

static_assert(K_DAY_BAR::kCloseOffset == 32 && K_DAY_BAR::kDirectionOffset == 64);
static_assert(K_DAY_BAR::kDateTextOffset + K_DAY_BAR::kDateTextSize == K_DAY_BAR::kRefPriceOffset);
static_assert(K_DAY_BAR::kStateOffset + K_DAY_BAR::kStateSize == K_DAY_BAR::kVolumeOffset);
static_assert(K_DAY_BAR::kMainForceOffset + 4 + 4 == K_DAY_BAR::kLayoutCacheOffset);
static_assert(K_DAY_BAR::kCodeWordOffset + 4 + 4 == K_DAY_BAR::kSize);
static_assert(K_DAY_BAR::kSize == 280);

uint32_t DayBarCodes::codeWord() const
{
    // display goes in bits 0-7, promoted in bits 12-19 and hidden as bit 20. Example: display 'A'
    // (0x41), promoted 0 and hidden true give 0x100041.
    return static_cast<uint8_t>(display) | (static_cast<uint32_t>(static_cast<uint8_t>(promoted)) << 12)
        | (hidden ? 1u << 20 : 0u);
}

DayBarCodes DayBarCodes::fromCodeWord(uint32_t word, double level)
{
    DayBarCodes codes;
    codes.display = static_cast<char>(word & 0xFF);
    codes.promoted = static_cast<char>((word >> 12) & 0xFF);
    // hidden is read from bits 20-23, so any of them being set counts as hidden, though codeWord
    // writes only bit 20.
    codes.hidden = ((word >> 20) & 0xF) != 0;
    // The break level is stored apart from the code word, as its own double, and is passed in
    // here.
    codes.breakLevel = level;
    return codes;
}

std::array<std::byte, K_DAY_BAR::kSize> K_DAY_BAR::toBytes(const DayBarCodes& codes) const
{
    using namespace record;
    // out{} zeroes every byte, so any byte that no put writes, such as the layout cache area, is
    // stored as zero.
    std::array<std::byte, kSize> out{};
    put<int32_t, kTimeOffset>(out, time);
    put<double, kOpenOffset>(out, open);
    put<double, kHighOffset>(out, high);
    put<double, kLowOffset>(out, low);
    put<double, kCloseOffset>(out, close);
    put<double, kDecisionOffset>(out, decision);
    put<double, kNavigationOffset>(out, navigation);
    put<double, kDirectionOffset>(out, direction);
    put<double, kInvEnergyOffset>(out, invEnergy);
    put<double, kInvAverageOffset>(out, invAverage);
    put<double, kInvTrendOffset>(out, invTrend);
    put<double, kCloseMinusDecisionOffset>(out, closeMinusDecision);
    put<double, kBreakLevelOffset>(out, codes.breakLevel);
    put<double, kMainRatioOffset>(out, mainRatio);
    putText<kDateTextOffset>(out, dateText);
    put<double, kRefPriceOffset>(out, refPrice);
    putText<kStateOffset>(out, state);
    put<int32_t, kVolumeOffset>(out, volume);
    put<int32_t, kRetailOffset>(out, retail);
    put<int32_t, kMidHolderOffset>(out, midHolder);
    put<int32_t, kLargeHolderOffset>(out, largeHolder);
    put<int32_t, kMainForceOffset>(out, mainForce);
    put<uint32_t, kCodeWordOffset>(out, codes.codeWord());
    return out;
}

K_DAY_BAR K_DAY_BAR::fromBytes(std::span<const std::byte, kSize> in, DayBarCodes* codes)
{
    using namespace record;
    K_DAY_BAR bar;
    bar.time = get<int32_t, kTimeOffset>(in);
    bar.open = get<double, kOpenOffset>(in);
    bar.high = get<double, kHighOffset>(in);
    bar.low = get<double, kLowOffset>(in);
    bar.close = get<double, kCloseOffset>(in);
    bar.decision = get<double, kDecisionOffset>(in);
    bar.navigation = get<double, kNavigationOffset>(in);
    bar.direction = get<double, kDirectionOffset>(in);
    bar.invEnergy = get<double, kInvEnergyOffset>(in);
    bar.invAverage = get<double, kInvAverageOffset>(in);
    bar.invTrend = get<double, kInvTrendOffset>(in);
    bar.closeMinusDecision = get<double, kCloseMinusDecisionOffset>(in);
    bar.mainRatio = get<double, kMainRatioOffset>(in);
    getText<kDateTextOffset>(in, bar.dateText);
    bar.refPrice = get<double, kRefPriceOffset>(in);
    getText<kStateOffset>(in, bar.state);
    bar.volume = get<int32_t, kVolumeOffset>(in);
    bar.retail = get<int32_t, kRetailOffset>(in);
    bar.midHolder = get<int32_t, kMidHolderOffset>(in);
    bar.largeHolder = get<int32_t, kLargeHolderOffset>(in);
    bar.mainForce = get<int32_t, kMainForceOffset>(in);
    // Without a codes pointer, the code word and the break level are not read at all.
    if (codes)
        *codes = DayBarCodes::fromCodeWord(get<uint32_t, kCodeWordOffset>(in),
                                           get<double, kBreakLevelOffset>(in));
    return bar;
}

} // namespace qdx
