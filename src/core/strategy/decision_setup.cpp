/*
 * Serializes DECITION_SETUP to and from its fixed 72-byte little-endian record and keeps it as a
 * binary value under a per-window settings key, named per instrument. The static_asserts tie every
 * offset to the end of the field before it, so the layout cannot drift when a constant changes.
 * toBytes writes each field at its offset through the record helpers, laying out both stop rules
 * with the same putStop template. fromBytes reads them back through getStop, flag and finiteOr,
 * which swaps a non-finite double for its creation value. loadDecisionSetup falls back to a
 * default-constructed block whenever the stored value is absent or has the wrong size.
 */
#include "core/strategy/decision_setup.h"

#include "core/bars/record_bytes.h"
#include "core/settings/c_register.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace qdx {

namespace {

using Block = DECITION_SETUP;
using Stop = DECITION_SETUP::StopBlock;

// Fields are packed with no padding, e.g. strategyNo at 2 plus four bytes puts samplingSeconds at
// 6, and swingFactor at 10 plus eight puts the loss stop at 18.
static_assert(Block::kCueOnOffset == Block::kSwingOnOffset + 1);
static_assert(Block::kStrategyNoOffset == Block::kCueOnOffset + 1);
static_assert(Block::kSamplingSecondsOffset == Block::kStrategyNoOffset + sizeof(int32_t));
static_assert(Block::kSwingFactorOffset == Block::kSamplingSecondsOffset + sizeof(int32_t));
static_assert(Block::kStopLossOffset == Block::kSwingFactorOffset + sizeof(double));
static_assert(Block::kStopProfitOffset == Block::kStopLossOffset + Stop::kSize);
static_assert(Block::kSize == Block::kStopProfitOffset + Stop::kSize && Block::kSize == 72);
static_assert(Stop::kReseedOffset == Stop::kEnabledOffset + 1);
static_assert(Stop::kReverseOffset == Stop::kReseedOffset + 1);
static_assert(Stop::kAmountTextOffset == Stop::kReverseOffset + 1);
static_assert(Stop::kReseedFactorOffset == Stop::kAmountTextOffset + Stop::kAmountTextSize);
static_assert(Stop::kSize == Stop::kReseedFactorOffset + sizeof(double) && Stop::kSize == 27);
// The double fields are stored as raw 8-byte IEEE values, which needs this representation on the
// host.
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

template <std::size_t Offset>
double finiteOr(std::span<const std::byte, Block::kSize> in, double fallback)
{
    static_assert(Offset + sizeof(double) <= Block::kSize);
    // Read through qFromLittleEndian from a byte pointer, so the value reads the same on any host
    // byte order and at any alignment.
    const double value = qFromLittleEndian<double>(in.data() + Offset);
    return std::isfinite(value) ? value : fallback;
}

template <std::size_t Offset>
bool flag(std::span<const std::byte, Block::kSize> in)
{
    static_assert(Offset < Block::kSize);
    // Any non-zero byte reads as true, so a stored 2 or 255 is on.
    return in[Offset] != std::byte{0};
}

// Base is the stop's offset in the block, e.g. 45 for the profit stop puts its reseed factor at 45
// + 19 = 64, whose eight bytes end exactly at 72.
template <std::size_t Base>
void putStop(std::array<std::byte, Block::kSize>& out, const Stop& stop)
{
    using namespace record;
    put<uint8_t, Base + Stop::kEnabledOffset>(out, stop.enabled ? 1 : 0);
    put<uint8_t, Base + Stop::kReseedOffset>(out, stop.reseed ? 1 : 0);
    put<uint8_t, Base + Stop::kReverseOffset>(out, stop.reverse ? 1 : 0);
    putText<Base + Stop::kAmountTextOffset>(out, stop.amountText);
    put<double, Base + Stop::kReseedFactorOffset>(out, stop.reseedFactor);
}

template <std::size_t Base>
Stop getStop(std::span<const std::byte, Block::kSize> in)
{
    Stop stop;
    stop.enabled = flag<Base + Stop::kEnabledOffset>(in);
    stop.reseed = flag<Base + Stop::kReseedOffset>(in);
    stop.reverse = flag<Base + Stop::kReverseOffset>(in);
    record::getText<Base + Stop::kAmountTextOffset>(in, stop.amountText);
    // A NaN or infinite stored factor becomes 0.1, the creation value.
    stop.reseedFactor = finiteOr<Base + Stop::kReseedFactorOffset>(in, Stop::kCreationReseedFactor);
    return stop;
}

} // namespace

