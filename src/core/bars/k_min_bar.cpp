/*
 * Serializes a minute bar to its fixed 280-byte cache record and back, one field at a time at
 * compile-time offsets. The static checks tie the layout together: the text fields, state and
 * energies follow each other with no gap, the inventories end where the chart's layout cache
 * starts, and the one display byte opens a final 4-byte slot that closes the record at 280. The
 * in-memory time has no slot, so a round trip through toBytes and fromBytes returns it as 0.
 */
#include "core/bars/k_min_bar.h"

#include "core/bars/record_bytes.h"

namespace qdx {

static_assert(K_MIN_BAR::kTimeTextOffset + K_MIN_BAR::kTimeTextSize == K_MIN_BAR::kValueTextOffset);
static_assert(K_MIN_BAR::kValueTextOffset + K_MIN_BAR::kValueTextSize == K_MIN_BAR::kStateOffset);
static_assert(K_MIN_BAR::kStateOffset + K_MIN_BAR::kStateSize == K_MIN_BAR::kEnergiesOffset);
// Four int32 inventories take 16 bytes, 160 to 175, so the layout cache begins right after them at
// 176.
static_assert(K_MIN_BAR::kInventoriesOffset + 16 == K_MIN_BAR::kLayoutCacheOffset);
static_assert(K_MIN_BAR::kSignalTextOffset + K_MIN_BAR::kSignalTextSize == K_MIN_BAR::kDisplayOffset);
// The display char uses byte 276; bytes 277 to 279 are never written by toBytes and stay zero.
static_assert(K_MIN_BAR::kDisplayOffset + 4 == K_MIN_BAR::kSize && K_MIN_BAR::kSize == 280);

std::array<std::byte, K_MIN_BAR::kSize> K_MIN_BAR::toBytes() const
{
    using namespace record;
    // Value-initialized, so every byte no field covers (2 to 7, the layout cache 176 to 227, 277
    // to 279) goes out as zero and the chart's cache is not saved.
    std::array<std::byte, kSize> out{};
    put<uint8_t, kNoticeArmedOffset>(out, noticeArmed);
    put<uint8_t, kNoticeSentOffset>(out, noticeSent);
    put<double, kOpenOffset>(out, open);
    put<double, kHighOffset>(out, high);
    put<double, kLowOffset>(out, low);
    put<double, kCloseOffset>(out, close);
    put<double, kDecisionOffset>(out, decision);
    put<double, kNavigationOffset>(out, navigation);
    put<double, kInvLevelOffset>(out, invLevel);
    put<double, kInvTendencyOffset>(out, invTendency);
    put<double, kInvTrendOffset>(out, invTrend);
    put<double, kCloseMinusDecisionOffset>(out, closeMinusDecision);
    put<double, kBreakLevelOffset>(out, breakLevel);
    putText<kTimeTextOffset>(out, timeText);
    putText<kValueTextOffset>(out, valueText);
    putText<kStateOffset>(out, state);
    put<int32_t, kEnergiesOffset>(out, retail);
    put<int32_t, kEnergiesOffset + 4>(out, midHolder);
    put<int32_t, kEnergiesOffset + 8>(out, largeHolder);
    put<int32_t, kEnergiesOffset + 12>(out, mainForce);
    put<int32_t, kInventoriesOffset>(out, invRetail);
    put<int32_t, kInventoriesOffset + 4>(out, invMid);
    put<int32_t, kInventoriesOffset + 8>(out, invLarge);
    put<int32_t, kInventoriesOffset + 12>(out, invMain);
    putText<kSignalTextOffset>(out, signalText);
    // Stored through uint8_t so the char's bit pattern is kept whether char is signed or not;
    // fromBytes casts it back the same way.
    put<uint8_t, kDisplayOffset>(out, static_cast<uint8_t>(display));
    return out;
}

K_MIN_BAR K_MIN_BAR::fromBytes(std::span<const std::byte, kSize> in)
{
    using namespace record;
    // Default-constructed, so time stays 0 and any field not read below keeps its default.
    K_MIN_BAR bar;
    bar.noticeArmed = get<uint8_t, kNoticeArmedOffset>(in);
    bar.noticeSent = get<uint8_t, kNoticeSentOffset>(in);
    bar.open = get<double, kOpenOffset>(in);
    bar.high = get<double, kHighOffset>(in);
    bar.low = get<double, kLowOffset>(in);
    bar.close = get<double, kCloseOffset>(in);
    bar.decision = get<double, kDecisionOffset>(in);
    bar.navigation = get<double, kNavigationOffset>(in);
    bar.invLevel = get<double, kInvLevelOffset>(in);
    bar.invTendency = get<double, kInvTendencyOffset>(in);
    bar.invTrend = get<double, kInvTrendOffset>(in);
    bar.closeMinusDecision = get<double, kCloseMinusDecisionOffset>(in);
    bar.breakLevel = get<double, kBreakLevelOffset>(in);
    getText<kTimeTextOffset>(in, bar.timeText);
    getText<kValueTextOffset>(in, bar.valueText);
    getText<kStateOffset>(in, bar.state);
    bar.retail = get<int32_t, kEnergiesOffset>(in);
    bar.midHolder = get<int32_t, kEnergiesOffset + 4>(in);
    bar.largeHolder = get<int32_t, kEnergiesOffset + 8>(in);
    bar.mainForce = get<int32_t, kEnergiesOffset + 12>(in);
    bar.invRetail = get<int32_t, kInventoriesOffset>(in);
    bar.invMid = get<int32_t, kInventoriesOffset + 4>(in);
    bar.invLarge = get<int32_t, kInventoriesOffset + 8>(in);
    bar.invMain = get<int32_t, kInventoriesOffset + 12>(in);
    getText<kSignalTextOffset>(in, bar.signalText);
    bar.display = static_cast<char>(get<uint8_t, kDisplayOffset>(in));
    return bar;
}

} // namespace qdx
