/*
 * Stores quote values and flash counters per field id, and converts a row to and from its fixed
 * 824-byte little-endian cache record. set writes a slot and restarts the flash only when the
 * value really changes. toBytes writes the stock record, value slots 1..35, decimals and all 37
 * flash counters at fixed offsets. fromBytes reverses this, refusing the whole record for any
 * non-finite value and clamping decimals and counters.
 */
#include "core/quotes/quote_row.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qdx {

namespace {

// Fields 1..35 have a value slot; the name and code are texts of the record.
constexpr int kFirstValueField = 1;
constexpr int kLastValueField = 35;

} // namespace

void QUOTE_ROW::set(int field, double value, bool flashes)
{
    double& slot = values[std::size_t(field)];
    // An unchanged value returns before the flash check, so resending the same price does not
    // restart its flash.
    if (slot == value)
        return;
    slot = value;
    if (flashes)
        flash[std::size_t(field)] = kQuoteFlashStart;
}

std::array<std::byte, QUOTE_ROW::kSize> QUOTE_ROW::toBytes() const
{
    // Zero-initialised, so every byte not written below stays zero in the record.
    std::array<std::byte, kSize> out{};
    auto* p = reinterpret_cast<char*>(out.data());
    const auto record = stock.toBytes();
    std::memcpy(p, record.data(), STOCK_NAME::kSize);
    for (int id = kFirstValueField; id <= kLastValueField; ++id)
        qToLittleEndian<double>(values[std::size_t(id)], p + kValuesOffset + 8 * std::size_t(id));
    qToLittleEndian<int32_t>(decimals, p + kDecimalsOffset);
    for (int id = 0; id < kQuoteFieldCount; ++id)
        qToLittleEndian<int32_t>(flash[std::size_t(id)], p + kFlashOffset + 4 * std::size_t(id));
    return out;
}

std::optional<QUOTE_ROW> QUOTE_ROW::fromBytes(std::span<const std::byte, kSize> bytes)
{
    const auto* p = reinterpret_cast<const char*>(bytes.data());
    QUOTE_ROW row;
    row.stock = STOCK_NAME::fromBytes(bytes.first<STOCK_NAME::kSize>());
    for (int id = kFirstValueField; id <= kLastValueField; ++id) {
        const double value = qFromLittleEndian<double>(p + kValuesOffset + 8 * std::size_t(id));
        // One non-finite value rejects the whole record rather than zeroing that slot. Any values
        // already read are dropped with the local row.
        if (!std::isfinite(value))
            return std::nullopt;
        row.values[std::size_t(id)] = value;
    }
    // For example, a stored decimals of 12 is read as 8 and -3 as 0. A counter of 250 is read as
    // 100.
    row.decimals = std::clamp(qFromLittleEndian<int32_t>(p + kDecimalsOffset), 0, kQuoteMaxDecimals);
    for (int id = 0; id < kQuoteFieldCount; ++id)
        row.flash[std::size_t(id)] =
            std::clamp(qFromLittleEndian<int32_t>(p + kFlashOffset + 4 * std::size_t(id)), 0, kQuoteFlashStart);
    return row;
}

} // namespace qdx