QByteArrayView DECITION_SETUP::StopBlock::amountBytes() const
{
    // Without a NUL the length falls back to kMaxAmountBytes, 15, so the view never covers all 16
    // bytes.
    const void* nul = std::memchr(amountText.data(), 0, amountText.size());
    const auto length = nul ? static_cast<const char*>(nul) - amountText.data()
                            : qsizetype(kMaxAmountBytes);
    return QByteArrayView(amountText.data(), length);
}

bool DECITION_SETUP::StopBlock::setAmountText(QByteArrayView text)
{
    // Rejecting embedded NULs keeps amountBytes from cutting the text short, and the 15-byte limit
    // leaves room for the terminator.
    if (text.size() > qsizetype(kMaxAmountBytes) || text.contains('\0'))
        return false;
    // Zeroing first keeps every byte after the text zero, which the defaulted operator== compares
    // and the record stores.
    amountText.fill(0);
    std::memcpy(amountText.data(), text.data(), std::size_t(text.size()));
    return true;
}

std::array<std::byte, DECITION_SETUP::kSize> DECITION_SETUP::toBytes() const
{
    using namespace record;
    std::array<std::byte, kSize> out{};
    put<uint8_t, kSwingOnOffset>(out, swingOn ? 1 : 0);
    put<uint8_t, kCueOnOffset>(out, cueOn ? 1 : 0);
    put<int32_t, kStrategyNoOffset>(out, strategyNo);
    put<int32_t, kSamplingSecondsOffset>(out, samplingSeconds);
    put<double, kSwingFactorOffset>(out, swingFactor);
    putStop<kStopLossOffset>(out, stopLoss);
    putStop<kStopProfitOffset>(out, stopProfit);
    return out;
}

DECITION_SETUP DECITION_SETUP::fromBytes(std::span<const std::byte, kSize> in)
{
    using namespace record;
    DECITION_SETUP setup;
    setup.swingOn = flag<kSwingOnOffset>(in);
    setup.cueOn = flag<kCueOnOffset>(in);
    setup.strategyNo = get<int32_t, kStrategyNoOffset>(in);
    setup.samplingSeconds = get<int32_t, kSamplingSecondsOffset>(in);
    // A non-finite swing factor falls back to 0.1 rather than reaching the simulation.
    setup.swingFactor = finiteOr<kSwingFactorOffset>(in, kCreationSwingFactor);
    setup.stopLoss = getStop<kStopLossOffset>(in);
    setup.stopProfit = getStop<kStopProfitOffset>(in);
    return setup;
}

QString decisionSetupKey(const QString& appKey, int windowTag)
{
    return appKey + QStringLiteral("\\W") + QString::number(windowTag)
        + QStringLiteral("\\DecisionSetup");
}

QString decisionSetupValueName(const STOCK_NAME& instrument)
{
    // Raw codes are ASCII; Latin-1 keeps any other byte one character.
    return QString::number(instrument.kind) + u',' + QString::fromLatin1(instrument.rawCodeBytes());
}

DECITION_SETUP loadDecisionSetup(const QString& appKey, int windowTag, const STOCK_NAME& instrument)
{
    const C_REGISTER key(decisionSetupKey(appKey, windowTag), true);
    const auto stored = key.readBinary(decisionSetupValueName(instrument), qsizetype(DECITION_SETUP::kSize));
    // Any stored value that is not exactly 72 bytes gives the creation values, so the span below
    // never reads past the data.
    if (!stored || stored->size() != qsizetype(DECITION_SETUP::kSize))
        return DECITION_SETUP{};
    // The fixed-extent span needs exactly kSize bytes, which the size check above guarantees.
    const auto* bytes = reinterpret_cast<const std::byte*>(stored->constData());
    return DECITION_SETUP::fromBytes(std::span<const std::byte, DECITION_SETUP::kSize>(bytes, DECITION_SETUP::kSize));
}

bool storeDecisionSetup(const QString& appKey, int windowTag, const STOCK_NAME& instrument,
                        const DECITION_SETUP& setup)
{
    const auto bytes = setup.toBytes();
    C_REGISTER key(decisionSetupKey(appKey, windowTag), false);
    // Both the write and the flush must succeed, and the flush is not attempted when the write
    // fails.
    return key.writeBinary(decisionSetupValueName(instrument),
                           QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())))
        && key.flush();
}

} // namespace qdx
