/*
 * Keeps the quote values of a tick chart and converts them to and from the 824-byte row shared
 * with the quote board. Updates go through set, which starts a field's flash counter when its
 * value changes; recomputeChange also goes through set when it derives the change field from last
 * and previous close. toBytes and fromBytes are a pair over the same fixed offsets.
 */
#include "core/ticks/tick_quote.h"

#include "core/bars/bar_math.h"
#include "core/bars/record_bytes.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {
constexpr std::size_t kValuesOffset = 80;
constexpr std::size_t kDecimalsOffset = 376;
constexpr std::size_t kFlashOffset = 380;

template <std::size_t N>
void putAt(std::array<std::byte, N>& out, std::size_t offset, const void* value, std::size_t size)
{
    std::memcpy(out.data() + offset, value, size);
}
} // namespace

bool quoteFieldFlashes(int id)
{
    return id != kQuotePrevClose && id != kQuoteLimitUp && id != kQuoteLimitDown && id != kQuoteOpenInterest;
}

void TickQuote::set(int id, double value)
{
    // Id 0 and ids past the table are ignored, so set never writes values[0].
    if (id <= 0 || id >= kQuoteFieldCount)
        return;
    double& stored = values[std::size_t(id)];
    // Storing an equal value leaves a running flash untouched.
    if (stored != value && quoteFieldFlashes(id))
        flash[std::size_t(id)] = kFlashStart;
    stored = value;
}

void TickQuote::recomputeChange()
{
    // With last or previous close at 0 or below, the change is stored as 0; otherwise the
    // difference is rounded by the row's decimals.
    const double last = values[kQuoteLast];
    const double close = values[kQuotePrevClose];
    set(kQuoteChange, last > 0 && close > 0 ? RoundToDecimals(last - close, priceScale(decimals)) : 0.0);
}

void TickQuote::clearValues()
{
    values.fill(0);
    flash.fill(0);
}

std::array<std::byte, TickQuote::kSize> TickQuote::toBytes() const
{
    // The array starts zeroed, so the reserved regions and the unused slot of field 0 go out as
    // zero.
    std::array<std::byte, kSize> out{};
    const auto head = stock.toBytes();
    std::copy(head.begin(), head.end(), out.begin());
    for (int id = 1; id < 36; ++id) {
        uchar le[8];
        qToLittleEndian<double>(values[std::size_t(id)], le);
        putAt(out, kValuesOffset + 8 * std::size_t(id), le, 8);
    }
    uchar le[4];
    qToLittleEndian<qint32>(decimals, le);
    putAt(out, kDecimalsOffset, le, 4);
    for (int id = 0; id < kQuoteFieldCount; ++id) {
        qToLittleEndian<qint32>(flash[std::size_t(id)], le);
        putAt(out, kFlashOffset + 4 * std::size_t(id), le, 4);
    }
    return out;
}

TickQuote TickQuote::fromBytes(std::span<const std::byte, kSize> bytes)
{
    TickQuote quote;
    quote.stock = STOCK_NAME::fromBytes(bytes.first<STOCK_NAME::kSize>());
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    for (int id = 1; id < 36; ++id) {
        const double v = qFromLittleEndian<double>(p + kValuesOffset + 8 * std::size_t(id));
        quote.values[std::size_t(id)] = std::isfinite(v) ? v : 0.0;
    }
    quote.decimals = clampDecimals(qFromLittleEndian<qint32>(p + kDecimalsOffset));
    for (int id = 0; id < kQuoteFieldCount; ++id)
        quote.flash[std::size_t(id)] =
            std::clamp<int>(qFromLittleEndian<qint32>(p + kFlashOffset + 4 * std::size_t(id)), 0, kFlashStart);
    return quote;
}

} // namespace qdx
